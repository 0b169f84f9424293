/*
 * Runs the whole logbook from the suite state and pl.dat to its end, and checks which program
 * comes next and what was written to disk. Option 20 of the state selects the logbook function and
 * option 13 where the files are kept. Keys, callbacks and end requests are queued before
 * runLogbook() and used up by it, so a test with several runs queues afresh for each. File times,
 * notices and saved bytes show whether a save took place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/model/flight_log.h"
#include "logbook/tests/logbook_fixture.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
namespace keys = suite::keys;
using Next = suite::ProgramEnd::Next;

// Both helpers just queue keys, so they must be called before runLogbook(). In logAFlight() the
// first Enter steps past the first hours field, 1 goes into the next one, l starts logging, and
// aircraft, date with its confirmation, and remarks follow.
class DriverTest : public LogbookTest {
 protected:
  // MEL 1 logged in aircraft 1 on 01-01-89, remarks X.
  void logAFlight() { tp.terminal.type("\r1\rl1\r010189yX\r"); }
  // Changes the pilot name with change top data.
  void renamePilot(const std::string& name) { tp.terminal.type("c1\r" + name + "\r"); }
};

TEST_F(DriverTest, AnUnchangedProfileIsNotRewritten) {
  LogbookProfile profile;
  profile.pilotProfile[kPilotName] = "ALEX MORGAN";
  writeProfile(profile);
  // Two days back, so that any rewrite would show as a newer file time even if the bytes were the
  // same.
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(tp.dir() / "pl.dat", old);
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runLogbook().next, Next::startMenu);
  EXPECT_EQ(fs::last_write_time(tp.dir() / "pl.dat"), old);
  EXPECT_EQ(state.logbookFunction(), 1);
}

TEST_F(DriverTest, WithoutAProfileFileTheLogbookStartsEmpty) {
  tp.terminal.then([&] { EXPECT_EQ(tp.text(4, 25, 25), std::string(25, ' ')); }).key(keys::kEsc);
  runLogbook();
  // Leaving with nothing changed does not create the file; the second run needs a logged flight
  // before there is something to save.
  EXPECT_FALSE(tp.exists("pl.dat"));
  logAFlight();
  tp.terminal.key(keys::kEsc);
  runLogbook();
  const ProfileRead saved = parseProfile(tp.readFile("pl.dat"));
  ASSERT_TRUE(saved.profile);
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kTotal], 1.0F);
}

TEST_F(DriverTest, ADamagedProfileIsReportedAndLeftAlone) {
  tp.writeFile("pl.dat", " 12 , 3 ,ALEX,");
  std::string notice;
  // The notice waits for a key, and Down will do. The rows are read before it is pressed.
  tp.terminal.then([&] { notice = tp.row(10) + tp.row(11) + tp.row(13); }).key(keys::kDown);
  EXPECT_EQ(runLogbook().next, Next::startMenu);
  // Each row is 80 characters wide, so in the joined text row 10 starts at 0, row 11 at 80 and row
  // 13 at 160.
  EXPECT_EQ(notice.substr(0, 52), "         The logbook file pl.dat cannot be used:" + std::string(4, ' '));
  EXPECT_EQ(notice.substr(80, 46), "         it holds only 3 of its 32 items.     ");
  EXPECT_EQ(notice.substr(160, 41), "         The file has been left as it is.");
  EXPECT_EQ(tp.readFile("pl.dat"), " 12 , 3 ,ALEX,");
  EXPECT_FALSE(tp.exists("pllog.dat"));
}

TEST_F(DriverTest, AskedToEndItSavesAChangedProfileWithoutAQuestion) {
  writeProfile(samplePilot());
  renamePilot("NEW NAME");
  // The figure in the grid is dropped while the new name is kept, so the expected profile below
  // differs from samplePilot() in the name alone and no flight log appears.
  tp.terminal.type("\r1").endRequest(suite::EndRequest::hangUp);  // a flight typed, not logged
  const suite::ProgramEnd end = runLogbook();
  EXPECT_EQ(end.next, Next::endRequested);
  EXPECT_EQ(end.request, suite::EndRequest::hangUp);
  LogbookProfile renamed = samplePilot();
  renamed.pilotProfile[kPilotName] = "NEW NAME";
  EXPECT_EQ(tp.readFile("pl.dat"), profileBytes(renamed));
  EXPECT_FALSE(tp.exists("pllog.dat"));
  EXPECT_EQ(state.logbookFunction(), 1);

  // Unchanged, nothing is written.
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(tp.dir() / "pl.dat", old);
  // No key comes before the request this time, so the profile is as it was read and the file time
  // must stay.
  tp.terminal.endRequest(suite::EndRequest::terminate);
  EXPECT_EQ(runLogbook().request, suite::EndRequest::terminate);
  EXPECT_EQ(fs::last_write_time(tp.dir() / "pl.dat"), old);
}

TEST_F(DriverTest, OtherFunctionsReadTheProfileAndGoBack) {
  for (float function : {0.0F, 4.0F, 5.0F}) {
    state.setOption(20, function);
    // Written anew in each pass, because the pass before left the damaged file behind.
    writeProfile(LogbookProfile{});
    EXPECT_EQ(runLogbook().next, Next::startMenu) << function;  // no key is read
    EXPECT_EQ(state.logbookFunction(), static_cast<int>(function));
    tp.writeFile("pl.dat", "short,");
    std::string notice;
    // A sound profile needs no key here, but the damage notice does, hence the Enter.
    tp.terminal.then([&] { notice = tp.text(11, 10, 32); }).key(keys::kEnter);
    runLogbook();
    EXPECT_EQ(notice, "it holds only 1 of its 32 items.") << function;
  }
}

TEST_F(DriverTest, StorageOptionTwoGoesStraightBack) {
  state.setOption(13, 2);
  // Reading this file would bring up the damage notice. The blank first row and the lack of queued
  // keys show that the logbook goes back before it gets that far.
  tp.writeFile("pl.dat", "short,");
  EXPECT_EQ(runLogbook().next, Next::startMenu);
  EXPECT_EQ(tp.row(1), std::string(80, ' '));
  EXPECT_EQ(state.logbookFunction(), 1);
}

TEST_F(DriverTest, WithoutASuiteStateNothingStarts) {
  // A suite date of "1" counts as no suite state. The run ends towards the system, not the start
  // menu, and the damaged file goes unreported.
  state.suiteDate = "1";
  tp.writeFile("pl.dat", "short,");
  EXPECT_EQ(runLogbook().next, Next::exitToSystem);
}

TEST_F(DriverTest, StorageOptionOneKeepsTheFilesOnTheDataPath) {
  state.setOption(13, 1);
  std::string notice;
  // Drive D does not exist yet, so the first run ends at the notice.
  tp.terminal.then([&] { notice = tp.row(10) + tp.row(11); }).key(keys::kEsc);
  runLogbook();
  EXPECT_EQ(notice.substr(9, 48), "The logbook file d:\\avpro\\pl.dat cannot be used:");
  EXPECT_EQ(notice.substr(80, 45), "         it cannot be read: drive D: is not r");
  const fs::path drive = tp.addDrive('D');
  // Upper case on purpose: the notice names the folder avpro, and the files must still land in
  // this one.
  fs::create_directories(drive / "AVPRO");
  logAFlight();
  tp.terminal.key(keys::kEsc);
  runLogbook();
  EXPECT_TRUE(fs::exists(drive / "AVPRO" / "pllog.dat"));
  EXPECT_TRUE(fs::exists(drive / "AVPRO" / "pl.dat"));
  EXPECT_FALSE(tp.exists("pllog.dat"));
}

TEST_F(DriverTest, AFailedSaveCanBeTriedAgainOrGivenUp) {
  state.setOption(13, 1);
  const fs::path drive = tp.addDrive('D');
  fs::create_directories(drive / "avpro");
  writeProfile(LogbookProfile{});
  // writeProfile() puts the file in the logbook's own directory, so it has to be moved to where
  // option 13 = 1 looks for it.
  fs::rename(tp.dir() / "pl.dat", drive / "avpro" / "pl.dat");
  std::string notice;
  renamePilot("FIRST NAME");
  // The folder disappears after the profile has been read and changed, just before Esc asks for
  // the save, so reading works and saving fails.
  tp.terminal.then([&] { fs::rename(drive / "avpro", drive / "away"); }).key(keys::kEsc);
  // x is no answer and leaves the question standing. T tries again while the folder is still away,
  // so that save fails too.
  tp.terminal.then([&] { notice = tp.row(10) + tp.row(13) + tp.row(14); }).type("xT");
  // With the folder back, the second try succeeds; the small letter is taken as well.
  tp.terminal.then([&] { fs::rename(drive / "away", drive / "avpro"); }).type("t");
  runLogbook();
  EXPECT_EQ(notice.substr(9, 52), "The logbook file d:\\avpro\\pl.dat could not be saved:");
  EXPECT_EQ(notice.substr(80, 21), "         T  Try again");
  EXPECT_EQ(notice.substr(160, 33), "         L  Leave without saving ");
  const ProfileRead saved = parseProfile(tp.readFile("drive_D/avpro/pl.dat"));
  ASSERT_TRUE(saved.profile);
  EXPECT_EQ(saved.profile->pilotProfile[kPilotName], "FIRST NAME");

  // A flight logged before the failed leave is saved with its totals all the same.
  logAFlight();
  // The rename has to follow the flight. Logging already wrote the totals while the folder was
  // there, so what L gives up is the later name.
  renamePilot("SECOND NAME");
  tp.terminal.then([&] { fs::rename(drive / "avpro", drive / "away"); }).key(keys::kEsc).type("L");
  EXPECT_EQ(runLogbook().next, Next::startMenu);
  // The folder must be back before the files can be read for the checks.
  fs::rename(drive / "away", drive / "avpro");
  const ProfileRead left = parseProfile(tp.readFile("drive_D/avpro/pl.dat"));
  ASSERT_TRUE(left.profile);
  // The old name together with the new total shows that the flight was saved when it was logged,
  // not on leaving.
  EXPECT_EQ(left.profile->pilotProfile[kPilotName], "FIRST NAME");
  EXPECT_FLOAT_EQ(left.profile->hourTotals[kTotal], 1.0F);
  EXPECT_EQ(parseFlightLog(tp.readFile("drive_D/avpro/pllog.dat")).size(), 1U);
}

}  // namespace
}  // namespace logbook
