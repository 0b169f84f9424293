#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libexport/library_export.h"
#include "libexport/tests/export_fixture.h"
#include "suite/base/exits.h"
#include "suite/host/pdf/pdf_printer.h"
#include "testing/e2e/pdf_pages.h"

namespace libexport {
namespace {

using suite::testing::pdfFilesIn;
using suite::testing::pdfPageTexts;
using suite::testing::printedPageTexts;

// The library report printed to the scripted printer, which takes the bytes
// as the file destination does, and then to pdf:DIR.
class PdfLibraryReport : public ExportTest {
 protected:
  // One export to the printer on platform; the bytes the scripted printer holds.
  std::string printOn(suite::Platform& platform) {
    tp.terminal.key(kAltX).wait(3000).idlePolls(1000);
    thenQuit();
    try {
      LibraryExport(platform).startLibraryExport();
    } catch (const suite::ProgramEnd&) {
    }
    EXPECT_TRUE(tp.terminal.scriptDone());
    return tp.printers.printer().paper;
  }
};

// 40 airports, 15 to a page: three pages, each with its probe line and heading.
TEST_F(PdfLibraryReport, IsAPdfOfTheSamePages) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(40));
  const std::string bytes = printOn(tp.platform);

  suite::host::PdfPrinterPort port(tp.dir(), "avlx");
  suite::testing::OnePrinter printers(port);
  suite::Platform platform(tp.terminal, tp.clock, tp.disk, printers);
  printOn(platform);
  const std::vector<std::filesystem::path> pdfs = pdfFilesIn(tp.dir());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].filename().string().substr(0, 5), "avlx-");
  const std::vector<std::string> pages = pdfPageTexts(pdfs[0]);
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages, printedPageTexts(bytes));
}

}  // namespace
}  // namespace libexport
