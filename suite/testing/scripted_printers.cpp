/*
 * Stands in for three printers in tests, keeping accepted bytes in paper until failAfter of them
 * are there.
 */
#include "suite/testing/scripted_printers.h"

namespace suite::testing {

std::uint8_t ScriptedPrinter::status() {
  if (failAfter >= 0 && static_cast<long>(paper.size()) >= failAfter) return failStatus;
  return readyStatus;
}

std::uint8_t ScriptedPrinter::send(std::uint8_t byte) {
  const std::uint8_t now = status();
  // The exclusive or turns the acknowledge bit over before the mask is applied. A refused byte
  // never reaches paper.
  if ((now ^ printer_status::kAcknowledge) & printer_status::kFailMask) return now;
  paper += static_cast<char>(byte);
  return readyStatus;
}

PrinterPort* ScriptedPrinters::port(int printerNumber) {
  if (printerNumber < 1 || printerNumber > 3) return nullptr;
  return &printers_[static_cast<std::size_t>(printerNumber - 1)];
}

}  // namespace suite::testing
