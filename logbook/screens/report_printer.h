#pragma once

#include <cstdint>
#include <string_view>

#include "suite/printer.h"

namespace logbook {

// One report's way to printer 1. It keeps the status of the first byte the
// printer refused, and ends the report on the port when it goes out of scope,
// whichever way the report ended, so a piped destination closes.
class ReportPrinter {
 public:
  explicit ReportPrinter(suite::Printers& printers) : printers_(printers) {}
  ~ReportPrinter();
  ReportPrinter(const ReportPrinter&) = delete;
  ReportPrinter& operator=(const ReportPrinter&) = delete;

  // Sends the bytes; false when the printer refused one (nothing more is sent).
  bool print(std::string_view bytes);
  // The failing status byte, 0 while every byte went.
  std::int16_t status() const { return status_; }

 private:
  suite::Printers& printers_;
  std::int16_t status_ = 0;
};

// What a failing printer status says, in words for the problem message.
std::string_view printerProblemReason(std::int16_t status);

}  // namespace logbook
