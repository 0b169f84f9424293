/*
 * Builds the directory used when the settings file is missing or lacks lines.
 */
#include "duat/model/dial_settings.h"

#include <algorithm>

#include "duat/model/service_numbers.h"
#include "suite/text/formats.h"

namespace duat {
namespace {

DirectoryEntry entry(std::string_view name, std::string_view telephone, std::string_view frame) {
  // frame needs at least three characters, in the order parity, data bits, stop bits: "E71" gives
  // "E", "7" and "1".
  return DirectoryEntry{fitted(name, kNameWidth), fitted(telephone, kTelephoneWidth),
                        std::string(1, frame[0]), std::string(1, frame[1]), std::string(1, frame[2])};
}

}  // namespace

DialingDirectory defaultDirectory() {
  // Entries 4 to 8 are not set below and stay blank.
  DialingDirectory directory;
  entryOf(directory, 1) = entry("Lockheed DataPlan", kFirstServiceTelephone, "E71");
  entryOf(directory, 2) = entry("Data Transformation Corp.", kSecondServiceTelephone, "N81");
  // Without a telephone number, isDialable refuses this entry until one is filled in.
  entryOf(directory, 3) = entry("Contel Federal Systems", "", "N81");
  entryOf(directory, 9) = entry("Manual E71", "", "E71");
  entryOf(directory, 10) = entry("Manual N81", "", "N81");
  return directory;
}

std::string fitted(std::string_view value, std::size_t width) { return suite::textField(value, width); }

}  // namespace duat
