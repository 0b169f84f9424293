#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duat/duat.h"
#include "duat/model/capture_file.h"
#include "duat/tests/duat_fixture.h"
#include "suite/base/exits.h"
#include "suite/host/pdf/pdf_printer.h"
#include "testing/e2e/pdf_pages.h"

namespace duat {
namespace {

using suite::testing::pdfFilesIn;
using suite::testing::pdfPageTexts;
using suite::testing::printedPageTexts;

// The briefing printed to the scripted printer, which takes the bytes as the
// file destination does, and then to pdf:DIR.
class PdfBriefing : public DuatTest {
 protected:
  PdfBriefing() { writeSettings(StoredSettings{}); }

  // P on the dial screen, the report left to run, then Esc to leave.
  std::string printOn(suite::Platform& platform) {
    tp.terminal.type("p").idlePolls(100000).key(suite::keys::kEsc);
    try {
      Duat(platform, state, modem, files).startDuat();
    } catch (const suite::ProgramEnd&) {
    }
    EXPECT_TRUE(tp.terminal.scriptDone());
    return tp.printers.printer().paper;
  }
};

// A briefing of 120 lines after its header, with the line characters and
// degrees of a weather text: pages of 50, 50 and 24 lines.
TEST_F(PdfBriefing, IsAPdfOfTheSamePages) {
  std::string capture = captureHeader({1989, 12, 25, 10, 30, 0});
  for (int line = 1; line <= 120; ++line)
    capture += "KDEN " + std::to_string(line) + " 251953Z 27012KT 10SM \xC4\xC4 M05/M17 A3012 270\xF8\r\n";
  tp.writeFile("duat.tmp", capture);
  const std::string bytes = printOn(tp.platform);

  suite::host::PdfPrinterPort port(tp.dir(), "avduat");
  suite::testing::OnePrinter printers(port);
  suite::Platform platform(tp.terminal, tp.clock, tp.disk, printers);
  printOn(platform);
  const std::vector<std::filesystem::path> pdfs = pdfFilesIn(tp.dir());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].filename().string().substr(0, 7), "avduat-");
  const std::vector<std::string> pages = pdfPageTexts(pdfs[0]);
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages, printedPageTexts(bytes));
}

}  // namespace
}  // namespace duat
