/*
 * Checks how a printer setting is sorted into a kind of destination and how printerWrite reports
 * its outcome on scripted printers. A write gives both the number of bytes accepted and a status,
 * which is 0 on success.
 */
#include "suite/devices/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/doubles/scripted_printers.h"

namespace suite {
namespace {

namespace ps = printer_status;

// Each setting is one kind of destination, with what follows its mark.
TEST(PrinterDestination, TheSettingNamesItsKind) {
  using Kind = PrinterDestination::Kind;
  // The mark is removed from the target and must match in case: "PDF:reports" is a host path and
  // keeps its whole text. An empty setting is a host path too, while a mark with nothing after it
  // keeps its kind with an empty target.
  const struct {
    const char* setting;
    Kind kind;
    const char* target;
  } cases[] = {
      {"|lpr -P desk", Kind::command, "lpr -P desk"}, {"|", Kind::command, ""},
      {"pdf:reports", Kind::documents, "reports"},    {"pdf:", Kind::documents, ""},
      {"lpt1.prn", Kind::hostPath, "lpt1.prn"},       {"/dev/usb/lp0", Kind::hostPath, "/dev/usb/lp0"},
      {"PDF:reports", Kind::hostPath, "PDF:reports"}, {"", Kind::hostPath, ""},
  };
  for (const auto& c : cases) {
    const PrinterDestination named = printerDestination(c.setting);
    EXPECT_EQ(named.kind, c.kind) << c.setting;
    EXPECT_EQ(named.target, c.target) << c.setting;
  }
}

TEST(PrinterWrite, CountsTheAcceptedBytesAndGivesTheFailingStatus) {
  struct Case {
    const char* what;
    std::uint8_t readyStatus;
    // Bytes accepted before the paper runs out; -1 stands for no such limit.
    long failAfter;
    int printerNumber;
    std::string text;
    std::int16_t bytesWritten;
    // On failure this is the printer's status with the acknowledge bit flipped, hence the XOR in
    // the table.
    std::int16_t printStatus;
    std::string paper;
  };
  const std::uint8_t outOfPaper = ps::kReady | ps::kOutOfPaper;
  // With failAfter 2, "abcd" leaves "ab" on paper and a count of 2: writing stops at the first
  // byte refused. A printer that is merely not ready still takes everything.
  const Case cases[] = {
      {"ready", ps::kReady, -1, 1, ".\r\n", 3, 0, ".\r\n"},
      {"busy alone never fails", ps::kSelected | ps::kAcknowledge, -1, 1, "page\f", 5, 0, "page\f"},
      {"out of paper before the first byte", outOfPaper, -1, 1, ".\r\n", 0, outOfPaper ^ ps::kAcknowledge,
       ""},
      {"out of paper within the text", ps::kReady, 2, 1, "abcd", 2, outOfPaper ^ ps::kAcknowledge, "ab"},
      {"no such printer", ps::kReady, -1, 4, ".\r\n", 0, ps::kTimeOut ^ ps::kAcknowledge, ""},
  };
  for (const Case& c : cases) {
    testing::ScriptedPrinters printers;
    // Just printer 1 is set up, so the case that writes to number 4 gets a time-out and this
    // printer's paper stays empty.
    testing::ScriptedPrinter& printer = printers.printer(1);
    printer.readyStatus = c.readyStatus;
    printer.failAfter = c.failAfter;
    const PrinterWritten written = printerWrite(printers, static_cast<std::int16_t>(c.printerNumber), c.text);
    EXPECT_EQ(written.bytesWritten, c.bytesWritten) << c.what;
    EXPECT_EQ(written.printStatus, c.printStatus) << c.what;
    EXPECT_EQ(printer.paper, c.paper) << c.what;
  }
}

// With no byte to send the printer's state is not reported: the status is 0 although the printer
// is out of paper.
TEST(PrinterWrite, EmptyTextTouchesNoPrinter) {
  testing::ScriptedPrinters printers;
  printers.printer(1).readyStatus = ps::kReady | ps::kOutOfPaper;
  const PrinterWritten written = printerWrite(printers, 1, "");
  EXPECT_EQ(written.bytesWritten, 0);
  EXPECT_EQ(written.printStatus, 0);
  // A byte would have met the printer out of paper.
  EXPECT_FALSE(printerReady(printers));
}

}  // namespace
}  // namespace suite
