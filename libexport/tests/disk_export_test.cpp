#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

#include "libexport/library_export.h"
#include "libexport/tests/export_fixture.h"
#include "suite/base/exits.h"
#include "suite/host/io/posix_disk.h"
#include "suite/text/formats.h"
#include "testing/doubles/tiny_filesystem.h"

namespace libexport {
namespace {

namespace fs = std::filesystem;

// The Colorado airports of the demo data, as the export writes them.
const std::vector<std::string> kColoradoAirports = {
    "ALAMOSA,CO,SAN LUIS VLY,37.26.09,105.52.02,7539,-13,135.175,122.8,111.9,8530,YES,YES,YES,YES",
    "ASPEN,CO,ASPEN PITKIN,39.13.39,106.52.14,7820,-12,120.4,118.85,,7010,YES,NO,YES,YES",
    "AURORA,CO,BUCKLEY SFB,39.42.10,104.45.12,5662,-11,119.675,121,109.7,11010,YES,YES,YES,YES",
    "COLORADO S,CO,COLO SPRINGS,38.48.35,104.42.06,6187,-12,125,133.15,109.1,13520,YES,YES,YES,YES",
    "DENVER,CO,CENTENNIAL,39.34.21,104.50.94,5885,-11,120.3,118.9,111.3,10010,YES,YES,YES,YES",
    "DENVER,CO,DENVER INTL,39.51.70,104.40.38,5431,-8,125.6,124.3,111.9,16020,YES,YES,YES,YES",
    "DENVER,CO,ROCKY MTN,39.54.53,105.07.02,5673,-11,126.25,123.95,111.7,8990,YES,YES,YES,YES",
    "EAGLE,CO,EAGLE RGNL,39.38.56,106.55.08,6548,-12,135.575,119.8,,7980,YES,NO,YES,YES",
    "FORT CARSO,CO,BUTTS AAF,38.40.70,104.45.42,5838,-12,,125.5,,4570,YES,NO,YES,YES",
    "GRAND JUNC,CO,GRAND JCT,39.07.60,108.31.76,4858,-15,118.55,118.1,110.3,10490,YES,YES,YES,YES",
    "LAMAR,CO,SE COLO RGNL,38.03.97,102.41.41,3706,-12,135.625,122.8,,6310,NO,NO,YES,YES",
    "MONTROSE,CO,MONTROSE,38.30.59,107.53.64,5759,-12,135.225,122.8,111.3,10010,YES,YES,YES,YES",
    "PUEBLO,CO,PUEBLO MEML,38.17.35,104.29.82,4726,-13,125.25,119.1,109.5,10470,YES,YES,YES,YES",
    "RIFLE,CO,GARFIELD CO,39.31.58,107.43.62,5548,-10,135.275,122.8,110.9,6980,YES,YES,YES,YES",
};

// Every line ends in CR LF, the last one too, and no lines at all give an empty file.
std::string fileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A disk that reports a full disk when a given file is replaced, the first
// failingReplaces times.
class FullDisk : public suite::host::PosixDisk {
 public:
  FullDisk(const fs::path& directory, std::string file, int failingReplaces)
      : PosixDisk(directory, {}), file_(std::move(file)), failing_(failingReplaces) {}
  suite::DiskStatus replaceFile(std::string_view name, std::string_view bytes) override {
    // The name is tested first, so writes of other files do not use up the count. With a count of
    // 1 the first replace of the file fails and the next one goes through to the real disk.
    if (name == file_ && failing_-- > 0) return {suite::DiskError::diskFull, "No space left on device"};
    return PosixDisk::replaceFile(name, bytes);
  }

 private:
  std::string file_;
  int failing_;
};

// A disk on which "avlx.dat" can be neither replaced nor renamed over.
class LockedExportDisk : public FullDisk {
 public:
  explicit LockedExportDisk(const fs::path& directory) : FullDisk(directory, "avlx.dat", 1) {}
  // Refuses whatever the names are, so the way around a failed replace, renaming the unsorted file
  // into place, is closed as well.
  suite::DiskStatus renameOver(std::string_view, std::string_view) override {
    return {suite::DiskError::ioError, "Input/output error"};
  }
};

// Holds the second platform that runOn builds, beside the test platform tp of the fixture.
class DiskExportTest : public ExportTest {
 protected:
  // Chooses the library and the disk, types the limits and starts the export.
  void exportToDisk(LibraryKind library, const std::string& state, const std::string& lowerLatitude,
                    const std::string& upperLatitude, const std::string& lowerLongitude,
                    const std::string& upperLongitude) {
    // The library choices are fields 1 to 3 of the form, in the order airport, user, VOR.
    const int libraryField = library == LibraryKind::airportLibrary ? 1
                             : library == LibraryKind::userLibrary  ? 2
                                                                    : 3;
    // Each step hands on the field where the cursor ends up, from which the next one has to move;
    // the script starts at field 1.
    int next = choose(1, libraryField);
    next = choose(next, field::kDiskChoice);
    typeLimits(next, state, lowerLatitude, upperLatitude, lowerLongitude, upperLongitude);
    tp.terminal.key(kAltX);
  }
  // Runs the export on another disk or terminal than the test platform's;
  // row shows its screen meanwhile.
  int runOn(suite::Disk& disk, suite::Terminal& terminal) {
    // Clock and printers are those of tp, so only the disk and the terminal differ. The platform
    // is kept in a member because row and text read its console from checks during the run and
    // from the test after it.
    other_ = std::make_unique<suite::Platform>(terminal, tp.clock, disk, tp.printers);
    try {
      LibraryExport(*other_).startLibraryExport();
    } catch (const suite::ProgramEnd& end) {
      return end.exitStatus;
    }
  }
  std::string row(int number) const { return other_->console.rowText(number); }
  std::string text(int line, int column, int length) const {
    // Lines and columns count from 1 as on the screen, while substr counts from 0: text(4, 1, 25)
    // takes the characters 0 to 24 of row 4.
    return row(line).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }

 private:
  // Empty until runOn is called, so row and text may be used only in checks that run during it, or
  // afterwards.
  std::unique_ptr<suite::Platform> other_;
};

// The demo library has 873 airports, of which 14 are in Colorado, the number of lines in
// kColoradoAirports. The old file must be replaced as a whole and the working file "avlx.$$$" must
// be gone at the end.
TEST_F(DiskExportTest, TheColoradoAirportsSortedWithTheCountersAndTheTones) {
  writeDemoLibraries();
  tp.writeFile("avlx.dat", "an old export\r\n");
  exportToDisk(LibraryKind::airportLibrary, "CO", "", "", "", "");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(10, 25, 20), "Making File AVLX.DAT");
    EXPECT_EQ(tp.text(12, 27, 15), "Checking: 873  ");
    EXPECT_EQ(tp.text(13, 27, 14), "Saving..: 14  ");
    EXPECT_EQ(tp.text(17, 25, 14), "Task Completed");
    // The screen already says that the task is completed, but no tone has sounded yet; the two
    // tones expected after the run come later than this check.
    EXPECT_TRUE(tp.terminal.tones().empty());
  });
  tp.terminal.wait(3000);
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  EXPECT_EQ(tp.readFile("avlx.dat"), fileOf(kColoradoAirports));
  EXPECT_FALSE(tp.exists("avlx.$$$"));
  EXPECT_EQ(tp.terminal.tones(), (std::vector<std::pair<int, int>>{{3000, 3}, {4000, 3}}));
}

TEST_F(DiskExportTest, ALatitudeAndLongitudeBoxOfVors) {
  writeDemoLibraries();
  exportToDisk(LibraryKind::vorLibrary, "", "39", "40", "104", "106");
  tp.terminal.wait(3000);
  thenQuit();
  runExport();
  // All four stations lie at latitude 39 and longitude 104 or 105, inside the limits of 39 to 40
  // and 104 to 106. Unlike the town in an airport line, the name keeps its blanks up to ten
  // characters.
  EXPECT_EQ(tp.readFile("avlx.dat"), fileOf({"BJC,JEFFCO    ,CO,39.54.78,105.08.34,115.4,-11,YES,5728",
                                             "DEN,DENVER    ,CO,39.48.75,104.39.65,117.9,-8,YES,5452",
                                             "DVV,MILE HIGH ,CO,39.53.68,104.37.46,114.7,-8,YES,5279",
                                             "FQF,FALCON    ,CO,39.41.41,104.37.26,116.3,-11,YES,5780"}));
}

TEST_F(DiskExportTest, LinesSortInByteOrderSoABlankComesBeforeAComma) {
  writeDemoLibraries();
  exportToDisk(LibraryKind::airportLibrary, "", "33", "38", "97", "99");
  tp.terminal.wait(3000);
  thenQuit();
  runExport();
  // "WICHITA FA" and "WICHITA," first differ at the eighth character, where the blank (32) is
  // lower than the comma (44), so the Texas line comes before the Kansas ones. Those two are equal
  // up to the airport name, which decides their order.
  EXPECT_EQ(
      tp.readFile("avlx.dat"),
      fileOf({
          "ENID,OK,VANCE AFB,36.20.35,97.54.99,1307,-5,,124.05,108.9,9220,YES,YES,YES,YES",
          "FORT SILL,OK,HENRY POST,34.38.99,98.24.13,1189,-9,135.425,124.95,,5010,YES,NO,YES,YES",
          "LAWTON,OK,LAWTON RGNL,34.34.06,98.25.00,1110,-9,120.75,119.9,109.1,8620,YES,YES,YES,YES",
          "OKLAHOMA C,OK,TINKER AFB,35.24.88,97.23.20,1291,-7,,,111.3,11130,YES,YES,YES,YES",
          "OKLAHOMA C,OK,WILL ROGERS,35.23.59,97.36.04,1295,-7,125.85,119.35,110.7,10320,YES,YES,YES,YES",
          "PONCA CITY,OK,PONCA CITY,36.43.92,97.05.99,1008,-6,134.075,123,111.9,7220,YES,YES,YES,YES",
          "STILLWATER,OK,STILLWATER,36.09.67,97.05.14,1000,-7,135.725,125.35,109.15,7410,YES,YES,YES,YES",
          "WICHITA FA,TX,SHEPPARD AFB,33.59.33,98.29.51,1019,-10,132.05,119.75,109.7,13160,YES,YES,YES,YES",
          "WICHITA,KS,MCCONNELL,37.37.31,97.16.09,1371,-7,124.65,127.25,111.1,12020,YES,YES,YES,YES",
          "WICHITA,KS,WICHITA NATL,37.38.99,97.25.99,1333,-7,125.15,118.2,109.1,10310,YES,YES,YES,YES",
      }));
}

// Two exports in one run that save nothing: first a library whose entries all fail the limits,
// then a library without entries.
TEST_F(DiskExportTest, AnEmptyExportStillCompletes) {
  writeDemoLibraries();
  exportToDisk(LibraryKind::userLibrary, "", "0", "1", "", "");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(12, 27, 14), "Checking: 12  ");
    // The second counter has not been written at all, as no entry was saved; it does not show a
    // zero.
    EXPECT_EQ(tp.row(13), std::string(80, ' '));
    EXPECT_EQ(tp.text(17, 25, 14), "Task Completed");
  });
  tp.terminal.wait(3000);
  // Runs while the script is still being put together, so the VOR library is already empty when
  // the program starts; the first export does not read it.
  writeLibrary(tp, LibraryKind::vorLibrary, {});
  exportToDisk(LibraryKind::vorLibrary, "", "", "", "", "");
  // Without entries the checking counter stays off the screen too.
  tp.terminal.then([&] { EXPECT_EQ(tp.row(12), std::string(80, ' ')); }).wait(3000);
  thenQuit();
  runExport();
  EXPECT_EQ(tp.readFile("avlx.dat"), "");
  EXPECT_FALSE(tp.exists("avlx.$$$"));
}

// The counters are shown while the export runs, though not on every entry.
TEST_F(DiskExportTest, TheCountersAreSeenWhileTheyRun) {
  // A terminal whose clock goes on by 1 ms each time it is asked, so the time between renders
  // depends on the number of calls and not on the speed of the machine.
  class TickingTerminal : public suite::testing::VirtualTerminal {
   public:
    std::int64_t steadyMs() override { return ++ticks_; }
    void render(const suite::Console& console) override {
      VirtualTerminal::render(console);
      // Counts only renders of the export screen, not those of the selection screen before and
      // after it.
      if (console.rowText(10).find("Making File") != std::string::npos)
        checking.push_back(console.rowText(12));
    }
    std::vector<std::string> checking;

   private:
    std::int64_t ticks_ = 0;
  };
  TickingTerminal terminal;
  writeDemoLibraries();
  // From the first library choice, Right goes to the output box and Down to the disk; the y picks
  // it, and shows that small letters are taken as well. The library stays as the form has it at
  // the start.
  terminal.keys({suite::keys::kRight, suite::keys::kDown}).type("y").key(kAltX).wait(3000).key(kAltQ);
  EXPECT_EQ(runOn(tp.platform.disk, terminal), 0);
  // One render a tick once 100 ms have passed: about one for every hundred entries.
  EXPECT_GE(terminal.checking.size(), 5U);
  // 873 entries at about one render in a hundred give some nine, and the renders at the start and
  // end add a few; one for every entry would be far above the limit.
  EXPECT_LE(terminal.checking.size(), 12U);
  // A set drops repeated texts, so a size just one smaller means that every render but one showed
  // a new count.
  EXPECT_EQ(std::set<std::string>(terminal.checking.begin(), terminal.checking.end()).size(),
            terminal.checking.size() - 1);  // the end is shown twice: finished, then before the pause
  EXPECT_EQ(terminal.checking.back().substr(26, 14), "Checking: 873 ");
}

TEST_F(DiskExportTest, AFullDiskLeavesTheOldFileAndTheNextExportWorks) {
  writeDemoLibraries();
  tp.writeFile("avlx.dat", "an old export\r\n");
  // Refuses the working file once, so the first export fails before "avlx.dat" is touched and the
  // second one can succeed.
  FullDisk disk(tp.dir(), "avlx.$$$", 1);
  exportToDisk(LibraryKind::airportLibrary, "CO", "", "", "", "");
  tp.terminal.then([&] {
    // The rows are those that reportRuntimeError uses: the message on row 1, the prompt on row 4
    // and the detail on row 6.
    EXPECT_EQ(row(1), suite::textField("Disk full", 80));
    EXPECT_EQ(text(4, 1, 25), "Press any key to continue");
    EXPECT_EQ(text(6, 1, 51), "AVLX.$$$ cannot be written: No space left on device");
    EXPECT_EQ(tp.readFile("avlx.dat"), "an old export\r\n");
    EXPECT_FALSE(tp.exists("avlx.$$$"));
  });
  tp.terminal.type("x");
  tp.terminal.then([&] { EXPECT_EQ(text(1, 28, 24), "Aviscribe Library eXport"); });
  // The form keeps its choices after the failure, so Alt-X alone repeats the same export.
  tp.terminal.key(kAltX).wait(3000);
  thenQuit();
  EXPECT_EQ(runOn(disk, tp.terminal), 0);
  EXPECT_EQ(tp.readFile("avlx.dat"), fileOf(kColoradoAirports));
}

// A real disk that is full, then one with room for the unsorted file only.
TEST_F(DiskExportTest, ADiskThatCannotTakeTheExportKeepsTheOldFileOrTheUnsortedLines) {
  suite::testing::TinyFilesystem tiny(tp.dir(), 1024);
  if (!tiny.mounted()) GTEST_SKIP() << "a tiny file system to fill needs root to be mounted";
  // Written after the mount, so that the libraries are on the small file system and take their
  // part of its room.
  writeEmptyLibraries(tp);
  writeDemoLibraries();
  tp.writeFile("avlx.dat", "an old export\r\n");
  const auto leftovers = [&] {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(tp.dir())) {
      // The iterator leaves out "." and "..", so a name that starts with a dot is a real file left
      // in the directory.
      const std::string name = entry.path().filename().string();
      if (name[0] == '.' || name == "avlx.$$$") names.push_back(name);
    }
    return names;
  };
  // Only now, with the libraries and the old export in place, is the rest of the space used up.
  tiny.fill();
  exportToDisk(LibraryKind::airportLibrary, "CO", "", "", "", "");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), suite::textField("Disk full", 80));
    EXPECT_EQ(tp.text(6, 1, 51), "AVLX.$$$ cannot be written: No space left on device");
  });
  tp.terminal.type("x").then([&] {
    EXPECT_EQ(tp.readFile("avlx.dat"), "an old export\r\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    // Runs between the two exports of the same program run: the space is freed and then limited
    // again, so that the unsorted lines fit but the sorted file does not.
    tiny.makeRoom();
    tiny.leaveRoom(4);
  });
  tp.terminal.key(kAltX)
      .then([&] {
        EXPECT_EQ(tp.text(17, 25, 14), "Task Completed");
        EXPECT_EQ(tp.text(18, 25, 33), "AVLX.DAT is complete but unsorted");
        EXPECT_EQ(tp.text(19, 25, 24), "because the disk is full");
      })
      .wait(3000);
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  std::vector<std::string> lines = linesOf(tp.readFile("avlx.dat"));
  // The file holds the lines in library order, so they are sorted here before they are compared
  // with the sorted list; this still finds a line that is missing, doubled or changed.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, kColoradoAirports);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(DiskExportTest, LinesThatCannotBeSortedAreKeptUnsorted) {
  // ZZ stands before AA in the library, so the order of the two lines in the result tells whether
  // they were sorted.
  writeLibrary(tp, LibraryKind::airportLibrary,
               {entryOf(SampleAirport{"B", "ZZ", "CO"}), entryOf(SampleAirport{"A", "AA", "CO"})});
  tp.writeFile("avlx.dat", "an old export\r\n");
  // Only the replace of "avlx.dat" fails; the unsorted lines written before it can still be
  // renamed into place, which also takes "avlx.$$$" away.
  FullDisk disk(tp.dir(), "avlx.dat", 1);
  exportToDisk(LibraryKind::airportLibrary, "", "", "", "", "");
  tp.terminal
      .then([&] {
        EXPECT_EQ(text(17, 25, 14), "Task Completed");
        EXPECT_EQ(text(18, 25, 33), "AVLX.DAT is complete but unsorted");
        EXPECT_EQ(text(19, 25, 24), "because the disk is full");
      })
      .wait(3000);
  thenQuit();
  EXPECT_EQ(runOn(disk, tp.terminal), 0);
  EXPECT_EQ(linesOf(tp.readFile("avlx.dat")),
            (std::vector<std::string>{"ZZ,CO,B,00.00.00,00.00.00,0,0,,,,0,UKN,UKN,UKN,UKN",
                                      "AA,CO,A,00.00.00,00.00.00,0,0,,,,0,UKN,UKN,UKN,UKN"}));
  EXPECT_FALSE(tp.exists("avlx.$$$"));
}

TEST_F(DiskExportTest, AnExportThatCannotTakeThePlaceOfTheOldFileLeavesIt) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(2));
  tp.writeFile("avlx.dat", "an old export\r\n");
  // Here the rename fails as well, so no way to "avlx.dat" is left: the message names that file,
  // its old bytes stay and the working file is removed.
  LockedExportDisk disk(tp.dir());
  tp.terminal.key(kAltX);
  tp.terminal
      .then(
          [&] { EXPECT_EQ(row(1), suite::textField("AVLX.DAT cannot be written: Input/output error", 80)); })
      .wait(3000);
  thenQuit();
  EXPECT_EQ(runOn(disk, tp.terminal), 0);
  EXPECT_EQ(tp.readFile("avlx.dat"), "an old export\r\n");
  EXPECT_FALSE(tp.exists("avlx.$$$"));
}

// A disk that takes "avlx.$$$" but does not keep it.
class ForgetfulDisk : public suite::host::PosixDisk {
 public:
  explicit ForgetfulDisk(const fs::path& directory) : PosixDisk(directory, {}) {}
  suite::DiskStatus replaceFile(std::string_view name, std::string_view bytes) override {
    // Reports success without writing anything, so the loss shows only when the file is needed
    // again.
    if (name == "avlx.$$$") return {};
    return PosixDisk::replaceFile(name, bytes);
  }
};

TEST_F(DiskExportTest, AnUnsortedFileThatWasNotKeptIsNamed) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(2));
  tp.writeFile("avlx.dat", "an old export\r\n");
  ForgetfulDisk disk(tp.dir());
  tp.terminal.key(kAltX);
  // The message names the working file, since that is what is missing when the sort wants to read
  // it.
  tp.terminal.then([&] { EXPECT_EQ(row(1), suite::textField("No avlx.$$$ available", 80)); }).wait(3000);
  thenQuit();
  EXPECT_EQ(runOn(disk, tp.terminal), 0);
  EXPECT_EQ(tp.readFile("avlx.dat"), "an old export\r\n");
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

TEST_F(DiskExportTest, WithoutAFileMadeNothingIsPrinted) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(2));
  // A directory under the name of the export cannot be replaced by a file, and this makes the
  // write fail on the real disk without a special one.
  fs::create_directory(tp.dir() / "avlx.dat");
  tp.terminal.key(kAltX);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), suite::textField("AVLX.DAT cannot be written: it is a directory", 80));
    EXPECT_EQ(tp.terminal.beeps(), 1);
  });
  tp.terminal.wait(3000);
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  // The blank paper shows that the failure ends the whole request and that no report follows it.
  EXPECT_EQ(tp.printers.printer().paper, "");
  EXPECT_FALSE(tp.exists("avlx.$$$"));
  EXPECT_TRUE(fs::is_directory(tp.dir() / "avlx.dat"));
}

}  // namespace
}  // namespace libexport
