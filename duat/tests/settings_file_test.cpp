#include "duat/model/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "duat/model/service_numbers.h"
#include "suite/program/failures.h"
#include "testing/doubles/test_platform.h"

namespace duat {
namespace {

// The lines of a file, each without its CR LF; a line that lacks them fails.
std::vector<std::string> crLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Only the pair CR LF ends a line, so a lone CR or LF would stay inside the text and show up
    // in a comparison.
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << start;
    // EXPECT_NE lets the function go on, so the loop must stop here: npos + 2 wraps round to 1,
    // and the search would start over near the beginning without end.
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The filling blanks go inside the quotes, so a telephone line is 32 bytes long.
std::string quoted(std::string_view text) { return "\"" + fitted(text, 30) + "\""; }

TEST(SettingsFile, TheDefaultsAreEightyFiveLinesAtFullWidth) {
  const std::vector<std::string> lines = crLfLines(settingsFileBytes(StoredSettings{}));
  // ASSERT ends the test on a wrong count, which keeps the fixed indexes below inside the vector.
  ASSERT_EQ(lines.size(), 85U);
  EXPECT_EQ(lines[0], "1200");
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], "T");
  EXPECT_EQ(lines[3], std::string(20, ' '));
  EXPECT_EQ(lines[4], " 1 ");
  // Line numbers count from 1 and the vector from 0, hence the minus 1 here and below.
  for (int line = 6; line <= 15; ++line) EXPECT_EQ(lines[line - 1], " ") << "line " << line;
  const std::vector<std::string> entry1 = {
      fitted("Lockheed DataPlan", 30), quoted(kFirstServiceTelephone), "E", "7", "1", " ", " "};
  const std::vector<std::string> entry2 = {
      fitted("Data Transformation Corp.", 30), quoted(kSecondServiceTelephone), "N", "8", "1", " ", " "};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.begin() + 22), entry1);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.begin() + 29), entry2);
  EXPECT_EQ(lines[29], fitted("Contel Federal Systems", 30));
  EXPECT_EQ(lines[30], quoted(""));
  for (int entry = 4; entry <= 8; ++entry) {
    const int first = 16 + 7 * (entry - 1);
    EXPECT_EQ(lines[first - 1], std::string(30, ' ')) << "entry " << entry;
    EXPECT_EQ(lines[first], "\"" + std::string(30, ' ') + "\"") << "entry " << entry;
    for (int line = first + 2; line <= first + 6; ++line) EXPECT_EQ(lines[line - 1], " ") << "line " << line;
  }
  EXPECT_EQ(lines[71], fitted("Manual E71", 30));
  EXPECT_EQ(lines[73], "E");
  EXPECT_EQ(lines[74], "7");
  EXPECT_EQ(lines[78], "Manual N81" + std::string(20, ' '));
  EXPECT_EQ(lines[80], "N");
  EXPECT_EQ(lines[81], "8");
  EXPECT_EQ(lines[82], "1");
  EXPECT_EQ(lines[84], " ");
}

TEST(SettingsFile, WhatIsSavedReadsBackTheSame) {
  StoredSettings stored;
  // Values are set at full width because reading fills them up: a plain "300" would come back as
  // "300 " and differ.
  stored.dialSettings.baudRate = "300 ";
  stored.dialSettings.dialingCode = fitted("9W", 20);
  stored.selectedEntry = 7;
  entryOf(stored.dialingDirectory, 5).name = fitted("Briefing north", 30);
  // The commas survive because the telephone is written in quotes; without them the item would end
  // at the first comma.
  entryOf(stored.dialingDirectory, 5).telephone = fitted("9,,1-800-555-0100", 30);
  const std::string bytes = settingsFileBytes(stored);
  EXPECT_EQ(crLfLines(bytes)[0], "300 ");
  const SettingsRead read = readSettingsBytes(bytes);
  EXPECT_TRUE(read.complete());
  EXPECT_EQ(read.stored, stored);
  EXPECT_EQ(entryOf(read.stored.dialingDirectory, 5).telephone, fitted("9,,1-800-555-0100", 30));
  EXPECT_EQ(read.stored.selectedEntry, 7);
}

// The default file with some of its lines (numbered from 1) replaced.
std::string defaultsWith(const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> lines = crLfLines(settingsFileBytes(StoredSettings{}));
  // The number must be 1 to 85, as the index is not checked; a line named twice keeps the later
  // text.
  for (const auto& [line, text] : changes) lines[static_cast<std::size_t>(line - 1)] = text;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(SettingsFile, ItemsAreReadAsTheirLinesHoldThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;
    // Picks the one value a case is about and gives it as text, so that texts and the selected
    // number fit the same table.
    std::function<std::string(const StoredSettings&)> field;
    std::string expected;
  };
  const auto baud = [](const StoredSettings& s) { return s.dialSettings.baudRate; };
  const auto code = [](const StoredSettings& s) { return s.dialSettings.dialingCode; };
  const auto name1 = [](const StoredSettings& s) { return entryOf(s.dialingDirectory, 1).name; };
  const auto telephone1 = [](const StoredSettings& s) { return entryOf(s.dialingDirectory, 1).telephone; };
  const auto selection = [](const StoredSettings& s) { return std::to_string(s.selectedEntry); };
  // Blanks are skipped before the value is cut to its width: "  2400" gives "2400", not "  24",
  // and "115200" gives "1152". A selection takes the number at the start of its line, so " 3.5 "
  // is 3, and 0, 11 or "x" fall back to 1.
  const Case cases[] = {
      {"a short speed is filled", {{1, "300"}}, baud, "300 "},
      {"leading blanks are skipped", {{1, "  2400"}}, baud, "2400"},
      {"a long value is cut", {{1, "115200"}}, baud, "1152"},
      {"an unquoted item ends at a comma", {{4, "9,W"}}, code, fitted("9", 20)},
      {"a quoted item keeps its commas", {{16, "\"Quoted, name\""}}, name1, fitted("Quoted, name", 30)},
      {"a missing closing quote runs to the end",
       {{17, "\"1-800, 555"}},
       telephone1,
       fitted("1-800, 555", 30)},
      {"an unquoted telephone ends at a comma", {{17, "555,0100"}}, telephone1, fitted("555", 30)},
      {"line 5 selects the entry", {{5, " 7 "}}, selection, "7"},
      {"a selection of 10", {{5, "10"}}, selection, "10"},
      {"a selection outside 1 to 10 is 1", {{5, " 11 "}}, selection, "1"},
      {"a selection of 0 is 1", {{5, " 0 "}}, selection, "1"},
      {"no number is 1", {{5, "x"}}, selection, "1"},
      {"the leading number counts", {{5, " 3.5 "}}, selection, "3"},
  };
  for (const Case& c : cases) {
    const SettingsRead read = readSettingsBytes(defaultsWith(c.lines));
    // Completeness depends on the lines being there, not on their values: a selection of "x" still
    // leaves the file complete.
    EXPECT_TRUE(read.complete()) << c.name;
    EXPECT_EQ(c.field(read.stored), c.expected) << c.name;
  }
}

TEST(SettingsFile, ReservedLinesAreIgnoredAndWrittenBackBlank) {
  const std::string bytes = defaultsWith({{6, "leftover, text"}, {15, "\"x\""}, {21, "notes"}, {85, "end"}});
  const SettingsRead read = readSettingsBytes(bytes);
  EXPECT_TRUE(read.complete());
  EXPECT_EQ(read.stored, StoredSettings{});
  EXPECT_EQ(settingsFileBytes(read.stored), settingsFileBytes(StoredSettings{}));
}

TEST(SettingsFile, LoneLineFeedsAndALastLineWithoutItsEndReadTheSame) {
  StoredSettings stored;
  stored.selectedEntry = 4;
  std::string bytes = settingsFileBytes(stored);
  std::string lineFeeds;
  for (char c : bytes) {
    if (c != '\r') lineFeeds += c;
  }
  // Takes off the final LF, so 84 line ends are left for 85 lines.
  lineFeeds.pop_back();
  const SettingsRead read = readSettingsBytes(lineFeeds);
  EXPECT_EQ(read.lines, 85);
  EXPECT_EQ(read.stored, stored);
}

TEST(SettingsFile, AShortFileKeepsWhatItHasAndTheDefaultsForTheRest) {
  std::string bytes = "2400\r\n2\r\nP\r\n" + fitted("9", 20) + "\r\n 6 \r\n";
  for (int line = 6; line <= 15; ++line) bytes += " \r\n";
  // Five lines, ten reserved ones and these three make 18; the "O" counts as a line and is used
  // although nothing ends it.
  bytes += "My service\r\n\"555-0100\"\r\nO";  // cut in entry 1
  const SettingsRead read = readSettingsBytes(bytes);
  EXPECT_EQ(read.lines, 18);
  EXPECT_FALSE(read.complete());
  EXPECT_EQ(read.stored.dialSettings, (DialSettings{"2400", "2", "P", fitted("9", 20)}));
  EXPECT_EQ(read.stored.selectedEntry, 6);
  const DirectoryEntry& first = entryOf(read.stored.dialingDirectory, 1);
  EXPECT_EQ(first.name, fitted("My service", 30));
  EXPECT_EQ(first.telephone, fitted("555-0100", 30));
  EXPECT_EQ(first.parity, "O");
  EXPECT_EQ(first.dataBits, "7");  // not read: the default
  EXPECT_EQ(entryOf(read.stored.dialingDirectory, 10), entryOf(defaultDirectory(), 10));

  const SettingsRead cutBeforeSelection = readSettingsBytes("300\r\n1\r\n");
  EXPECT_EQ(cutBeforeSelection.lines, 2);
  EXPECT_EQ(cutBeforeSelection.stored.selectedEntry, 1);
  EXPECT_EQ(readSettingsBytes("").lines, 0);
}

TEST(SettingsFile, LoadAndSaveOnTheDisk) {
  suite::testing::TestPlatform tp;
  SettingsLoad load = loadDialSettings(tp.disk, tp.platform.finder);
  // A missing file is no failure: the code stays 0 and the defaults are given.
  EXPECT_TRUE(load.missing);
  EXPECT_EQ(load.failure, 0);
  EXPECT_EQ(load.stored, StoredSettings{});

  // A file of another spelling is read and written over, never doubled.
  StoredSettings stored;
  stored.selectedEntry = 3;
  tp.writeFile("AVDUAT.DAT", settingsFileBytes(stored));
  load = loadDialSettings(tp.disk, tp.platform.finder);
  EXPECT_FALSE(load.missing);
  EXPECT_EQ(load.failure, 0);
  EXPECT_EQ(load.stored.selectedEntry, 3);
  stored.selectedEntry = 9;
  EXPECT_EQ(saveDialSettings(tp.disk, stored), 0);
  EXPECT_EQ(tp.readFile("AVDUAT.DAT"), settingsFileBytes(stored));
  // The {} is the end iterator, so this counts everything in the directory, and a second spelling
  // or a leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tp.dir()), {}), 1) << "one file, no temporary";

  tp.writeFile("AVDUAT.DAT", "1200\r\n1\r\n");
  load = loadDialSettings(tp.disk, tp.platform.finder);
  // A file that ends too early is reported as a failure, yet the load still gives settings to work
  // with.
  EXPECT_EQ(load.failure, suite::failure::kInputPastEnd);
  EXPECT_EQ(load.stored.dialSettings.baudRate, "1200");
}

}  // namespace
}  // namespace duat
