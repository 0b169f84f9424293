/*
 * Judges BIOS status bytes, reads printer settings and sends text to a printer port. A
 * PrintSession carries one report to printer 1: print goes through printerWrite until a piece
 * fails, and end, called at the latest by the destructor, closes the report on the port.
 */
#include "suite/devices/printer.h"

namespace suite {

std::uint8_t failingStatus(std::uint8_t biosStatus) {
  // Ready, 0xD0, becomes 0x90, which has no bit of 0x2B, so the result is 0. Time-out, 0x01,
  // becomes 0x41 and is returned as it is.
  const std::uint8_t inverted = biosStatus ^ printer_status::kAcknowledge;
  return (inverted & printer_status::kFailMask) != 0 ? inverted : 0;
}

PrinterDestination printerDestination(std::string_view setting) {
  using Kind = PrinterDestination::Kind;
  if (setting.starts_with(PrinterDestination::kCommandMark))
    return {Kind::command, setting.substr(PrinterDestination::kCommandMark.size())};
  if (setting.starts_with(PrinterDestination::kDocumentsMark))
    return {Kind::documents, setting.substr(PrinterDestination::kDocumentsMark.size())};
  return {Kind::hostPath, setting};
}

PrinterWritten printerWrite(Printers& printers, std::int16_t printerNumber, std::string_view printText) {
  if (printText.empty()) return {};
  PrinterPort* port = printers.port(printerNumber);
  if (port == nullptr) return {0, failingStatus(printer_status::kTimeOut)};
  if (const std::uint8_t failed = failingStatus(port->status()); failed != 0) return {0, failed};
  const PrinterSent sent = port->send(printText);
  // The count as the BIOS's 16-bit register holds it.
  return {static_cast<std::int16_t>(sent.bytes), failingStatus(sent.status)};
}

bool printerReady(Printers& printers) { return printerWrite(printers, 1, ".\r\n").ok(); }

PrintSession::~PrintSession() { end(); }

bool PrintSession::end() {
  if (!ended_) {
    // Set first, so the destructor's call after an explicit end does not end the report twice.
    ended_ = true;
    PrinterPort* port = printers_.port(1);
    const std::int16_t ended = port != nullptr ? failingStatus(port->endReport()) : 0;
    // An earlier refusal outranks the status of the end.
    if (status_ <= 0) status_ = ended;
  }
  return status_ <= 0;
}

bool PrintSession::print(std::string_view bytes) {
  if (status_ > 0) return false;
  status_ = printerWrite(printers_, 1, bytes).printStatus;
  return status_ <= 0;
}

}  // namespace suite
