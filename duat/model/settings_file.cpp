/*
 * Converts the settings to and from a fixed sequence of lines, and loads and saves that sequence
 * as a file. Position alone tells what a line means, so settingsFileBytes and readSettingsBytes
 * must go through the fields and reserved lines in the same order. Reading starts from a
 * StoredSettings full of defaults and overwrites what the file supplies, so a short file still
 * gives usable values together with a failure code.
 */
#include "duat/model/settings_file.h"

#include <cctype>
#include <vector>

#include "suite/program/failures.h"

namespace duat {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// These counts make up the file's length: 5 setting lines and 10 reserved, then 10 entries of 5
// fields and 2 reserved lines, 15 + 70 = 85. Changing one shifts every later line and needs
// kSettingsLines changed too.
constexpr int kReservedLines = 10;
constexpr int kEntryReservedLines = 2;

// The views point into bytes, which must outlive them. A line feed at the very end adds no empty
// line, so "a\r\nb\r\n" gives two lines.
std::vector<std::string_view> linesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view itemOf(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    // Commas inside the quotes are kept: "9,555" in quotes comes back whole, but unquoted it would
    // end at 9. Without a closing quote the search finds nothing and substr takes the rest.
    return line.substr(0, line.find('"'));
  }
  return line.substr(0, line.find(','));
}

int selectionOf(std::string_view line) {
  line = line.substr(std::min(line.find_first_not_of(' '), line.size()));
  int value = 0;
  std::size_t digits = 0;
  // Three digits are enough to tell 10 from 100 and keep the value from overflowing: " 7 " gives
  // 7, while "1000" is read as 100 and falls back to entry 1.
  while (digits < line.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(line[digits])) != 0)
    value = value * 10 + (line[digits++] - '0');
  return digits == 0 ? 1 : validSelection(value);
}

// Takes the lines in the order of the file, each into its field, for as
// many lines as there are.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : lines_(linesOf(bytes)) {}

  void field(std::string& value, std::size_t width) {
    // A missing line leaves the default alone, but a line that is there and empty replaces it with
    // blanks.
    if (const std::string_view* line = next()) value = fitted(itemOf(*line), width);
  }
  void selection(int& value) {
    if (const std::string_view* line = next()) value = selectionOf(*line);
  }
  void skip(int count) {
    for (int i = 0; i < count; ++i) next();
  }
  // taken_ goes on counting past the last line, so the smaller number is what the file really
  // supplied.
  int linesRead() const { return static_cast<int>(std::min(taken_, lines_.size())); }

 private:
  const std::string_view* next() {
    const std::size_t index = taken_++;
    return index < lines_.size() ? &lines_[index] : nullptr;
  }

  std::vector<std::string_view> lines_;
  std::size_t taken_ = 0;
};

void addLine(std::string& bytes, std::string_view line) {
  bytes += line;
  bytes += kLineEnd;
}

}  // namespace

std::string settingsFileBytes(const StoredSettings& stored) {
  std::string bytes;
  const DialSettings& dial = stored.dialSettings;
  addLine(bytes, fitted(dial.baudRate, kBaudRateWidth));
  addLine(bytes, fitted(dial.serialPort, kSerialPortWidth));
  addLine(bytes, fitted(dial.dialingType, kDialingTypeWidth));
  addLine(bytes, fitted(dial.dialingCode, kDialingCodeWidth));
  addLine(bytes, " " + std::to_string(stored.selectedEntry) + " ");
  for (int i = 0; i < kReservedLines; ++i) addLine(bytes, " ");
  for (const DirectoryEntry& entry : stored.dialingDirectory) {
    addLine(bytes, fitted(entry.name, kNameWidth));
    // A telephone number may hold commas, at which itemOf would cut an unquoted item.
    addLine(bytes, "\"" + fitted(entry.telephone, kTelephoneWidth) + "\"");
    addLine(bytes, fitted(entry.parity, kLineParameterWidth));
    addLine(bytes, fitted(entry.dataBits, kLineParameterWidth));
    addLine(bytes, fitted(entry.stopBits, kLineParameterWidth));
    for (int i = 0; i < kEntryReservedLines; ++i) addLine(bytes, " ");
  }
  return bytes;
}

SettingsRead readSettingsBytes(std::string_view bytes) {
  SettingsRead read;
  LineReader reader(bytes);
  DialSettings& dial = read.stored.dialSettings;
  reader.field(dial.baudRate, kBaudRateWidth);
  reader.field(dial.serialPort, kSerialPortWidth);
  reader.field(dial.dialingType, kDialingTypeWidth);
  reader.field(dial.dialingCode, kDialingCodeWidth);
  reader.selection(read.stored.selectedEntry);
  reader.skip(kReservedLines);
  for (DirectoryEntry& entry : read.stored.dialingDirectory) {
    reader.field(entry.name, kNameWidth);
    reader.field(entry.telephone, kTelephoneWidth);
    reader.field(entry.parity, kLineParameterWidth);
    reader.field(entry.dataBits, kLineParameterWidth);
    reader.field(entry.stopBits, kLineParameterWidth);
    reader.skip(kEntryReservedLines);
  }
  // The reader asks for 85 lines in all, so extra lines at the end of a longer file are not
  // counted and the file still passes as complete.
  read.lines = reader.linesRead();
  return read;
}

SettingsLoad loadDialSettings(suite::Disk& disk, suite::FileFinder& finder) {
  SettingsLoad load;
  if (finder.findFirst(kSettingsFile) != suite::find_status::kFound) {
    // Only this case makes start-up write the defaults; a file that is there but cannot be read
    // reports a failure instead and is left alone.
    load.missing = true;
    return load;
  }
  const suite::FileBytes file = disk.readFile(kSettingsFile);
  if (!file.ok()) {
    load.failure = suite::fileFailure(file.status);
    return load;
  }
  const SettingsRead read = readSettingsBytes(file.bytes);
  // Stored before the completeness check, so the caller gets the values of a short file along with
  // the failure.
  load.stored = read.stored;
  if (!read.complete()) load.failure = suite::failure::kInputPastEnd;
  return load;
}

int saveDialSettings(suite::Disk& disk, const StoredSettings& stored) {
  return suite::fileFailure(disk.replaceFile(kSettingsFile, settingsFileBytes(stored)));
}

}  // namespace duat
