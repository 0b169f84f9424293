#pragma once

#include <array>
#include <string>
#include <string_view>

#include "suite/devices/printer.h"

namespace suite::testing {

// A printer that keeps every byte it takes. Its status can be set, and it can
// be told to fail after a number of bytes, as a printer that runs out of paper.
class ScriptedPrinter : public PrinterPort {
 public:
  std::uint8_t status() override;
  PrinterSent send(std::string_view text) override;
  std::uint8_t endReport() override {
    ++reportsEnded;
    return endStatus;
  }

  std::string paper;
  std::uint8_t readyStatus = printer_status::kReady;
  // After this many accepted bytes the printer answers failStatus (negative: never).
  long failAfter = -1;
  std::uint8_t failStatus = printer_status::kReady | printer_status::kOutOfPaper;
  int reportsEnded = 0;
  // What ending a report answers: a document that could not be finished.
  std::uint8_t endStatus = printer_status::kReady;
};

class ScriptedPrinters : public Printers {
 public:
  PrinterPort* port(int printerNumber) override;
  ScriptedPrinter& printer(int number = 1) { return printers_[static_cast<std::size_t>(number - 1)]; }

 private:
  std::array<ScriptedPrinter, 3> printers_;
};

}  // namespace suite::testing
