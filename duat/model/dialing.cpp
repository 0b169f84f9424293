/*
 * Turns the settings and a directory entry into the texts for the modem and the port. Fields come
 * blank-filled, so blanks are trimmed here; repairLineParameters has to run before serialLineText,
 * or blank parameters end up in the line text.
 */
#include "duat/model/dialing.h"

#include "suite/text/ascii.h"

namespace duat {

bool isDialable(const DirectoryEntry& entry) {
  return suite::withoutBlanks(entry.name).size() > 2 && suite::withoutBlanks(entry.telephone).size() > 2;
}

bool repairLineParameters(DirectoryEntry& entry) {
  bool changed = false;
  // One blank replaces both: parity "E" with blank data bits becomes N and 8, not E and 8.
  if (entry.parity == " " || entry.dataBits == " ") {
    entry.parity = "N";
    entry.dataBits = "8";
    changed = true;
  }
  if (entry.stopBits == " ") {
    entry.stopBits = "1";
    changed = true;
  }
  return changed;
}

std::string dialPrefix(const DialSettings& settings) {
  // A blank dialing code leaves just "ATDT" for tone dialing.
  return std::string(suite::withoutTrailingBlanks("ATD" + settings.dialingType + settings.dialingCode));
}

std::string dialNumber(const DirectoryEntry& entry) {
  return std::string(suite::withoutTrailingBlanks(entry.telephone));
}

std::string dialCommand(std::string_view prefix, std::string_view number) {
  return std::string(prefix) + std::string(number) + "\r\r";
}

bool holdsControlCharacter(std::string_view text) {
  for (const char byte : text) {
    // Where char is signed, bytes from 128 up would compare as negative without the cast and count
    // as control characters.
    if (static_cast<unsigned char>(byte) < 32) return true;
  }
  return false;
}

std::string serialLineText(const DialSettings& settings, const DirectoryEntry& entry) {
  return "COM" + settings.serialPort + ":" + std::string(suite::withoutTrailingBlanks(settings.baudRate)) +
         "," + entry.parity + "," + entry.dataBits + "," + entry.stopBits;
}

}  // namespace duat
