/*
 * Runs avduat inside the test process against a scripted terminal and a printer double that keeps
 * the bytes it receives. A test prepares duat.tmp and the printer's behaviour, queues keys, waits
 * and screen checks, and then calls runDuat, which plays the queue. The queue must therefore be
 * complete before that call, and the paper is examined after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "duat/model/capture_file.h"
#include "duat/tests/duat_fixture.h"

namespace duat {
namespace {

using suite::Key;
namespace keys = suite::keys;

// Numbered lines "line 1" to "line count", each ended by CR LF.
std::string numberedLines(int first, int last) {
  std::string lines;
  for (int line = first; line <= last; ++line) lines += "line " + std::to_string(line) + "\r\n";
  return lines;
}

class ReportPrintingTest : public DuatTest {
 protected:
  ReportPrintingTest() { writeSettings(StoredSettings{}); }

  // P on the dial screen, the report left to run, then Esc to leave.
  std::string printWithP() {
    // The idle polls must outlast the report, because an Esc that arrives during printing cuts it
    // short. 100000 is far more than the longest report here, 120 lines, needs.
    tp.terminal.type("p").idlePolls(100000).key(keys::kEsc);
    EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
    return tp.printers.printer().paper;
  }
};

TEST_F(ReportPrintingTest, PagesOfFiftyLinesEachEndedByAFormFeed) {
  struct Case {
    const char* name;
    std::string capture;
    std::string paper;
  };
  const std::string feed = "\f\r\n";
  // A full page gets its feed at once and the end of the report adds another, so exactly 50 lines
  // give two feeds, while 120 lines give pages of 50, 50 and 20. A CR ends a line even with no LF
  // after it: "c\r\rend" becomes "c", an empty line and "end". The zero byte is added as a char
  // because a string literal would be cut off at it.
  const Case cases[] = {
      {"120 lines", numberedLines(1, 120),
       numberedLines(1, 50) + feed + numberedLines(51, 100) + feed + numberedLines(101, 120) + feed},
      {"exactly 50 lines", numberedLines(1, 50), numberedLines(1, 50) + feed + feed},
      {"a header alone", captureHeader({1989, 12, 25, 10, 30, 0}),
       captureHeader({1989, 12, 25, 10, 30, 0}) + feed},
      {"bytes go unchanged, a lone LF inside a line, a last line without its end",
       std::string("a\nb\x08") + '\0' + "c\r\rend",
       std::string("a\nb\x08") + '\0' + "c\r\n\r\nend\r\n" + feed},
      {"a line longer than a page goes whole", std::string(5000, 'x') + "\r\n",
       std::string(5000, 'x') + "\r\n" + feed},
  };
  for (const Case& c : cases) {
    // The printer is shared by the cases, so its paper is emptied before each one.
    tp.printers.printer().paper.clear();
    tp.writeFile("duat.tmp", c.capture);
    // The probe line, a dot with CR LF, precedes the report and does not count towards the first
    // page's 50 lines.
    EXPECT_EQ(printWithP(), ".\r\n" + c.paper) << c.name;
  }
}

TEST_F(ReportPrintingTest, TheScreenWhilePrintingAndEscStopsAfterTheLineBeingPrinted) {
  tp.writeFile("duat.tmp", numberedLines(1, 120));
  tp.terminal.type("p").idlePolls(3);
  check([&] {
    EXPECT_EQ(tp.text(10, 30, 15), "Printing Report");
    EXPECT_EQ(tp.text(11, 20, 37), "Press [Esc] if you must stop printing");
  });
  // The first Esc stops the report and brings back the dial screen; the second leaves the program.
  tp.terminal.key(keys::kEsc).then([&] { EXPECT_EQ(tp.text(1, 23, 7), "D U A T"); }).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  // Three idle polls let three lines out before the Esc. A stopped report still gets its closing
  // form feed and is ended on the printer once.
  EXPECT_EQ(tp.printers.printer().paper, ".\r\n" + numberedLines(1, 3) + "\f\r\n");
  EXPECT_EQ(tp.printers.printer().reportsEnded, 1);
}

TEST_F(ReportPrintingTest, NoCaptureOrAPrinterThatIsOffSaysSoForFiveSeconds) {
  struct Case {
    const char* name;
    bool capture;
    std::string message;
  };
  // The case without a capture must run first, since the next one leaves duat.tmp behind.
  for (const Case& c : {Case{"no capture", false, "No DUAT data file to print"},
                        Case{"printer off", true, "Printer problem"}}) {
    if (c.capture) tp.writeFile("duat.tmp", numberedLines(1, 3));
    // The printer is off in both cases, so the first also shows that a missing capture is reported
    // ahead of a printer problem.
    tp.printers.printer().readyStatus = suite::printer_status::kTimeOut;
    tp.terminal.resetBeeps();
    const std::int64_t start = tp.terminal.steadyMs();
    tp.terminal.type("p");
    check([&] {
      EXPECT_EQ(tp.text(10, 30, c.message.size()), c.message) << c.name;
      EXPECT_EQ(tp.terminal.beeps(), 1) << c.name;
    });
    tp.terminal.wait(5000).then([&] { EXPECT_EQ(tp.text(1, 23, 7), "D U A T") << c.name; }).key(keys::kEsc);
    // The queued checks refer to this iteration's case, so they have to be played before the loop
    // moves on.
    runDuat();
    EXPECT_EQ(tp.terminal.steadyMs() - start, 5000) << c.name;
    EXPECT_EQ(tp.printers.printer().paper, "") << c.name << ": nothing but the probe is tried";
  }
}

TEST_F(ReportPrintingTest, APrinterThatFailsDuringTheReportGoesToTheFailureHandler) {
  tp.writeFile("duat.tmp", numberedLines(1, 120));
  tp.printers.printer().failAfter = 100;
  tp.terminal.type("p").idlePolls(1000);
  check([&] { EXPECT_EQ(tp.text(8, 10, 17), "Program error 27 "); });
  tp.terminal.wait(5000).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.printers.printer().paper.size(), 100U);
  EXPECT_EQ(tp.printers.printer().reportsEnded, 1);
}

// A printer that cannot finish the report (a PDF that cannot be named) fails
// as a printer that fails during it.
TEST_F(ReportPrintingTest, APrinterThatCannotFinishTheReportGoesToTheFailureHandler) {
  tp.writeFile("duat.tmp", numberedLines(1, 3));
  // Every byte is accepted and the paper is complete; the failure appears only when the report is
  // ended, and must still reach the handler.
  tp.printers.printer().endStatus = suite::printer_status::kReady | suite::printer_status::kOutOfPaper;
  tp.terminal.type("p").idlePolls(1000);
  check([&] { EXPECT_EQ(tp.text(8, 10, 17), "Program error 27 "); });
  tp.terminal.wait(5000).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.printers.printer().paper, ".\r\n" + numberedLines(1, 3) + "\f\r\n");
  EXPECT_EQ(tp.printers.printer().reportsEnded, 1);
}

}  // namespace
}  // namespace duat
