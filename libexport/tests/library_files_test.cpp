/*
 * Checks the library files from raw bytes up to finished export lines. The first tests feed byte
 * strings to the readers of names, positions and details; the IndexLoad tests then load whole
 * libraries from a temporary directory, and the last ones turn records into lines and back. Names,
 * positions and details are tied together by entry number, which starts at 1, so the count of
 * names decides how much of the other two files must be present and sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "libexport/model/byte_fields.h"
#include "libexport/model/export_record.h"
#include "libexport/model/failure_sites.h"
#include "libexport/model/library_indexes.h"
#include "libexport/model/name_file.h"
#include "libexport/model/position_file.h"
#include "libexport/tests/sample_libraries.h"
#include "suite/base/exits.h"

namespace libexport {
namespace {

const LibraryLayout& airports() { return layoutOf(LibraryKind::airportLibrary); }
const LibraryLayout& vors() { return layoutOf(LibraryKind::vorLibrary); }

// Reduces a reader's result to a number, with 0 for success, so that good and bad input can share
// one table of cases.
template <typename Value>
int problemCode(const std::variant<Value, FileProblem>& result) {
  const FileProblem* problem = std::get_if<FileProblem>(&result);
  return problem == nullptr ? 0 : problem->code;
}

// Runs body and returns the program-wide failure it raises.
template <typename Body>
suite::ProgramFailure failureOf(Body body) {
  try {
    body();
  } catch (const suite::ProgramFailure& failure) {
    return failure;
  }
  // The test is marked as failed but goes on, so the caller gets an empty failure to compare.
  ADD_FAILURE() << "no failure was raised";
  return {};
}

// A name has a fixed width, 12 bytes for airports and 3 for VORs, and the count is the file size
// divided by it. The 8 bytes of ABQDENCO make two VOR names, and the odd CO is dropped. One name
// above the capacity, 2999 airports or 1499 VORs, is refused rather than cut off.
TEST(NameFiles, CountIsWholeRecordsUpToTheCapacity) {
  EXPECT_EQ(std::get<std::vector<std::string>>(namesFromBytes("", airports())).size(), 0U);
  const auto partial = std::get<std::vector<std::string>>(namesFromBytes("ABQDENCO", vors()));
  EXPECT_EQ(partial, (std::vector<std::string>{"ABQ", "DEN"}));
  const std::string full(static_cast<std::size_t>(12 * 2999), 'X');
  EXPECT_EQ(std::get<std::vector<std::string>>(namesFromBytes(full, airports())).size(), 2999U);
  EXPECT_EQ(problemCode(namesFromBytes(full + std::string(12, 'Y'), airports())),
            suite::failure::kSubscriptOutOfRange);
  EXPECT_EQ(problemCode(namesFromBytes(std::string(3 * 1500, 'V'), vors())),
            suite::failure::kSubscriptOutOfRange);
  // On writing, short names are filled with blanks and long ones cut to the width.
  EXPECT_EQ(nameFileBytes({"DENVER", "A NAME LONGER THAN 12"}, airports()), "DENVER      A NAME LONGE");
}

TEST(PositionFiles, AFullImageReadsBack) {
  PositionTable table = emptyPositionTable(vors());
  table.latitude[1] = 39.75F;
  table.longitude[1] = 104.87F;
  table.latitude[1500] = -1.5F;
  table.longitude[1500] = 2.25F;
  const std::string bytes = positionFileBytes(table, vors());
  // Seven header bytes come before the data. The data is 1501 latitudes and then 1501 longitudes
  // of 4 bytes, rows 0 to 1500, which makes 12008. The length word at offset 5 counts the data
  // without the header.
  ASSERT_EQ(bytes.size(), 7U + 12008U);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFD);
  EXPECT_EQ(unsignedWordAt(bytes, 5), 12008);
  EXPECT_EQ(singleAt(bytes, 7 + 4), 39.75F);
  // The longitudes start after the whole latitude column, so row 1 is 4 bytes into the second
  // column.
  EXPECT_EQ(singleAt(bytes, 7 + 4 * 1501 + 4), 104.87F);
  const PositionTable back = std::get<PositionTable>(positionsFromBytes(bytes, vors(), 1));
  EXPECT_EQ(back.latitude, table.latitude);
  EXPECT_EQ(back.longitude, table.longitude);
}

// The last argument of positionsFromBytes is the number of names. With 2 names, the data must
// reach the longitude of row 2, and rows 1 and 2 must hold finite numbers.
TEST(PositionFiles, DamagedImagesAreRefused) {
  PositionTable table = emptyPositionTable(vors());
  table.latitude[2] = 40.0F;
  const std::string good = positionFileBytes(table, vors());
  // Changes only the length word; the cases cut or extend the bytes themselves, so the stated
  // length and the real one can be varied separately.
  const auto withLength = [&](std::uint16_t length) {
    std::string bytes = good;
    putWord(bytes, 5, length);
    return bytes;
  };
  std::string badMark = good;
  badMark[0] = 'X';
  std::string notANumber = good;
  // Row 2 of the longitude column, the last row that counts with two names.
  putSingle(notANumber, 7 + 4 * 1501 + 8, std::numeric_limits<float>::quiet_NaN());
  std::string infinite = good;
  putSingle(infinite, 7 + 8, std::numeric_limits<float>::infinity());
  // Just reaches the longitude of row 2: 1501 latitudes and 3 longitudes.
  const std::uint16_t shortest = 4 * (1501 + 3);
  const struct {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"a header alone", good.substr(0, 7), suite::failure::kInputPastEnd},
      {"shorter than its header", good.substr(0, 6), suite::failure::kInputPastEnd},
      {"a wrong mark", badMark, suite::failure::kInputPastEnd},
      {"a length beyond the bytes", good.substr(0, good.size() - 1), suite::failure::kInputPastEnd},
      {"a length short of the last named row", withLength(shortest - 1).substr(0, 7 + shortest - 1),
       suite::failure::kInputPastEnd},
      {"a length that just reaches it", withLength(shortest).substr(0, 7 + shortest), 0},
      {"a length beyond the table", withLength(12012) + "1234", suite::failure::kSubscriptOutOfRange},
      {"a longitude that is no number", notANumber, suite::failure::kInputPastEnd},
      {"an infinite latitude", infinite, suite::failure::kInputPastEnd},
  };
  for (const auto& c : cases)
    EXPECT_EQ(problemCode(positionsFromBytes(c.bytes, vors(), 2)), c.code) << c.what;
  // Rows after the named ones are not looked at.
  EXPECT_EQ(problemCode(positionsFromBytes(withLength(shortest).substr(0, 7 + shortest), vors(), 3)),
            suite::failure::kInputPastEnd);
  std::string junkAfterNamed = good;
  // The latitude of row 5, beyond the two named rows.
  putSingle(junkAfterNamed, 7 + 4 * 5, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(problemCode(positionsFromBytes(junkAfterNamed, vors(), 2)), 0);
}

TEST(DetailFiles, RecordsReadBackAndAShortFileIsDamaged) {
  AirportRecord airport{"DENVER", "CO", 5333, 138, 1256, 1195, 1155, 11500, 40};
  const std::string bytes = airportRecordBytes(airport);
  // Fields fill the first 24 bytes: 10 for the city, 2 for the state and 12 for the numbers. The
  // other 89 are written as zeros to reach the fixed record size.
  ASSERT_EQ(bytes.size(), 113U);
  EXPECT_EQ(bytes.substr(0, 12), "DENVER    CO");
  EXPECT_EQ(bytes.substr(24), std::string(89, '\0'));
  const AirportRecord back = airportRecordFrom(bytes);
  // The city comes back at its full width of 10; the reader leaves the filling blanks in place.
  EXPECT_EQ(back.city, "DENVER    ");
  EXPECT_EQ(back.elevation, 5333);
  EXPECT_EQ(back.variationByte, 138);
  EXPECT_EQ(back.atisFrequency, 1256);
  EXPECT_EQ(back.towerFrequency, 1195);
  EXPECT_EQ(back.localizerFrequency, 1155);
  EXPECT_EQ(back.runway, 11500);
  EXPECT_EQ(back.facilityByte, 40);

  const VorRecord vor{"DENVER", "CO", 1179, 142, 'Y', -12};
  const VorRecord vorBack = vorRecordFrom(vorRecordBytes(vor));
  EXPECT_EQ(vorRecordBytes(vor).size(), 18U);
  EXPECT_EQ(vorBack.frequency, 1179);
  EXPECT_EQ(vorBack.dme, 'Y');
  EXPECT_EQ(vorBack.elevation, -12);

  const LibraryLayout& layout = airports();
  // Two names need two whole records, so a second record one byte short is refused. Without names
  // an empty file is fine.
  EXPECT_EQ(problemCode(DetailFile::fromBytes(bytes + bytes, layout, 2)), 0);
  EXPECT_EQ(problemCode(DetailFile::fromBytes(bytes + bytes.substr(0, 112), layout, 2)),
            suite::failure::kInputPastEnd);
  EXPECT_EQ(problemCode(DetailFile::fromBytes("", layout, 0)), 0);
}

// Starts from a directory of empty libraries, so that a test writes only the files it is about.
// load() reads them afresh and can be called again after a change on disk.
class IndexLoad : public ::testing::Test {
 protected:
  IndexLoad() { writeEmptyLibraries(tp); }
  LibraryIndexes load() { return loadLibraryIndexes(tp.platform.disk, tp.platform.finder); }
  suite::testing::TestPlatform tp;
};

TEST_F(IndexLoad, TheLibrariesLoadAndEachUserFileIsOptional) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(2999));
  writeLibrary(tp, LibraryKind::userLibrary, numberedAirports(3));
  LibraryIndexes indexes = load();
  EXPECT_EQ(indexes.airportIndex.count(), 2999);
  EXPECT_EQ(indexes.userIndex.count(), 3);
  EXPECT_EQ(indexes.vorIndex.count(), 0);
  EXPECT_FALSE(indexes.userLibraryMissing);
  // Entry 2999 sits in row 2999, which shows that rows follow the entry numbers from 1 and that
  // the last allowed row is filled.
  EXPECT_FLOAT_EQ(indexes.airportIndex.positions.latitude[2999], 39.0F + 0.001F * 2999.0F);
  EXPECT_EQ(&indexes.of(LibraryKind::userLibrary), &indexes.userIndex);

  for (const char* file : {"avun.dat", "avul.dat", "avurnd.dat"}) {
    // Puts back the file removed in the previous pass, so that exactly one of the three is absent.
    // Losing any one of them makes the whole user library count as missing, while the airports
    // still load.
    writeLibrary(tp, LibraryKind::userLibrary, numberedAirports(3));
    std::filesystem::remove(tp.dir() / file);
    indexes = load();
    EXPECT_TRUE(indexes.userLibraryMissing) << file;
    EXPECT_EQ(indexes.airportIndex.count(), 2999) << file;
  }
}

// The location is a base for the kind of failure plus a number for the library, 1 for airports and
// 3 for VORs. Each part mends the damage of the one before, since load() raises a single failure
// and an older fault could hide the new one.
TEST_F(IndexLoad, FailuresNameTheFileAndTheirPlace) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(3000));
  suite::ProgramFailure failure = failureOf([&] { load(); });
  EXPECT_EQ(failure.code, suite::failure::kSubscriptOutOfRange);
  EXPECT_EQ(failure.location, site::kNamesCapacity + 1);
  EXPECT_EQ(failure.detail, "AVWN.DAT holds 3000 names; the library holds at most 2999");

  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(3));
  // Four bytes are less than the header. The VOR library has no names here, yet its position file
  // must still be well formed.
  tp.writeFile("avvl.dat", "junk");
  failure = failureOf([&] { load(); });
  EXPECT_EQ(failure.code, suite::failure::kInputPastEnd);
  EXPECT_EQ(failure.location, site::kPositionsDamaged + 3);
  EXPECT_EQ(failure.detail, "AVVL.DAT is damaged: it is too short for a position table");

  writeLibrary(tp, LibraryKind::vorLibrary, {});
  std::filesystem::remove(tp.dir() / "avwn.dat");
  // A directory under the file's name exists but cannot be read as a file, which sets it apart
  // from a file that is simply absent. Only the text up to the colon is compared.
  std::filesystem::create_directory(tp.dir() / "avwn.dat");
  failure = failureOf([&] { load(); });
  EXPECT_EQ(failure.code, suite::failure::kFileNotFound);
  EXPECT_EQ(failure.location, site::kNamesRead + 1);
  EXPECT_EQ(failure.detail.substr(0, 24), "AVWN.DAT cannot be read:");

  // The directory has to go before a file of that name can be written.
  std::filesystem::remove(tp.dir() / "avwn.dat");
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(3));
  tp.writeFile("avwrnd.dat", std::string(113 * 2, '\0'));
  // Loading succeeds although the details are too short: their size is compared with the names
  // only when the detail file is opened.
  const LibraryIndexes indexes = load();
  failure = failureOf([&] { openDetailFile(tp.platform.disk, indexes.airportIndex); });
  EXPECT_EQ(failure.code, suite::failure::kInputPastEnd);
  EXPECT_EQ(failure.detail, "AVWRND.DAT is short: it holds 2 records for 3 names");
}

// The second entry covers the edge cases: an empty city, a state in small letters that stays so,
// missing frequencies that leave empty fields, and a runway of 0 that is still printed.
TEST(ExportRecords, TextsOfAirportsAndVors) {
  const std::vector<LibraryEntry> entries = {
      entryOf(SampleAirport{"DENVER", "DENVER", "CO", 39.7525F, 104.8732F, 5333, -12, 2560, 1950, 1155, 11500,
                            40}),
      entryOf(SampleAirport{"EMPTY", "", "co", 40.0F, 105.0F, -12, 0, kNoFrequency, kNoFrequency,
                            kNoFrequency, 0, 80})};
  LibraryIndex index{LibraryKind::airportLibrary, {}, emptyPositionTable(airports())};
  std::string details;
  for (const LibraryEntry& entry : entries) {
    index.names.push_back(blankFilled(entry.name, 12));
    // The name is added first, so the new size is the entry's own number and its row in the table.
    // The details must be joined in the same order, because a record is found by that number too.
    index.positions.latitude[index.names.size()] = entry.latitude;
    index.positions.longitude[index.names.size()] = entry.longitude;
    details += entry.detail;
  }
  const DetailFile detailFile = std::get<DetailFile>(DetailFile::fromBytes(details, airports(), 2));
  const ExportEntry denver = readExportRecord(index, detailFile, 1);
  // The texts begin with the name, but an exported airport line begins with city and state and
  // puts the name third.
  EXPECT_EQ(denver.record.texts,
            (std::vector<std::string>{"DENVER", "DENVER", "CO", "39.45.15", "104.52.39", "5333", "-12",
                                      "125.6", "119.5", "111.55", "11500", "YES", "YES", "YES", "YES"}));
  EXPECT_FLOAT_EQ(denver.recordLatitude, 39.7525F);
  EXPECT_EQ(denver.state, "CO");
  EXPECT_EQ(exportLine(denver.record),
            "DENVER,CO,DENVER,39.45.15,104.52.39,5333,-12,125.6,119.5,111.55,11500,YES,YES,YES,YES");
  EXPECT_EQ(exportLine(readExportRecord(index, detailFile, 2).record),
            ",co,EMPTY,40.00.00,105.00.00,-12,0,,,,0,NO,NO,NO,NO");

  // Only the kind changes: an airport's name loses its filling blanks, a user library's name keeps
  // all 12 characters.
  index.kind = LibraryKind::userLibrary;
  EXPECT_EQ(readExportRecord(index, detailFile, 1).record.text(airport_text::kAirportName), "DENVER      ");
}

TEST(ExportRecords, VorCityKeepsItsBlanks) {
  LibraryIndex index{LibraryKind::vorLibrary, {"DEN"}, emptyPositionTable(vors())};
  index.positions.latitude[1] = 39.8121F;
  index.positions.longitude[1] = 104.6606F;
  // The sample's own position is left at 0 because the exported one comes from the index: 39.8121
  // gives 39.48.73.
  const std::string detail = entryOf(SampleVor{"DEN", "DENVER", "CO", 0, 0, 1790, -8, 'N', 5433}).detail;
  const DetailFile details = std::get<DetailFile>(DetailFile::fromBytes(detail, vors(), 1));
  const ExportEntry vor = readExportRecord(index, details, 1);
  EXPECT_EQ(exportLine(vor.record), "DEN,DENVER    ,CO,39.48.73,104.39.64,117.9,-8,NO,5433");
}

// The line stops after 9 of the 15 airport fields. Those left out read as empty texts, so a record
// has its full number of texts however short the line is. Blanks before a field are skipped, but
// those after it stay, as the VOR city shows.
TEST(ExportLines, ReadBackWithBlanksSkippedAndMissingFieldsEmpty) {
  const ExportRecord airport =
      readExportLine(LibraryKind::airportLibrary, "DENVER,CO,  STAPLETON,39.46.44,104.52.39,5333,-12,,119.5");
  EXPECT_EQ(airport.text(airport_text::kCity), "DENVER");
  EXPECT_EQ(airport.text(airport_text::kAirportName), "STAPLETON");
  EXPECT_EQ(airport.text(airport_text::kAtisFrequency), "");
  EXPECT_EQ(airport.text(airport_text::kTowerFrequency), "119.5");
  EXPECT_EQ(airport.text(airport_text::kPaved), "");
  ASSERT_EQ(airport.texts.size(), 15U);

  const ExportRecord vor = readExportLine(LibraryKind::vorLibrary, "DEN,DENVER    ,CO,1,2,117.9,-8,NO,5433");
  EXPECT_EQ(vor.text(vor_text::kCity), "DENVER    ");
  EXPECT_EQ(vor.text(vor_text::kElevation), "5433");
  EXPECT_EQ(readExportLine(LibraryKind::vorLibrary, "").texts, std::vector<std::string>(9));

  ExportRecord broken = vor;
  // Carriage return and line feed each become one blank on export, so a text cannot split its
  // record over two lines.
  broken.texts[1] = "TWO\r\nLINES";
  EXPECT_EQ(exportLine(broken), "DEN,TWO  LINES,CO,1,2,117.9,-8,NO,5433");
  const std::string line = exportLine(vor);
  // Nine fields take eight commas, with none after the last.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 8);
}

}  // namespace
}  // namespace libexport
