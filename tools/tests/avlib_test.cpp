/*
 * Runs buildLibraries over CSV sources and checks the library files it leaves, both for builds
 * that succeed and for builds that are refused or stopped. The fixture keeps two disks apart:
 * sources reads the csv subdirectory, while tp.platform.disk receives the libraries in the
 * directory above it. A test writes its sources, builds, then either loads the indexes back and
 * compares records with CSV rows, or compares whole-directory snapshots taken with filesIn.
 * FullDisk and CrashingDisk take the place of the output disk to make one chosen replace or write
 * fail, so that the undoing and finishing of a build can be checked step by step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "libexport/model/export_record.h"
#include "libexport/model/export_texts.h"
#include "libexport/model/library_commit.h"
#include "libexport/model/library_indexes.h"
#include "suite/files/file_commit.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/crashing_disk.h"
#include "testing/doubles/test_platform.h"
#include "tools/avlib/library_builder.h"

namespace avlib {
namespace {

namespace fs = std::filesystem;
using libexport::LibraryKind;

// Sixteen columns, used for airports.csv and users.csv alike. The row indexes in the read-back
// test follow this order: 0 is the name, 3 and 4 the coordinates, 14 the paved flag. The ident at
// 15 is not compared there.
const char* const kAirportHeader =
    "name,city,state,latitude,longitude,elevation,variation,atis,tower,localizer,runway,ifr,ils,lights,paved,"
    "ident\n";
// Ten columns; the read-back test compares 0 to 8 and leaves out the name at 9.
const char* const kVorHeader = "ident,city,state,latitude,longitude,frequency,variation,dme,elevation,name\n";
// Ends with its line break, so copies can be joined to make as many rows as a test needs.
const char* const kDenver =
    "DENVER INTL,DENVER,CO,39.861698,104.672997,5431,-8,125.60,133.30,111.55,16000,1,1,1,1,KDEN\n";
const char* const kDen = "DEN,DENVER,CO,39.812,104.661,117.90,-11,Y,5433,DENVER VORTAC\n";

// Splits at every comma and knows no quoting, so it suits only rows without quoted fields. An
// empty line gives no fields.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline reports no empty field after a last comma: "a,b," would give two fields, and this adds
  // the third.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The header line is read and dropped, so rows[0] is the first data row, which is record 1 of a
// library. A file that cannot be opened gives no rows.
std::vector<std::vector<std::string>> csvRows(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) rows.push_back(splitCsv(line));
  return rows;
}

// A frequency or number text without trailing zeros after its point.
std::string shortDecimal(std::string text) {
  // Without this return the zeros of a whole number would go too: 16000 would become 16. An empty
  // text also leaves here, so back() below has a character to read.
  if (text.find('.') == std::string::npos) return text;
  // 125.60 becomes 125.6. For 118.00 the erase stops at the point and leaves "118.", so the point
  // is taken off next.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// An elevation or runway left empty in the CSV is expected to read back as 0.
std::string orZero(const std::string& text) { return text.empty() ? "0" : text; }

// Reads the first character only, so the field must be a single digit: "1" gives flagText(1).
std::string flagOf(const std::string& digit) { return libexport::flagText(digit[0] - '0'); }

// A snapshot of names and bytes. Subdirectories are skipped, so the csv sources under the test
// directory never count as a difference between two builds.
std::map<std::string, std::string> filesIn(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// A disk that reports a full disk at one replace (counted from 0).
class FullDisk : public suite::host::PosixDisk {
 public:
  FullDisk(const fs::path& directory, int failingReplace)
      : PosixDisk(directory, {}), failing_(failingReplace) {}
  suite::DiskStatus replaceFile(std::string_view name, std::string_view bytes) override {
    // The counter moves on even for the call that fails, so exactly one replace is refused. Later
    // ones work again, which lets the files already replaced be put back.
    if (replaces_++ == failing_) return {suite::DiskError::diskFull, "No space left on device"};
    return PosixDisk::replaceFile(name, bytes);
  }

 private:
  int failing_;
  // Counts over the life of the object, so each build under test needs a new FullDisk.
  int replaces_ = 0;
};

class AvlibTest : public ::testing::Test {
 protected:
  AvlibTest() : sources(tp.dir() / "csv", {}) { fs::create_directories(tp.dir() / "csv"); }

  void writeSources(const std::string& airports, const std::string& users, const std::string& vors) {
    tp.writeFile("csv/airports.csv", kAirportHeader + airports);
    tp.writeFile("csv/users.csv", kAirportHeader + users);
    tp.writeFile("csv/vors.csv", kVorHeader + vors);
  }
  // Empty for a build without refusals, so front() on the result may be used only where a refusal
  // is certain.
  std::vector<std::string> refusalsOf(const BuildOutcome& outcome) {
    std::vector<std::string> texts;
    for (const Refusal& refusal : outcome.refusals) texts.push_back(refusalText(refusal));
    return texts;
  }
  libexport::LibraryIndexes load() {
    return libexport::loadLibraryIndexes(tp.platform.disk, tp.platform.finder);
  }

  // Must stay declared before sources, whose initializer calls tp.dir(): members are built in the
  // order of their declaration.
  suite::testing::TestPlatform tp;
  suite::host::PosixDisk sources;
};

TEST_F(AvlibTest, TheLibrariesOfTheDemoDataReadBackAsTheirRows) {
  const fs::path data = fs::path(SUITE_SOURCE_DIR) / "data";
  suite::host::PosixDisk dataDisk(data, {});
  const BuildOutcome outcome = buildLibraries(dataDisk, tp.platform.disk);
  // The message is evaluated only if the assertion fails, so front() is not called after a good
  // build.
  ASSERT_TRUE(outcome.ok()) << refusalsOf(outcome).front();
  EXPECT_EQ(outcome.written.front(), "873 airports from airports.csv");
  // No avst.dat was there before, so the build made one. An existing one is kept, as
  // AFailedBuildLeavesTheOldFiles checks.
  EXPECT_EQ(tp.readFile("avst.dat"), "1\r\n");
  EXPECT_TRUE(tp.exists("avil.dat"));
  EXPECT_TRUE(tp.exists("avin.dat"));
  const libexport::LibraryIndexes indexes = load();
  EXPECT_FALSE(indexes.userLibraryMissing);

  // Both files have the same columns, so one loop serves both kinds.
  for (const auto& [kind, file] : {std::pair{LibraryKind::airportLibrary, "airports.csv"},
                                   std::pair{LibraryKind::userLibrary, "users.csv"}}) {
    const libexport::LibraryIndex& index = indexes.of(kind);
    const libexport::DetailFile details = libexport::openDetailFile(tp.platform.disk, index);
    const std::vector<std::vector<std::string>> rows = csvRows(data / file);
    ASSERT_EQ(index.count(), static_cast<int>(rows.size())) << file;
    // Records are numbered from 1 and rows from 0, hence k - 1 for the row.
    for (int k = 1; k <= index.count(); ++k) {
      const std::vector<std::string>& row = rows[static_cast<std::size_t>(k - 1)];
      const libexport::ExportEntry entry = libexport::readExportRecord(index, details, k);
      std::string name = row[0];
      // User names read back filled with blanks to 12 characters, so DIA is expected with nine
      // blanks after it. Airport names are expected just as the CSV has them.
      if (kind == LibraryKind::userLibrary) name.resize(12, ' ');
      const std::vector<std::string> expected = {name,
                                                 row[1],
                                                 row[2],
                                                 libexport::formatCoordinate(std::stof(row[3])),
                                                 libexport::formatCoordinate(std::stof(row[4])),
                                                 orZero(row[5]),
                                                 row[6],
                                                 shortDecimal(row[7]),
                                                 shortDecimal(row[8]),
                                                 shortDecimal(row[9]),
                                                 orZero(row[10]),
                                                 flagOf(row[11]),
                                                 flagOf(row[12]),
                                                 flagOf(row[13]),
                                                 flagOf(row[14])};
      ASSERT_EQ(entry.record.texts, expected) << file << " row " << k;
      // Exact equality with what stof reads, beyond the formatted text compared above: a value
      // changed on its way through the library fails here even if it would print the same.
      ASSERT_EQ(entry.recordLatitude, std::stof(row[3])) << file << " row " << k;
      ASSERT_EQ(entry.recordLongitude, std::stof(row[4])) << file << " row " << k;
    }
  }
  const libexport::DetailFile details = libexport::openDetailFile(tp.platform.disk, indexes.vorIndex);
  const std::vector<std::vector<std::string>> rows = csvRows(data / "vors.csv");
  ASSERT_EQ(indexes.vorIndex.count(), static_cast<int>(rows.size()));
  for (int k = 1; k <= indexes.vorIndex.count(); ++k) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(k - 1)];
    std::string city = row[1];
    // VOR cities read back filled to ten characters: DENVER gets four blanks.
    city.resize(10, ' ');
    const std::vector<std::string> expected = {row[0],
                                               city,
                                               row[2],
                                               libexport::formatCoordinate(std::stof(row[3])),
                                               libexport::formatCoordinate(std::stof(row[4])),
                                               shortDecimal(row[5]),
                                               row[6],
                                               row[7] == "Y" ? "YES" : "NO",
                                               row[8]};
    ASSERT_EQ(libexport::readExportRecord(indexes.vorIndex, details, k).record.texts, expected)
        << "VOR " << k;
  }
}

// Each case expects one exact refusal text, so a change of wording, of a limit or of the line
// count shows here.
TEST_F(AvlibTest, RowsThatDoNotFitAreRefusedWithTheirLines) {
  const struct {
    std::string airportRow;
    std::string refusal;
  } cases[] = {
      {"A NAME TOO LONG,DENVER,CO,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the name A NAME TOO LONG has 15 characters; the library holds 12"},
      {"DIA,COLORADO SPRINGS,CO,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the city COLORADO SPRINGS has 16 characters; the library holds 10"},
      {"DIA,DENVER,COL,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the state COL has 3 characters; the library holds 2"},
      {"DIA,DENVER, CO,39,104,5431,-8,,,,0,1,1,1,1,X,",
       "airports.csv:3: 17 fields instead of 16 (a comma in a text?)"},
      {"DIA,DENVER,CO,39,104,5431,-8,,,,0,1,1,1,1", "airports.csv:3: 15 fields instead of 16"},
      {"\"D\"\"IA\",DENVER,CO,39,104,5431,-8,,,,0,1,1,1,1,X", "airports.csv:3: a double quote in a field"},
      {"\"DIA, X\",DENVER,CO,39,104,5431,-8,,,,0,1,1,1,1,X", "airports.csv:3: a comma in a field"},
      {"D\"IA,DENVER,CO,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: this is not CSV: a double quote inside a field that is not quoted, text after a "
       "closing "
       "quote, or a quote that is not closed"},
      {"DIA,DEN\tVER,CO,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: a control character (U+0009) in a field"},
      {"DIA,DENVER\xe2\x82\xac,CO,39,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the character U+20AC has no code page 437 byte"},
      {"DIA,DENVER\xff,CO,39,104,5431,-8,,,,0,1,1,1,1,X", "airports.csv:3: the line is not UTF-8 text"},
      {"DIA,DENVER,CO,39,104,5431,-8,118.32,,,0,1,1,1,1,X",
       "airports.csv:3: the atis frequency 118.32 would be exported as 118.325"},
      {"DIA,DENVER,CO,39,104,5431,-8,,99.5,,0,1,1,1,1,X",
       "airports.csv:3: the tower frequency 99.5 is out of range (100 to 427.675 MHz)"},
      {"DIA,DENVER,CO,39,104,5431,-8,,,111.5501,0,1,1,1,1,X",
       "airports.csv:3: the localizer frequency 111.5501 is not MHz with at most three decimals"},
      {"DIA,DENVER,CO,91,104,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the latitude 91 is not between -90 and 90"},
      {"DIA,DENVER,CO,39,1e2,5431,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the longitude 1e2 is not a number of degrees"},
      {"DIA,DENVER,CO,39,104,40000,-8,,,,0,1,1,1,1,X",
       "airports.csv:3: the elevation 40000 is not between -32768 and 32767"},
      {"DIA,DENVER,CO,39,104,5431,-151,,,,0,1,1,1,1,X",
       "airports.csv:3: the variation -151 is not between -150 and 105"},
      {"DIA,DENVER,CO,39,104,5431,-8,,,,12.5,1,1,1,1,X",
       "airports.csv:3: the runway 12.5 is not a whole number"},
      {"DIA,DENVER,CO,39,104,5431,-8,,,,0,1,3,1,1,X", "airports.csv:3: the ils flag 3 is not 0, 1 or 2"},
  };
  for (const auto& c : cases) {
    writeSources(std::string(kDenver) + c.airportRow + "\n" + kDenver, "", kDen);
    const BuildOutcome outcome = buildLibraries(sources, tp.platform.disk);
    EXPECT_EQ(refusalsOf(outcome), std::vector<std::string>{c.refusal});
    EXPECT_TRUE(outcome.oldFilesKept);
  }
  // None of the refused builds may have left a library file, not even for the sources that were in
  // order.
  EXPECT_FALSE(tp.exists("avwn.dat"));

  writeSources(kDenver, "",
               "DENV,DENVER,CO,39,104,117.90,-11,Y,5433,X\n\nDEN,DENVER,CO,39,104,117.90,-11,X,5433,X\n");
  EXPECT_EQ(refusalsOf(buildLibraries(sources, tp.platform.disk)),
            (std::vector<std::string>{"vors.csv:2: the ident DENV has 4 characters; the library holds 3",
                                      "vors.csv:4: the dme X is not Y or N"}));
  tp.writeFile("csv/users.csv", "name,city\n");
  // vors.csv still holds the two bad rows from above, so only the first refusal is compared.
  EXPECT_EQ(refusalsOf(buildLibraries(sources, tp.platform.disk)).front(),
            "users.csv:1: the header has no column state");
  fs::remove(tp.dir() / "csv/users.csv");
  // Only the first 26 characters are compared, up to the colon; the reason after it is left open.
  EXPECT_EQ(refusalsOf(buildLibraries(sources, tp.platform.disk)).front().substr(0, 26),
            "users.csv: cannot be read:");
  EXPECT_FALSE(tp.exists("avwn.dat"));
}

TEST_F(AvlibTest, MoreRowsThanALibraryHoldsAreRefusedWithAHint) {
  std::string airports;
  for (int row = 0; row < 3000; ++row) airports += kDenver;
  std::string vors;
  for (int row = 0; row < 1500; ++row) vors += kDen;
  writeSources(airports, "", vors);
  EXPECT_EQ(
      refusalsOf(buildLibraries(sources, tp.platform.disk)),
      (std::vector<std::string>{"airports.csv:3001: 3000 airports are more than the library holds (2999); "
                                "narrow the input, for example the states you fly in",
                                "vors.csv:1501: 1500 VORs are more than the library holds (1499); narrow "
                                "the input, for example some states, or VORTACs only"}));
  // Takes one row off the front: 2999 airports, exactly the limit, must build.
  airports.erase(0, std::string(kDenver).size());
  writeSources(airports, "", kDen);
  ASSERT_TRUE(buildLibraries(sources, tp.platform.disk).ok());
  EXPECT_EQ(load().airportIndex.count(), 2999);
}

TEST_F(AvlibTest, AFailedBuildLeavesTheOldFiles) {
  writeSources(kDenver, kDenver, kDen);
  // Written before the first build, so that the build finds an avst.dat whose content differs from
  // the "1" it would write itself.
  tp.writeFile("avst.dat", "3\r\n");
  const BuildOutcome first = buildLibraries(sources, tp.platform.disk);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.written.back(), "avst.dat is there already and was kept");
  EXPECT_EQ(tp.readFile("avst.dat"), "3\r\n");
  const std::map<std::string, std::string> before = filesIn(tp.dir());
  EXPECT_EQ(before.size(), 12U);  // the nine library files and the three suite files

  // A full disk at the intent or at any file: the files already replaced
  // are put back.
  writeSources(std::string(kDenver) + kDenver, "", kDen);
  // Each round must end in a refusal, so a build has to reach at least ten replaces; with fewer,
  // the last round would succeed and fail the count below. The rounds do not disturb each other,
  // since each must leave the directory as it was.
  for (int failing = 0; failing < 10; ++failing) {
    FullDisk full(tp.dir(), failing);
    const BuildOutcome outcome = buildLibraries(sources, full);
    ASSERT_EQ(outcome.refusals.size(), 1U) << failing;
    // The first 30 characters are the fixed part; what follows depends on which replace failed.
    EXPECT_EQ(refusalText(outcome.refusals[0]).substr(0, 30), "the files cannot be replaced: ");
    EXPECT_NE(refusalText(outcome.refusals[0]).find("No space left on device"), std::string::npos);
    EXPECT_TRUE(outcome.oldFilesKept);
    EXPECT_EQ(filesIn(tp.dir()), before) << "failing replace " << failing;
  }
  // An immutable detail file: the name files were new and the cities old.
  suite::testing::CrashingDisk immutable(tp.disk);
  immutable.refuseWritesOf("avwrnd.dat");
  const BuildOutcome refused = buildLibraries(sources, immutable);
  ASSERT_EQ(refusalsOf(refused),
            std::vector<std::string>{"the files cannot be replaced: avwrnd.dat could not "
                                     "be saved: Operation not permitted"});
  EXPECT_TRUE(refused.oldFilesKept);
  EXPECT_EQ(filesIn(tp.dir()), before);
  // A damaged intent of an earlier build is kept and stops the build.
  tp.writeFile("avlibint.dat", "AVLIB INTENT 1\nchanges 1\n");
  EXPECT_EQ(
      refusalsOf(buildLibraries(sources, tp.platform.disk)),
      std::vector<std::string>{"an earlier build cannot be finished: avlibint.dat is damaged: it is not a "
                               "whole intent; it is kept: remove it to build anew"});
  // The damaged intent must survive the refused build unaltered, so it is part of the expected
  // directory.
  std::map<std::string, std::string> withIntent = before;
  withIntent["avlibint.dat"] = "AVLIB INTENT 1\nchanges 1\n";
  EXPECT_EQ(filesIn(tp.dir()), withIntent);
  // Left in place, it would stop the builds below as well.
  fs::remove(tp.dir() / "avlibint.dat");

  writeSources("DIA,DENVER,CO,39,104,5431,-8,,,,x,1,1,1,1,X\n", "", kDen);
  EXPECT_FALSE(buildLibraries(sources, tp.platform.disk).ok());
  EXPECT_EQ(filesIn(tp.dir()), before);

  writeSources(std::string(kDenver) + kDenver, "", kDen);
  // A leftover temporary must neither hinder the next build nor outlive it.
  tp.writeFile("avwn.new", "left by a build that was stopped");
  ASSERT_TRUE(buildLibraries(sources, tp.platform.disk).ok());
  EXPECT_EQ(load().airportIndex.count(), 2);
  EXPECT_EQ(load().userIndex.count(), 0);
  EXPECT_FALSE(tp.exists("avwn.new"));
  // Still twelve files: the build replaced the old ones and left no intent or temporary behind.
  EXPECT_EQ(filesIn(tp.dir()).size(), 12U);
}

// A kill or a power cut at any write of a build: the next start of avlib or
// avlx finds the old libraries or the new ones, whole, and no temporary.
TEST_F(AvlibTest, ABuildStoppedAtAnyWriteIsFinishedOrUndoneByTheNextStart) {
  using suite::testing::CrashingDisk;
  writeSources(kDenver, kDenver, kDen);
  ASSERT_TRUE(buildLibraries(sources, tp.platform.disk).ok());
  const std::map<std::string, std::string> before = filesIn(tp.dir());
  writeSources(std::string(kDenver) + kDenver, "", kDen);
  // Runs one build from the same start each time and returns whether it was stopped and how many
  // writes the disk counted.
  const auto stoppedBuild = [&](int write, CrashingDisk::Moment moment) {
    // Clears what the last run left, temporaries and intent included, before the old files are
    // written back. The loop runs over a snapshot, so removing files is no trouble, and the csv
    // directory stays because filesIn skips it.
    for (const auto& [name, bytes] : filesIn(tp.dir())) fs::remove(tp.dir() / name);
    for (const auto& [name, bytes] : before) tp.writeFile(name, bytes);
    CrashingDisk crashing(tp.disk);
    crashing.crashAt(write, moment);
    try {
      buildLibraries(sources, crashing);
    } catch (const suite::testing::SimulatedCrash&) {
      return std::pair{true, crashing.writes()};
    }
    return std::pair{false, crashing.writes()};
  };
  // No write has the number -1, so this build runs to its end and tells how many writes there are
  // to stop at.
  const auto [crashed, writes] = stoppedBuild(-1, CrashingDisk::Moment::before);
  ASSERT_FALSE(crashed);
  const std::map<std::string, std::string> after = filesIn(tp.dir());
  // If both states were equal, the comparisons below could not tell a finished build from an
  // undone one.
  ASSERT_NE(after, before);
  int sawBefore = 0;
  int sawAfter = 0;
  // A stop after one write is a stop before the next: only the last write is
  // also stopped after.
  for (int write = 0; write < writes; ++write) {
    for (const CrashingDisk::Moment moment :
         {CrashingDisk::Moment::before, CrashingDisk::Moment::during, CrashingDisk::Moment::after}) {
      // With three writes this gives seven stops: before and during each of them, and after the
      // third.
      if (moment == CrashingDisk::Moment::after && write + 1 < writes) continue;
      EXPECT_TRUE(stoppedBuild(write, moment).first);
      // Plays the next start: it works on the plain disk, without the crashing one, and with only
      // the files the stop left behind.
      EXPECT_TRUE(suite::finishPendingCommit(tp.platform.disk, libexport::libraryCommitFiles()).ok());
      const std::map<std::string, std::string> next = filesIn(tp.dir());
      // Whole directories are compared, so a mix of old and new libraries fails, and so does a
      // leftover temporary or intent.
      EXPECT_TRUE(next == before || next == after)
          << "stopped at write " << write << " moment " << static_cast<int>(moment);
      sawBefore += next == before;
      sawAfter += next == after;
    }
  }
  // Both outcomes must occur; otherwise a commit that undid every stopped build, or finished every
  // one, would pass.
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

}  // namespace
}  // namespace avlib
