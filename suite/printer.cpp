/*
 * Sends text to a numbered printer port and reports a failure as a nonzero status.
 */
#include "suite/printer.h"

namespace suite {

std::uint8_t failingStatus(std::uint8_t biosStatus) {
  // A failing status carries the acknowledge bit flipped and the other bits unchanged.
  const std::uint8_t inverted = biosStatus ^ printer_status::kAcknowledge;
  return (inverted & printer_status::kFailMask) != 0 ? inverted : 0;
}

void printerWrite(Printers& printers, std::int16_t printerNumber, std::string_view printText,
                  std::int16_t& bytesWritten, std::int16_t& printStatus) {
  bytesWritten = 0;
  printStatus = 0;
  if (printText.empty()) return;
  PrinterPort* port = printers.port(printerNumber);
  if (port == nullptr) {
    printStatus = failingStatus(printer_status::kTimeOut);
    return;
  }
  // A port that already fails is sent nothing, so bytesWritten stays 0; a failure during send can
  // leave a count beside its status.
  if (const std::uint8_t failed = failingStatus(port->status()); failed != 0) {
    printStatus = failed;
    return;
  }
  const PrinterSent sent = port->send(printText);
  // The count as the BIOS's 16-bit register holds it.
  bytesWritten = static_cast<std::int16_t>(sent.bytes);
  printStatus = failingStatus(sent.status);
}

// Prints a dot and a line end on printer 1, since an empty text would return before the port is
// asked.
bool printerReady(Printers& printers) {
  std::int16_t written = 0;
  std::int16_t status = 0;
  printerWrite(printers, 1, ".\r\n", written, status);
  return status <= 0;
}

}  // namespace suite
