#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "libexport/model/export_record.h"
#include "libexport/model/export_texts.h"
#include "libexport/model/library_indexes.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/test_platform.h"
#include "testing/doubles/tools_on_path.h"
#include "tools/avlib/library_builder.h"
#include "tools/avlib/library_dump.h"

namespace avlib {
namespace {

namespace fs = std::filesystem;
using libexport::LibraryKind;

const fs::path kFixtures = fs::path(SUITE_SOURCE_DIR) / "tools/tests/ourairports";

// Binary mode keeps line ends and other bytes as they are, which the comparisons of whole files
// rely on.
std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keyed by file name, so two directories compare equal whatever order they are listed in, and an
// extra or absent file shows as a difference. Subdirectories are passed over.
std::map<std::string, std::string> filesIn(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = fileBytes(entry.path());
  return files;
}

std::vector<std::string> refusalsOf(const std::vector<Refusal>& refusals) {
  std::vector<std::string> texts;
  for (const Refusal& refusal : refusals) texts.push_back(refusalText(refusal));
  return texts;
}
std::vector<std::string> refusalsOf(const BuildOutcome& outcome) { return refusalsOf(outcome.refusals); }

// The texts of every entry of the three libraries in a directory, as the
// export reads them.
std::vector<std::vector<std::string>> exportTexts(const fs::path& directory) {
  suite::host::PosixDisk disk(directory, {});
  suite::FileFinder finder(disk);
  const libexport::LibraryIndexes indexes = libexport::loadLibraryIndexes(disk, finder);
  std::vector<std::vector<std::string>> texts;
  for (LibraryKind kind : {LibraryKind::airportLibrary, LibraryKind::userLibrary, LibraryKind::vorLibrary}) {
    // The user library may be absent, as after a build without user airports; its entries are then
    // simply not in the list.
    if (kind == LibraryKind::userLibrary && indexes.userLibraryMissing) continue;
    const libexport::LibraryIndex& index = indexes.of(kind);
    const libexport::DetailFile details = libexport::openDetailFile(disk, index);
    // Records are numbered from 1, so the last one is count() itself.
    for (int k = 1; k <= index.count(); ++k)
      texts.push_back(libexport::readExportRecord(index, details, k).record.texts);
  }
  return texts;
}

// A tool the test needs: skipped without it, failed when CI is set.
#define REQUIRE_TOOL(name)                                                               \
  if (!suite::testing::toolOnPath(name)) {                                               \
    if (std::getenv("CI")) FAIL() << name << " is not installed (scripts/install-deps)"; \
    GTEST_SKIP() << name << " is not installed";                                         \
  }

// Runs the builder and the dump on directories below the test's own one. Each test gets a new
// object of this class, so directories of the same name in two tests are not shared through it.
class PublishedTest : public ::testing::Test {
 protected:
  fs::path make(const std::string& name) {
    fs::create_directories(tp.dir() / name);
    return tp.dir() / name;
  }
  // An empty users path means no user airports: the builder then gets a null disk. Otherwise the
  // path is split into its directory, which becomes the disk, and its file name. The disks live
  // only for the call.
  BuildOutcome build(const fs::path& sources, const fs::path& target, const Selection& selection = {},
                     const fs::path& users = {}) {
    suite::host::PosixDisk sourceDisk(sources, {});
    suite::host::PosixDisk targetDisk(target, {});
    suite::host::PosixDisk userDisk(users.empty() ? sources : users.parent_path(), {});
    return buildFromPublished(sourceDisk, users.empty() ? nullptr : &userDisk, users.filename().string(),
                              targetDisk, selection);
  }
  BuildOutcome dump(const fs::path& libraries, const fs::path& target) {
    suite::host::PosixDisk libraryDisk(libraries, {});
    suite::host::PosixDisk targetDisk(target, {});
    return dumpLibraries(libraryDisk, targetDisk);
  }
  // The fixture files with one of them replaced.
  fs::path fixturesWith(const std::string& file, const std::string& bytes) {
    // Each call uses the same directory again. Copying with overwrite_existing puts back the file
    // an earlier call replaced, so only one file differs from the fixtures at a time.
    const fs::path directory = make("changed");
    for (const fs::directory_entry& entry : fs::directory_iterator(kFixtures))
      fs::copy_file(entry.path(), directory / entry.path().filename(), fs::copy_options::overwrite_existing);
    // Must follow the copying, which would otherwise overwrite the changed file. The stream is a
    // temporary and is closed at the end of this statement, so the bytes are written before the
    // caller reads them.
    std::ofstream(directory / file, std::ios::binary) << bytes;
    return directory;
  }

  suite::testing::TestPlatform tp;
};

// Used for latitudes and longitudes alike, so the expected texts have the same rounding and form
// as those of the export.
std::string lat(float degrees) { return libexport::formatCoordinate(degrees); }

TEST_F(PublishedTest, PublishedRowsBecomeTheseLibraryRecords) {
  const fs::path out = make("lib");
  const BuildOutcome outcome = build(kFixtures, out);
  ASSERT_TRUE(outcome.ok()) << refusalsOf(outcome).front();
  EXPECT_EQ(outcome.written,
            (std::vector<std::string>{
                "10 airports from airports.csv",  // the heliport is not of the types
                "5 VORs from navaids.csv (1 with idents longer than 3 passed over)",
                "3 places lie more than 200 nm from any VOR with a variation: their variation is 0",
                "1 warning (above): values of selected rows that could not be used were left out",
                "the user airports were left as they were (no --user-airports)",
            }));
  // The published files mark an unknown VOR frequency -1: no frequency.
  EXPECT_EQ(
      refusalsOf(outcome.warnings),
      (std::vector<std::string>{"navaids.csv:8: the frequency_khz -1 is not between 0 and 10000000; the VOR "
                                "has no frequency"}));
  const std::vector<std::vector<std::string>> expected = {
      // a long name shortened; the tower before the CTAF; the longest runway; the first of two ATIS
      {"DENVER INTL", "DENVER", "CO", lat(39.861698F), lat(104.672997F), "5434", "-8", "125.6", "133.3", "",
       "16000", "UKN", "UKN", "YES", "YES"},
      // a quoted name with a comma; AWOS for ATIS; a closed runway passed over; runways by
      // airport_ref under the ident the newer runways file gives (KCFO)
      {"FRONT RANGE", "WATKINS", "CO", lat(39.7853F), lat(104.543F), "5512", "-8", "118.025", "120.2", "",
       "8000", "UKN", "UKN", "YES", "YES"},
      // the first of two CTAF; a helipad is no runway; a last word cut; not the runway of
      // another airport that once had its ident
      {"KELLY AIR PA", "ELBERT", "CO", lat(39.2247F), lat(104.64F), "6200", "-8", "", "122.9", "", "2100",
       "UKN", "UKN", "NO", "NO"},
      // no runway; doubled quotes dropped
      {"LONELY WINDS", "KARVAL", "CO", lat(38.5F), lat(103.25F), "4500", "-8", "", "", "", "0", "UKN", "UKN",
       "UKN", "UKN"},
      // a region outside the US; a tower row without airport_ref, joined by ident
      {"VANCOUVER", "VANCOUVER", "BC", lat(49.193901F), lat(123.183998F), "14", "-16", "124.6", "118.7", "",
       "11500", "UKN", "UKN", "YES", "YES"},
      // a letter code page 437 has stays (Ü); an east longitude; an 8.33 kHz channel the
      // library cannot show passed over
      {"Z\x9ARICH", "Z\x9ARICH", "ZH", lat(47.458056F), lat(-8.548056F), "1417", "-3", "128.525", "118.1", "",
       "12139", "UKN", "UKN", "YES", "YES"},
      // the en dash transliterated; D-ATIS for ATIS
      {"SEATTLE-TACO", "SEATTLE", "WA", lat(47.449001F), lat(122.308998F), "433", "-16", "118", "119.9", "",
       "11901", "UKN", "UKN", "YES", "YES"},
      // the 25 kHz channel written short (132.32) is 132.325; the only tower row, 8.33 kHz
      // 118.020, is left out, not stored as 118.025; the first of two runways of one length;
      // a helipad whose end is just H is no runway
      {"CONCORD MUNI", "CONCORD", "NH", lat(43.20270157F), lat(71.50229645F), "342", "0", "132.325", "", "",
       "6005", "UKN", "UKN", "YES", "YES"},
      // letters code page 437 lacks transliterated (Ł L, ó Ó O, ź Ź Z)
      {"LODZ WLADYSL", "LODZ", "10", lat(51.721900939941F), lat(-19.398099899292F), "604", "0", "", "", "",
       "0", "UKN", "UKN", "UKN", "UKN"},
      // a nameless row: its ident in capitals
      {"CO98", "KARVAL", "CO", lat(38.6F), lat(103.3F), "4600", "-8", "", "", "", "0", "UKN", "UKN", "UKN",
       "UKN"},
      // a VORTAC by its associated airport
      {"DEN", "DENVER    ", "CO", lat(39.812F), lat(104.661F), "117.9", "-8", "YES", "5433"},
      // a VOR-DME: the slaved variation without a magnetic one, the state of the nearest airport
      {"BJC", "JEFFCO    ", "CO", lat(39.9F), lat(105.1F), "115.4", "-11", "YES", "5700"},
      // a VOR without DME, its name cut at the comma
      {"HGO", "HUGO      ", "CO", lat(38.8F), lat(103.6F), "112.1", "-8", "NO", "5200"},
      {"ZUE", "ZURICH EAS", "ZH", lat(47.592F), lat(-8.817F), "110.05", "-3", "YES", "1730"},
      // frequency_khz -1: no frequency; no airport or VOR near it
      {"MQD", "MOUNT MCQU", "  ", lat(-33.108299255371F), lat(-151.13900756836F), "", "0", "NO", "0"},
  };
  EXPECT_EQ(exportTexts(out), expected);
  EXPECT_FALSE(tp.exists("lib/avun.dat"));
  // A byte order mark, as spreadsheet programs write one, is passed over.
  const fs::path marked =
      fixturesWith("airports.csv", "\xEF\xBB\xBF" + fileBytes(kFixtures / "airports.csv"));
  const BuildOutcome withMark = build(marked, make("marked"));
  ASSERT_TRUE(withMark.ok()) << refusalsOf(withMark).front();
  EXPECT_EQ(filesIn(tp.dir() / "marked"), filesIn(out));

  // A row outside the selection is never read: the VOR of frequency -1 in
  // Australia gives no warning to a build of Colorado.
  const struct {
    Selection selection;
    std::size_t airports;
    std::size_t vors;
    std::size_t warnings;
  } selections[] = {
      {{{"US-CO"}, "", {"large_airport", "medium_airport", "small_airport"}}, 5, 3, 0},
      {{{"US-CO", "US-WY"}, "", {"large_airport", "medium_airport", "small_airport"}}, 5, 3, 0},
      {{{}, "CH", {"large_airport", "medium_airport", "small_airport"}}, 1, 1, 0},
      {{{}, "US", {"large_airport", "medium_airport"}}, 4, 3, 0},
      {{{}, "", {"large_airport"}}, 4, 5, 1},
      {{{"CA-BC", "CH-ZH"}, "", {"large_airport", "heliport"}}, 2, 1, 0},
      {{{}, "CA", {"seaplane_base"}}, 1, 0, 0},  // the curly apostrophe of a Canadian name
  };
  for (const auto& s : selections) {
    const fs::path selected = make("selected");
    const BuildOutcome chosen = build(kFixtures, selected, s.selection, kFixtures / "airports.csv");
    ASSERT_TRUE(chosen.ok()) << refusalsOf(chosen).front();
    EXPECT_EQ(chosen.written[0], std::to_string(s.airports) + " airports from airports.csv");
    EXPECT_EQ(chosen.written[1], "12 user airports from airports.csv");  // every row of the user file
    EXPECT_EQ(chosen.written[2].substr(0, 23), std::to_string(s.vors) + " VORs from navaids.csv");
    EXPECT_EQ(chosen.warnings.size(), s.warnings) << chosen.written[0];
  }
  const std::vector<std::string> water = exportTexts(tp.dir() / "selected").front();
  EXPECT_EQ(std::vector<std::string>(water.begin(), water.begin() + 3),
            (std::vector<std::string>{"DOCTOR'S LAK", "DOCTOR'S L", "ON"}));
}

// Builds from the data directory of the source tree, dumps the libraries, builds again from the
// dump and expects the same bytes. After that, outside tools read the dumped tables and waypoint
// files, and their points are compared with the library indexes.
TEST_F(PublishedTest, TheDumpRebuildsTheSameLibrariesAndMapToolsReadIt) {
  const fs::path libraries = make("lib");
  suite::host::PosixDisk data(fs::path(SUITE_SOURCE_DIR) / "data", {});
  suite::host::PosixDisk libraryDisk(libraries, {});
  ASSERT_TRUE(buildLibraries(data, libraryDisk).ok());
  const fs::path dumped = make("dump");
  const BuildOutcome dumping = dump(libraries, dumped);
  ASSERT_TRUE(dumping.ok()) << refusalsOf(dumping).front();
  const fs::path rebuilt = make("rebuilt");
  // The user file has to be named here, or the rebuilt directory would lack the user library and
  // the comparison would fail.
  const BuildOutcome rebuilding = build(dumped, rebuilt, {}, dumped / "users.csv");
  ASSERT_TRUE(rebuilding.ok()) << refusalsOf(rebuilding).front();
  EXPECT_EQ(filesIn(rebuilt), filesIn(libraries));
  const std::vector<std::vector<std::string>> texts = exportTexts(libraries);
  // 1928 entries in all. The fixed sum also keeps the next comparison from passing on two empty
  // lists.
  EXPECT_EQ(texts.size(), 873U + 12U + 1043U);
  EXPECT_EQ(exportTexts(rebuilt), texts);

  // Asked for only now, so the round trip above is tested even where these tools are not
  // installed.
  REQUIRE_TOOL("ogr2ogr");
  REQUIRE_TOOL("xmllint");
  suite::host::PosixDisk disk(libraries, {});
  suite::FileFinder finder(disk);
  const libexport::LibraryIndexes indexes = libexport::loadLibraryIndexes(disk, finder);
  const struct {
    LibraryKind kind;
    const char* csv;
    const char* gpx;
  } files[] = {{LibraryKind::airportLibrary, "airports.csv", "airport-waypoints.gpx"},
               {LibraryKind::userLibrary, "users.csv", "user-waypoints.gpx"},
               {LibraryKind::vorLibrary, "navaids.csv", "vor-waypoints.gpx"}};
  // GeoJSON gives the longitude first, so the first group is the longitude and the second the
  // latitude.
  const std::regex point(R"("coordinates": \[ ([-0-9.e]+), ([-0-9.e]+) \])");
  for (const auto& f : files) {
    const libexport::LibraryIndex& index = indexes.of(f.kind);
    const fs::path geojson = tp.dir() / (std::string(f.csv) + ".geojson");
    // The single quotes keep a path with blanks in one piece for the shell.
    const std::string command =
        "ogr2ogr -f GeoJSON '" + geojson.string() + "' '" + (dumped / f.csv).string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string features = fileBytes(geojson);
    int k = 0;
    for (auto match = std::sregex_iterator(features.begin(), features.end(), point);
         match != std::sregex_iterator(); ++match) {
      ++k;
      // Stops the test at a surplus point, before the positions are read past the last entry.
      ASSERT_LE(k, index.count()) << f.csv;
      const auto row = static_cast<std::size_t>(k);
      // The sign is turned because the library counts west as positive and GeoJSON counts east:
      // 104.673 there is -104.673 here. Positions are indexed from 1, unlike the names further
      // down, which are indexed from 0.
      EXPECT_NEAR(std::stod((*match)[1]), -index.positions.longitude[row], 1e-5) << f.csv << " " << k;
      EXPECT_NEAR(std::stod((*match)[2]), index.positions.latitude[row], 1e-5) << f.csv << " " << k;
    }
    // Catches too few points, as the check in the loop catches too many.
    EXPECT_EQ(k, index.count()) << f.csv;

    const fs::path gpx = dumped / f.gpx;
    EXPECT_EQ(std::system(("xmllint --noout '" + gpx.string() + "' 2>&1").c_str()), 0) << f.gpx;
    const std::string waypoints = fileBytes(gpx);
    std::size_t at = 0;
    for (int entry = 1; entry <= index.count(); ++entry) {
      std::string name = index.names[static_cast<std::size_t>(entry - 1)];
      // Drops the blanks that pad a name. For a name of blanks only, npos + 1 wraps to 0 and the
      // whole text is erased.
      name.erase(name.find_last_not_of(' ') + 1);
      // Each search starts where the last name was found, so the waypoints must also stand in
      // library order.
      at = waypoints.find("<name>" + name + "</name>", at);
      ASSERT_NE(at, std::string::npos) << f.gpx << " " << name;
    }
  }
}

// The fixture file with its first `from` replaced by `to`.
std::string changed(const std::string& file, const std::string& from, const std::string& to) {
  std::string bytes = fileBytes(kFixtures / file);
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

TEST_F(PublishedTest, AValueOfASelectedRowThatCannotBeUsedIsLeftOutWithAWarning) {
  const struct {
    std::string file;
    std::string from;
    std::string to;
    std::string warning;
    std::size_t airports = 10;
  } cases[] = {
      {"airports.csv", ",5434,", ",54x4,",
       "airports.csv:2: the elevation_ft \"54x4\" is not a whole number; the elevation is 0, as for no "
       "information"},
      // a quoted line break: the lines of the rows after it count it
      {"airports.csv", "Front Range Airport, Watkins\",39.7853", "Front Range Airport\nWatkins\",39.7853x",
       "airports.csv:3: the latitude_deg \"39.7853x\" is not a number of degrees; the airport is left out",
       9},
      {"airports.csv", "39.861698,-104.672997", "39.861698,-204.672997",
       "airports.csv:2: the longitude_deg -204.672997 is not between -180 and 180; the airport is left out",
       9},
      {"airports.csv", "\"Kelly Air Park\"", "\"Kelly \xFF Park\"",
       "airports.csv:4: the name is not UTF-8 text; its stray bytes are \"?\""},
      {"airports.csv", "\"co98\",\"small_airport\",\"\"", "\"\",\"small_airport\",\"\"",
       "airports.csv:12: the airport has no name and no ident; the airport is left out", 9},
      {"runways.csv", "3486,\"KDEN\",16000", "3486,\"KDEN\",16OOO",
       "runways.csv:3: the length_ft \"16OOO\" is not a whole number; the runway is passed over"},
      {"airport-frequencies.csv", "\"DEN TWR\",133.3", "\"DEN TWR\",133.3.3",
       "airport-frequencies.csv:4: the frequency_mhz \"133.3.3\" is not MHz with at most three decimals; the "
       "frequency is passed over"},
      // a variation the library cannot hold, which was read past the end of its table
      {"navaids.csv", ",,8.1,", ",,400,",
       "navaids.csv:4: the magnetic_variation_deg 400 is not a magnetic variation; the variation is that of "
       "the nearest VOR"},
      {"navaids.csv", "\"VOR\",112100,38.8,", "\"VOR\",112100,north,",
       "navaids.csv:4: the latitude_deg \"north\" is not a number of degrees; the VOR is left out"},
  };
  for (const auto& c : cases) {
    const fs::path out = make("lib");
    const BuildOutcome outcome = build(fixturesWith(c.file, changed(c.file, c.from, c.to)), out);
    ASSERT_TRUE(outcome.ok()) << refusalsOf(outcome).front();
    std::vector<std::string> warnings = refusalsOf(outcome.warnings);
    std::erase_if(warnings,
                  [](const std::string& w) { return w.rfind("navaids.csv:8:", 0) == 0; });  // -1 kHz
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(outcome.written[0], std::to_string(c.airports) + " airports from airports.csv") << c.warning;
    const std::string counted =
        "2 warnings (above): values of selected rows that could not be used were left out";
    EXPECT_NE(std::find(outcome.written.begin(), outcome.written.end(), counted), outcome.written.end())
        << c.warning;
  }

  // What has no transliteration is "?", and counted.
  const BuildOutcome unmatched =
      build(fixturesWith("airports.csv", changed("airports.csv", "\"Karval\",\"no\",,,\"CO99\"",
                                                 "\"カルヴァル\",\"no\",,,\"CO99\"")),
            make("unmatched"));
  ASSERT_TRUE(unmatched.ok());
  EXPECT_EQ(unmatched.written[3],
            "5 characters without a code page 437 form or a transliteration written as ?");
  EXPECT_EQ(exportTexts(tp.dir() / "unmatched")[3][1], "?????");
}

TEST_F(PublishedTest, BadInputIsRefusedAndTheOldLibrariesStay) {
  const fs::path out = make("lib");
  ASSERT_TRUE(build(kFixtures, out).ok());
  const std::map<std::string, std::string> before = filesIn(out);
  const std::string airports = fileBytes(kFixtures / "airports.csv");
  const auto capacity = [](int rows) {
    std::string file =
        "\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\","
        "\"iso_country\",\"iso_region\",\"municipality\"\n";
    for (int row = 0; row < rows; ++row)
      file += "\"X" + std::to_string(row) + "\",\"small_airport\",\"Strip\",40,-105,5000,\"US\",\"" +
              (row < 2000 ? "US-CO" : "US-WY") + "\",\"Town\"\n";
    return file;
  };
  const struct {
    std::string file;
    std::string bytes;
    std::string refusal;
    Selection selection = {};
  } cases[] = {
      {"navaids.csv", changed("navaids.csv", "\"frequency_khz\"", "\"frequency\""),
       "navaids.csv:1: the header has no column frequency_khz"},
      {"airport-frequencies.csv", changed("airport-frequencies.csv", "122.95", "122,95"),  // CR LF line ends
       "airport-frequencies.csv:3: 7 fields instead of 6 (a comma in a text?)"},
      {"airports.csv", changed("airports.csv", "\"Watkins\"", "Wat\"kins"),
       "airports.csv:3: this is not CSV: a double quote inside a field that is not quoted, text after a "
       "closing "
       "quote, or a quote that is not closed"},
      {"airports.csv", "\x89PNG\r\n\x1a\n\xff\xfe", "airports.csv:1: the header has no column ident"},
      {"airports.csv", capacity(3000),
       "airports.csv:3001: 3000 airports are more than the library holds (2999); narrow the selection with "
       "--region, --country or --types. By region:\n  US-CO 2000, US-WY 1000"},
      // A selection written otherwise than the file writes it takes nothing:
      // refused, not libraries emptied.
      {"airports.csv",
       airports,
       "airports.csv: no airport is in the selection (--types large_airport,medium_airport,small_airport "
       "--country us --region co); write regions, countries and types as its columns iso_region, "
       "iso_country and type do (US-CO, US, small_airport)",
       {{"co"}, "us"}},
      {"airports.csv",
       airports,
       "airports.csv: no airport is in the selection (--types large); write regions, countries and types "
       "as its columns iso_region, iso_country and type do (US-CO, US, small_airport)",
       {{}, "", {"large"}}},
  };
  for (const auto& c : cases) {
    const BuildOutcome outcome = build(fixturesWith(c.file, c.bytes), out, c.selection);
    ASSERT_FALSE(outcome.ok()) << c.refusal;
    EXPECT_EQ(refusalsOf(outcome).front(), c.refusal);
    EXPECT_TRUE(outcome.oldFilesKept);
    EXPECT_EQ(filesIn(out), before) << c.refusal;
  }
  // A selection of just the library's capacity is taken.
  const BuildOutcome full = build(fixturesWith("airports.csv", capacity(2999)), make("full"));
  ASSERT_TRUE(full.ok()) << refusalsOf(full).front();
  EXPECT_EQ(full.written[0], "2999 airports from airports.csv");
}

// A file read in parts of any size gives the rows, lines and refusals of
// the file read whole: a part may end inside a quoted field, a CR LF or the
// byte order mark.
TEST(CsvReader, PartsOfAnySizeReadAsTheWhole) {
  const std::vector<std::string_view> required = {"id"};
  const std::vector<std::string_view> optional = {"name", "airport_ref", "frequency_mhz", "keywords"};
  std::vector<std::string> files;
  for (const char* file : {"airports.csv", "runways.csv", "airport-frequencies.csv", "navaids.csv"})
    files.push_back(fileBytes(kFixtures / file));
  files.push_back("\xEF\xBB\xBF" + files[0]);
  files.push_back(files[0] + "1,\"unclosed\n2,3\n");
  files.push_back("\xEF\xBB");
  std::string damaged = "id,b\n";  // each row a field too many
  for (int k = 0; k < 25; ++k) damaged += "1,2,3\n";
  files.push_back(damaged);
  files.push_back("");
  const auto same = [](const CsvTable& a, const CsvTable& b) {
    if (a.rows.size() != b.rows.size() || refusalsOf(a.refusals) != refusalsOf(b.refusals)) return false;
    for (std::size_t k = 0; k < a.rows.size(); ++k)
      if (a.rows[k].line != b.rows[k].line || a.rows[k].fields != b.rows[k].fields) return false;
    return true;
  };
  for (const std::string& bytes : files) {
    const CsvTable whole = readCsvTable("f.csv", bytes, required, optional);
    for (std::size_t size : {1, 2, 3, 7, 100}) {
      CsvTable parts;
      CsvReader reader("f.csv", required, optional,
                       [&](CsvRow&& row) { parts.rows.push_back(std::move(row)); });
      for (std::size_t at = 0; at < bytes.size(); at += size)
        if (!reader.feed(std::string_view(bytes).substr(at, size))) break;
      parts.refusals = reader.finish();
      EXPECT_TRUE(same(parts, whole)) << size << " " << bytes.substr(0, 40);
    }
  }
  // A damaged file names its first ten lines and counts the others.
  const std::vector<std::string> refusals = refusalsOf(readCsvTable("f.csv", damaged, required).refusals);
  ASSERT_EQ(refusals.size(), 11U);
  EXPECT_EQ(refusals[9], "f.csv:11: 3 fields instead of 2 (a comma in a text?)");
  EXPECT_EQ(refusals[10], "f.csv: and 15 more lines with another number of fields than the header");
}

}  // namespace
}  // namespace avlib
