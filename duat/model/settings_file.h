#pragma once

#include <string>
#include <string_view>

#include "duat/model/dial_settings.h"
#include "suite/files/disk.h"
#include "suite/files/file_finder.h"

namespace duat {

// The settings file "avduat.dat" in the current directory: 85 lines ended by
// CR LF, one item a line.
constexpr std::string_view kSettingsFile = "avduat.dat";
constexpr int kSettingsLines = 85;

// What the settings file holds.
struct StoredSettings {
  DialSettings dialSettings;
  DialingDirectory dialingDirectory = defaultDirectory();
  int selectedEntry = 1;
  bool operator==(const StoredSettings&) const = default;
};

// The 85 lines of the file: every field at its full width, the telephone
// numbers between double quotes, the selection as " n ", every reserved line
// a single blank.
std::string settingsFileBytes(const StoredSettings& stored);

// The file read back: every value that was there, the defaults for the
// lines a short file lacks, and how many of the 85 lines it had. Lines end
// with CR LF or a lone LF; the last may lack its end. An item is quoted when
// its first non-blank byte is a double quote (a missing closing quote runs
// to the end of the line); unquoted, it starts after the leading blanks and
// ends at a comma. Each item is fitted to its field. The selection is the
// whole number that starts line 5, entry 1 when there is none or it is
// outside 1 to 10. Values are not checked; reserved lines are ignored.
struct SettingsRead {
  StoredSettings stored;
  int lines = 0;
  bool complete() const { return lines >= kSettingsLines; }
};
SettingsRead readSettingsBytes(std::string_view bytes);

// Loading at start-up: the file read, or the defaults when there is none.
struct SettingsLoad {
  StoredSettings stored;
  bool missing = false;  // no file: the defaults, which still have to be written
  int failure = 0;       // a failure code: the file cannot be read, or it is short
};
SettingsLoad loadDialSettings(suite::Disk& disk, suite::FileFinder& finder);

// Replaces the file whole (an existing spelling in another case is written
// over); a failure leaves the old file as it was. 0 or a failure code.
int saveDialSettings(suite::Disk& disk, const StoredSettings& stored);

}  // namespace duat
