/*
 * Sends report bytes to printer 1; the first failing status is kept and makes every later print
 * return false at once.
 */
#include "logbook/screens/report_printer.h"

namespace logbook {

ReportPrinter::~ReportPrinter() {
  // The port may be null, and then there is no report to end.
  if (suite::PrinterPort* port = printers_.port(1)) port->endReport();
}

bool ReportPrinter::print(std::string_view bytes) {
  if (status_ > 0) return false;
  std::int16_t written = 0;
  suite::printerWrite(printers_, 1, bytes, written, status_);
  return status_ <= 0;
}

std::string_view printerProblemReason(std::int16_t status) {
  if ((status & suite::printer_status::kOutOfPaper) != 0) return "The printer is out of paper.";
  if ((status & suite::printer_status::kTimeOut) != 0) return "The printer does not answer (time-out).";
  return "The printer reports an I/O error.";
}

}  // namespace logbook
