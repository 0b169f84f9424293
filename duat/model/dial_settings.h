#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace duat {

// Field widths: every field is held blank-filled to its width.
constexpr std::size_t kBaudRateWidth = 4;
constexpr std::size_t kSerialPortWidth = 1;
constexpr std::size_t kDialingTypeWidth = 1;
constexpr std::size_t kDialingCodeWidth = 20;
constexpr std::size_t kNameWidth = 30;
constexpr std::size_t kTelephoneWidth = 30;
constexpr std::size_t kLineParameterWidth = 1;

// The modem settings.
struct DialSettings {
  std::string baudRate = "1200";                                  // "300 ", "1200" or "2400"
  std::string serialPort = "1";                                   // "1" to "4"
  std::string dialingType = "T";                                  // "T" tone or "P" pulse
  std::string dialingCode = std::string(kDialingCodeWidth, ' ');  // dialed before every number
  bool operator==(const DialSettings&) const = default;
};

// One service of the dialing directory.
struct DirectoryEntry {
  std::string name = std::string(kNameWidth, ' ');
  std::string telephone = std::string(kTelephoneWidth, ' ');  // upper case; may hold commas
  std::string parity = " ";                                   // "N", "E" or "O"
  std::string dataBits = " ";                                 // "5" to "8"
  std::string stopBits = " ";                                 // "1" or "2"
  bool operator==(const DirectoryEntry&) const = default;
};

constexpr int kEntries = 10;
// Entries 1 to 8 are services; 9 and 10 open the line for manual dialing.
constexpr int kLastServiceEntry = 8;
using DialingDirectory = std::array<DirectoryEntry, kEntries>;

// Entry 1 to 10 of the directory.
inline DirectoryEntry& entryOf(DialingDirectory& directory, int entry) {
  return directory[static_cast<std::size_t>(entry - 1)];
}
inline const DirectoryEntry& entryOf(const DialingDirectory& directory, int entry) {
  return directory[static_cast<std::size_t>(entry - 1)];
}
inline bool isManualEntry(int entry) { return entry > kLastServiceEntry; }

// The selection to use: entry 1 for anything outside 1 to 10.
inline int validSelection(int entry) { return entry >= 1 && entry <= kEntries ? entry : 1; }

// The directory of a first start: three services and the two manual entries.
DialingDirectory defaultDirectory();

// A value blank-filled or cut to its field's width.
std::string fitted(std::string_view value, std::size_t width);

}  // namespace duat
