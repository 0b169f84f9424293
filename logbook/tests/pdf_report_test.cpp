#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logbook/tests/sample_logbook.h"
#include "suite/host/pdf/pdf_printer.h"
#include "suite/input/key.h"
#include "testing/e2e/pdf_pages.h"

namespace logbook {
namespace {

using suite::keys::kEsc;
using suite::testing::pdfFilesIn;
using suite::testing::pdfPageTexts;
using suite::testing::pdfToolSays;
using suite::testing::printedPageTexts;

// The sample pilot with 50 flights: the report has three pages (14, 21 and 15
// flights, the last with the totals).
class PdfReport : public SampleLogbookTest {
 protected:
  PdfReport() {
    std::vector<FlightRecord> flights;
    for (int day = 1; day <= 50; ++day) {
      const std::string date =
          "06-" + std::string(day < 10 ? "0" : "") + std::to_string(day % 28 + 1) + "-89";
      // The remark holds code page 437 bytes, which the Esc test expects back as UTF-8, and ends
      // in the loop number so that one flight can be found on a page.
      flights.push_back(testing::loggedFlight(date, day % 4 + 1,
                                              {.sel = 1.5F, .day = 1.0F, .vfr = 1.5F, .pic = 1.5F},
                                              "KSEE-KCRQ \x82T\x90 \xC9\xCD\xBB " + std::to_string(day)));
    }
    tp.writeFile("pllog.dat", testing::flightLogBytes(flights));
    std::filesystem::create_directory(tp.dir() / "pdf");
  }

  // Runs the script twice: to the scripted printer, which takes the bytes as
  // the file destination does, then to pdf:pdf. The bytes of the first run.
  std::string printBoth(const std::function<void()>& script) {
    script();
    run(2);
    const std::string bytes = paper();
    // The first run used up the script, so the keys are queued again. Both runs share the
    // terminal, clock, disk and state; the second platform differs in its printers.
    script();
    suite::host::PdfPrinterPort port(tp.dir() / "pdf", "avpl");
    suite::testing::OnePrinter printers(port);
    suite::Platform platform(tp.terminal, tp.clock, tp.disk, printers);
    state.setOption(20, 2);
    programEndOf([&] { Logbook(platform, state).startLogbook(); });
    EXPECT_TRUE(tp.terminal.scriptDone());
    return bytes;
  }
};

TEST_F(PdfReport, ThePaperLogbookIsAPdfOfTheSamePages) {
  const std::string bytes = printBoth([&] { tp.terminal.type("PA"); });
  const std::vector<std::filesystem::path> pdfs = pdfFilesIn(tp.dir() / "pdf");
  // This has to be an assertion because pdfs[0] is read next.
  ASSERT_EQ(pdfs.size(), 1u);
  const std::vector<std::string> pages = pdfPageTexts(pdfs[0]);
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages, printedPageTexts(bytes));
  EXPECT_NE(pdfToolSays("pdfinfo", pdfs[0]).find("Pages:           3\n"), std::string::npos);
}

TEST_F(PdfReport, EscMidReportLeavesAWholePdfOfThePagesPrinted) {
  // Esc after the 20th flight, then back to the selection and out.
  const std::string bytes =
      printBoth([&] { tp.terminal.type("PA").idlePolls(19).key(kEsc).type("E").key(kEsc); });
  const std::vector<std::filesystem::path> pdfs = pdfFilesIn(tp.dir() / "pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  const std::vector<std::string> pages = pdfPageTexts(pdfs[0]);
  // Of the 20 flights printed, 14 fill the first page and 6 start the second, so there is no third
  // page.
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages, printedPageTexts(bytes));
  EXPECT_NE(pages.back().find("KSEE-KCRQ \xC3\xA9T\xC3\x89 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 20\n"),
            std::string::npos)
      << pages.back();
}

// The folder taken away during the report: the document cannot be named,
// and the report ends with the printer problem instead of as if printed.
TEST_F(PdfReport, AFolderRemovedDuringTheReportIsAPrinterProblemAtItsEnd) {
  const std::filesystem::path out = tp.dir() / "pdf";
  suite::host::PdfPrinterPort port(out, "avpl");
  suite::testing::OnePrinter printers(port);
  suite::Platform platform(tp.terminal, tp.clock, tp.disk, printers);
  tp.terminal.type("PA")
      .idlePolls(19)
      .then([&] { std::filesystem::remove_all(out); })
      .idlePolls(31)
      .then([&] {
        EXPECT_EQ(platform.console.rowText(10).substr(9, 15), "Printer problem");
        EXPECT_EQ(platform.console.rowText(11).substr(9, 33), "The printer reports an I/O error.");
      });
  tp.terminal.keys({suite::keys::kEnter, kEsc});
  state.setOption(20, 2);
  programEndOf([&] { Logbook(platform, state).startLogbook(); });
  EXPECT_TRUE(tp.terminal.scriptDone());
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(port.lastDocument(), std::filesystem::path());
}

TEST_F(PdfReport, ADirectoryThatCannotTakeItIsAPrinterProblem) {
  // Linux lets no one create a file in /proc, not even root, so the failure does not depend on who
  // runs the test.
  suite::host::PdfPrinterPort port("/proc", "avpl");
  suite::testing::OnePrinter printers(port);
  suite::Platform platform(tp.terminal, tp.clock, tp.disk, printers);
  tp.terminal.type("PA").then(
      [&] { EXPECT_EQ(platform.console.rowText(12).substr(29, 15), "Printer Problem"); });
  tp.terminal.keys({suite::keys::kEnter, kEsc, kEsc});
  state.setOption(20, 2);
  programEndOf([&] { Logbook(platform, state).startLogbook(); });
  EXPECT_TRUE(tp.terminal.scriptDone());
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

}  // namespace
}  // namespace logbook
