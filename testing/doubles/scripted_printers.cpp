/*
 * Keeps printed text in memory, asking for the status before each byte so that a failure can fall
 * inside a send.
 */
#include "testing/doubles/scripted_printers.h"

namespace suite::testing {

std::uint8_t ScriptedPrinter::status() {
  if (failAfter >= 0 && static_cast<long>(paper.size()) >= failAfter) return failStatus;
  return readyStatus;
}

PrinterSent ScriptedPrinter::send(std::string_view text) {
  for (std::size_t taken = 0; taken < text.size(); ++taken) {
    // With failAfter 3, empty paper and a failing failStatus, sending "ABCDE" keeps "ABC" and
    // returns 3 with that status.
    if (const std::uint8_t now = status(); failingStatus(now) != 0) return {taken, now};
    paper += text[taken];
  }
  return {text.size(), readyStatus};
}

PrinterPort* ScriptedPrinters::port(int printerNumber) {
  if (printerNumber < 1 || printerNumber > 3) return nullptr;
  return &printers_[static_cast<std::size_t>(printerNumber - 1)];
}

}  // namespace suite::testing
