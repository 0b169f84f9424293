/*
 * Checks that pl.dat and pllog.dat change together or not at all. A change is first recorded in an
 * intent, plintent.dat, then made in both files, and the intent is removed; a start that finds an
 * intent finishes it or refuses it. The tests stop the program at each write, plant good and bad
 * intents, fill the disk and make single writes fail, then look at the files, at leftovers beside
 * them and at the notice on the screen. The number of records and the TOTAL column, read as a
 * Pair, tell whether the two files agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "logbook/model/currency_entries.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/logbook_commit.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/crashing_disk.h"
#include "testing/doubles/tiny_filesystem.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
namespace keys = suite::keys;
using suite::testing::CrashingDisk;
using suite::testing::SimulatedCrash;
using suite::testing::TinyFilesystem;

// The log most tests start from. The second flight has VFR 0, so its hours are IFR, and it is the
// record that tests damage or cut short.
const std::vector<FlightRecord> kTwoFlights = {
    testing::loggedFlight("06-01-89", 1, {.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 2.1F}, "ONE"),
    testing::loggedFlight("06-02-89", 2, {.sel = 1.5F, .day = 1.5F, .vfr = 0.0F, .pic = 1.5F}, "TWO"),
};

// What the two files hold: the number of records and the TOTAL column.
struct Pair {
  std::size_t records = 0;
  float total = 0;
  // The totals are compared exactly, without a tolerance, so an expected total has to be the very
  // float that is read back from the profile's text.
  bool operator==(const Pair&) const = default;
};

// GoogleTest prints values with this operator when a comparison fails; without it a Pair would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Pair& pair) {
  return out << pair.records << " records, TOTAL " << pair.total;
}

// ASSERT cannot be used in a function that returns a value, so an unreadable profile is reported
// here and the run goes on with a TOTAL of -1, which matches no expected pair.
Pair pairOf(const suite::testing::TestPlatform& tp) {
  const ProfileRead profile = parseProfile(tp.readFile("pl.dat"));
  EXPECT_TRUE(profile.profile) << profile.problem;
  return {parseFlightLog(tp.readFile("pllog.dat")).size(),
          profile.profile ? profile.profile->hourTotals[kTotal] : -1.0F};
}

// The names in the directory that start with a point: temporaries.
std::vector<std::string> hiddenFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A replace writes its bytes to a file such as .pl.dat.a1B2c3 first, so a name with a leading
    // point shows that one was left behind.
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

constexpr const char* kCannotMount = "a tiny file system to fill needs root to be mounted";

class LogbookFilesTest : public SampleLogbookTest {
 protected:
  // Adds the log to the sample profile. The two files also serve as the reference copy in tests
  // where the program works on another drive.
  LogbookFilesTest() { tp.writeFile("pllog.dat", testing::flightLogBytes(kTwoFlights)); }

  // The logbook on drive D (storage option 1), on a tiny file system that
  // holds a copy of this fixture's two files; null where it cannot be mounted.
  std::unique_ptr<TinyFilesystem> logbookOnTinyDrive() {
    state.setOption(13, 1);
    const fs::path drive = tp.addDrive('D');
    auto tiny = std::make_unique<TinyFilesystem>(drive, 64);
    // Null tells the test to skip itself, as a failed mount says nothing about the logbook.
    if (!tiny->mounted()) return nullptr;
    // The directory and the files are made after the mount, because whatever was in the mount
    // point before would be hidden by it.
    fs::create_directories(drive / "avpro");
    tp.writeFile("drive_D/avpro/pl.dat", tp.readFile("pl.dat"));
    tp.writeFile("drive_D/avpro/pllog.dat", tp.readFile("pllog.dat"));
    return tiny;
  }
  // The two files on drive D as this fixture wrote them, and nothing beside them.
  void expectDriveUnchanged() const {
    // The copies in the test directory are the yardstick, so this holds only while the program
    // works on drive D and leaves them alone.
    EXPECT_EQ(tp.readFile("drive_D/avpro/pl.dat"), tp.readFile("pl.dat"));
    EXPECT_EQ(tp.readFile("drive_D/avpro/pllog.dat"), tp.readFile("pllog.dat"));
    EXPECT_EQ(hiddenFiles(tp.dir() / "drive_D/avpro"), std::vector<std::string>{});
    EXPECT_FALSE(tp.exists("drive_D/avpro/plintent.dat"));
  }

  // One run of function on a fresh copy of this fixture's files, through a
  // disk that stops the program at the chosen write. Returns whether the
  // crash came, and the pair the next start sees.
  struct CrashedRun {
    bool crashed = false;
    int writes = 0;
    Pair pair;
  };
  CrashedRun runWithCrash(int function, const std::string& keysTyped, int write,
                          CrashingDisk::Moment moment) {
    // Each run gets its own directory and terminal, so nothing from an earlier stop can affect it.
    suite::testing::TestPlatform fresh;
    fresh.writeFile("avwrnd.dat", "");
    fresh.writeFile("pl.dat", tp.readFile("pl.dat"));
    fresh.writeFile("pllog.dat", tp.readFile("pllog.dat"));
    // The run works on a copy, since the start below needs the state as it was before the program
    // ran.
    suite::SuiteState runState = state;
    runState.setLogbookFunction(static_cast<float>(function));
    // The files were written above without this disk, so write 0 is the first write of the program
    // itself.
    CrashingDisk crashing(fresh.disk);
    crashing.crashAt(write, moment);
    suite::Platform platform(fresh.terminal, fresh.clock, crashing, fresh.printers);
    CrashedRun run;
    fresh.terminal.type(keysTyped);
    // startLogbook ends by throwing: ProgramEnd on a normal way out, SimulatedCrash when the disk
    // stops it. Only the second sets crashed.
    try {
      Logbook(platform, runState).startLogbook();
    } catch (const SimulatedCrash&) {
      run.crashed = true;
    } catch (const suite::ProgramEnd&) {
    }
    run.writes = crashing.writes();
    // The next start: the logbook screen, left at once.
    suite::SuiteState next = state;
    // A new terminal drops the keys that the stopped run never read; otherwise they would be typed
    // into the next start.
    fresh.terminal = suite::testing::VirtualTerminal{};
    fresh.terminal.key(keys::kEsc);
    try {
      // This start uses the platform's own disk, which does not stop, so whatever it has to finish
      // is finished.
      Logbook(fresh.platform, next).startLogbook();
    } catch (const suite::ProgramEnd&) {
    }
    // The pair is read after the second start. Straight after the stop the files may disagree, and
    // that is allowed.
    run.pair = pairOf(fresh);
    EXPECT_FALSE(fresh.exists("plintent.dat"));
    EXPECT_EQ(hiddenFiles(fresh.dir()), std::vector<std::string>{});
    return run;
  }

  // Stops the run at every write and moment in turn; the next start always
  // sees the pair as before or as after.
  void expectBeforeOrAfterAtEveryStop(int function, const std::string& keysTyped, Pair after) {
    const Pair before = pairOf(tp);
    // A write number of -1 is never reached, so this run goes through to its end. It shows that
    // the change works and how many writes there are to stop at.
    const CrashedRun whole = runWithCrash(function, keysTyped, -1, CrashingDisk::Moment::before);
    ASSERT_FALSE(whole.crashed);
    EXPECT_EQ(whole.pair, after);
    // A change needs at least the intent, the profile and the log; with fewer writes the loop
    // would miss the stops between them.
    ASSERT_GE(whole.writes, 3);
    int sawBefore = 0;
    int sawAfter = 0;
    for (int write = 0; write < whole.writes; ++write) {
      for (CrashingDisk::Moment moment :
           {CrashingDisk::Moment::before, CrashingDisk::Moment::during, CrashingDisk::Moment::after}) {
        const CrashedRun run = runWithCrash(function, keysTyped, write, moment);
        EXPECT_TRUE(run.crashed) << write;
        // For a flight of 1.0 hours, three records with the old TOTAL, or two with the new one,
        // would be a half-made change and fail here.
        EXPECT_TRUE(run.pair == before || run.pair == after)
            << "stopped at write " << write << " moment " << static_cast<int>(moment) << ": " << run.pair;
        sawBefore += run.pair == before;
        sawAfter += run.pair == after;
      }
    }
    EXPECT_GT(sawBefore, 0);  // stopped ahead of the intent
    EXPECT_GT(sawAfter, 0);   // stopped after it: finished by the next start
  }
};

TEST_F(LogbookFilesTest, AStopAtAnyWriteOfAnAppendLeavesThePairBeforeOrAfter) {
  // MEL 1.0 in aircraft 1 on 01-01-89, then Esc.
  const Pair before = pairOf(tp);
  // Enter moves from SEL to MEL, 1 and Enter commit the hours, and l starts the questions:
  // aircraft 1, the date with its y, and X as the remarks.
  expectBeforeOrAfterAtEveryStop(1, "\r1\rl1\r010189yX\r\x1b", {3, before.total + 1.0F});
}

TEST_F(LogbookFilesTest, AStopAtAnyWriteOfTheResetLeavesThePairBeforeOrAfter) {
  // Function 3 asks for YES and empties the log along with the logged totals, so the pair after it
  // is no records and 0 hours.
  expectBeforeOrAfterAtEveryStop(3, "YES\r", {0, 0.0F});
}

// The intent of a flight appended to this fixture's log with new totals.
std::vector<suite::FileChange> appendChanges(const std::string& log, const std::string& profile,
                                             const LogbookProfile& after) {
  using Kind = suite::FileChange::Kind;
  // The profile comes first and the log second; tests rely on this when they take changes[1] for
  // the log. Each change carries the old length of its file, which for the append is also where
  // the new record begins.
  return {{Kind::replace, "pl.dat", profileBytes(after), static_cast<std::int64_t>(profile.size())},
          {Kind::append, "pllog.dat",
           flightRecordBytes(testing::loggedFlight("06-03-89", 1, {.mel = 1.0F}, "THREE")),
           static_cast<std::int64_t>(log.size())}};
}

TEST_F(LogbookFilesTest, AnIntentLeftBehindIsFinishedAndLeftoversRemoved) {
  LogbookProfile after = testing::sampleProfile();
  // 200 is not the old total plus this flight's 1.0, so finding it later shows that the profile
  // came from the intent and was not worked out again.
  after.hourTotals[kTotal] = 200.0F;
  const std::vector<suite::FileChange> changes =
      appendChanges(tp.readFile("pllog.dat"), tp.readFile("pl.dat"), after);
  // The empty folder name stands for the current directory, so the intent holds the bare names
  // pl.dat and pllog.dat.
  tp.writeFile("plintent.dat", suite::intentBytes(logbookCommitFiles(logbookFilesIn("")), changes));
  // Seven bytes of the record are already there. Adding the whole record after them would spoil
  // the log, so it has to be completed from its old length.
  tp.writeFile("pllog.dat", tp.readFile("pllog.dat") + changes[1].bytes.substr(0, 7));  // cut off mid-append
  // A temporary has six characters after its last point. The third name is in capitals and has to
  // be recognised all the same, while the second has seven characters and must stay.
  tp.writeFile(".pl.dat.a1B2c3", "half a profile");
  tp.writeFile(".pl.dat.keepme1", "not ours: seven characters");
  tp.writeFile(".PLLOG.DAT.zzzzzz", "a cut-off replace of the log");
  // Esc alone changes nothing in the logbook, so all that happens to the files happens at the
  // start.
  tp.terminal.key(keys::kEsc);
  run(1);
  EXPECT_EQ(pairOf(tp), (Pair{3, 200.0F}));
  EXPECT_FALSE(tp.exists("plintent.dat"));
  EXPECT_EQ(hiddenFiles(tp.dir()), std::vector<std::string>{".pl.dat.keepme1"});
}

// An intent of the version before the checksum, as it wrote them.
std::string earlierIntent(std::string_view kind, std::size_t logLength, const std::string& logBytes,
                          const std::string& profile) {
  // Nothing separates the log bytes from the profile bytes, so the lengths written ahead of them
  // tell where one stops and the other begins.
  return "AVPL INTENT 1\n" + std::string(kind) + "\n" + std::to_string(logLength) + "\n" +
         std::to_string(logBytes.size()) + "\n" + std::to_string(profile.size()) + "\n" + logBytes + profile +
         "END\n";
}

TEST_F(LogbookFilesTest, AnIntentOfTheEarlierFormIsFinishedWhenItPassesTheChecks) {
  LogbookProfile after = testing::sampleProfile();
  after.hourTotals[kTotal] = 200.0F;
  const std::string log = tp.readFile("pllog.dat");
  const std::vector<suite::FileChange> changes = appendChanges(log, tp.readFile("pl.dat"), after);
  // This form puts the log bytes ahead of the profile, the reverse of the order in changes.
  tp.writeFile("plintent.dat", earlierIntent("append", log.size(), changes[1].bytes, changes[0].bytes));
  tp.terminal.key(keys::kEsc);
  run(1);
  EXPECT_EQ(pairOf(tp), (Pair{3, 200.0F}));
  EXPECT_FALSE(tp.exists("plintent.dat"));

  LogbookProfile cleared = after;
  clearLoggedData(cleared);
  // A reset gives 0 as the log's length and no log bytes. It starts from the three records and 200
  // hours that the first half of the test has just left.
  tp.writeFile("plintent.dat", earlierIntent("reset", 0, "", profileBytes(cleared)));
  tp.terminal.key(keys::kEsc);
  run(1);
  EXPECT_EQ(pairOf(tp), (Pair{0, 0.0F}));
  EXPECT_FALSE(tp.exists("plintent.dat"));
}

// A damaged or planted intent is checked whole before anything is written:
// one that does not pass is reported, kept, and changes neither file.
TEST_F(LogbookFilesTest, AnIntentThatDoesNotPassStopsTheStartAndTouchesNothing) {
  using Kind = suite::FileChange::Kind;
  const suite::CommitFiles files = logbookCommitFiles(logbookFilesIn(""));
  const std::string profile = tp.readFile("pl.dat");
  const std::string log = tp.readFile("pllog.dat");
  // Old lengths are signed 64-bit numbers, and a size_t in a braced initializer would not be
  // converted to one without a cast.
  const auto size = [](const std::string& bytes) { return static_cast<std::int64_t>(bytes.size()); };
  LogbookProfile after = testing::sampleProfile();
  after.hourTotals[kTotal] = 200.0F;
  const std::string notAProfile = "JUNK,";
  const std::string good = suite::intentBytes(files, appendChanges(log, profile, after));
  std::string damaged = good;
  // One letter is exchanged for another, so every length still agrees and only the checksum can
  // tell.
  damaged[damaged.find("THREE")] = 'U';
  std::vector<suite::FileChange> otherLog = appendChanges(log, profile, after);
  // The intent now claims a log two bytes shorter than the real one. The extra two bytes are not
  // the beginning of the new record, so this is no append that was cut off.
  otherLog[1].oldLength = size(log) - 2;
  std::vector<suite::FileChange> halfRecord = appendChanges(log, profile, after);
  // Nine bytes end inside the 15-byte flight code. The intent is built after this cut and its
  // checksum is right, so the refusal has to come from a look at the record itself.
  halfRecord[1].bytes.resize(9);
  // Each case gives an intent and the reason the notice has to show. Those built by intentBytes
  // have a matching checksum, except the one damaged afterwards, and the earlier form has none at
  // all.
  const struct {
    const char* what;
    std::string intent;
    std::string problem;
  } cases[] = {
      {"a reset whose profile is not whole",
       suite::intentBytes(files, {{Kind::replace, "pl.dat", notAProfile, size(profile)},
                                  {Kind::replace, "pllog.dat", "", size(log)}}),
       "plintent.dat cannot be used: its profile is not whole."},
      {"damaged", damaged, "plintent.dat is damaged: its checksum does not match."},
      {"the log's old length", suite::intentBytes(files, otherLog),
       "pllog.dat has changed since the change was recorded."},
      {"half a record", suite::intentBytes(files, halfRecord),
       "plintent.dat cannot be used: its flight is not a whole record."},
      {"another file",
       suite::intentBytes(
           files, {{Kind::replace, "pl.dat", profile, size(profile)}, {Kind::replace, "avst.dat", "", 0}}),
       "plintent.dat is damaged: it names a file it may not change (avst.dat)."},
      {"the earlier form with a profile that is not whole", earlierIntent("reset", 0, "", notAProfile),
       "plintent.dat cannot be used: its profile is not whole."},
      {"the earlier form's reset that keeps hours", earlierIntent("reset", 0, "", profile),
       "plintent.dat cannot be used: its reset keeps hours in the totals."},
      {"the earlier form cut off", earlierIntent("append", log.size(), "", profile).substr(0, 30),
       "plintent.dat is damaged: it is not a whole intent."},
  };
  // The cases share one pair of files and only the intent is written anew, so a case that changed
  // either file would also be noticed by the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tp.writeFile("plintent.dat", c.intent);
    // These checks run while the notice is waiting for its key; once Enter is read the screen may
    // be different.
    tp.terminal.then([&] {
      EXPECT_EQ(tp.text(10, 10, 47), "The logbook files cannot be brought up to date:");
      EXPECT_EQ(tp.row(11).substr(9, c.problem.size()), c.problem);
      EXPECT_EQ(tp.text(13, 10, 52), "Nothing has been changed; plintent.dat is kept as it");
    });
    tp.terminal.key(keys::kEnter);
    run(1);
    EXPECT_EQ(tp.readFile("pl.dat"), profile);
    EXPECT_EQ(tp.readFile("pllog.dat"), log);
    // The refused intent has to be there byte for byte, as the notice promises.
    EXPECT_EQ(tp.readFile("plintent.dat"), c.intent);
  }
}

TEST_F(LogbookFilesTest, AnAppendRestoresALostFinalCommaAndRefusesACutOffRecord) {
  const std::string two = testing::flightLogBytes(kTwoFlights);
  // Only the comma that closes TWO is gone, so the record can still be made whole. Without a comma
  // put back first, the new flight code would become part of the remarks.
  tp.writeFile("pllog.dat", two.substr(0, two.size() - 1));
  tp.terminal.type("\r1\rl1\r010189yX\r").key(keys::kEsc);
  run(1);
  const std::vector<FlightRecord> records = parseFlightLog(tp.readFile("pllog.dat"));
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[1].remarks, "TWO");
  EXPECT_EQ(records[2].remarks, "X");

  // Nine bytes of a code with no comma after them cannot be completed by adding one, so here the
  // append is refused.
  const std::string cutOff = two + kTwoFlights[0].flightCode.substr(0, 9);
  tp.writeFile("pllog.dat", cutOff);
  const std::string profile = tp.readFile("pl.dat");
  std::string notice;
  tp.terminal.type("\r1\rl1\r010189yX\r").then([&] { notice = tp.row(10) + tp.row(11) + tp.row(13); });
  // Enter closes the notice. The flight is still in the grid, so Esc asks about it and y abandons
  // it.
  tp.terminal.key(keys::kEnter).key(keys::kEsc).type("y");
  run(1);
  // The notice begins in column 10. In the joined rows of 80 characters that is offset 9 for the
  // first row, 89 for the second and 169 for the third.
  EXPECT_EQ(notice.substr(9, 45), "The flight could not be added to pllog.dat:  ");
  EXPECT_EQ(notice.substr(89, 52), "the flight log pllog.dat ends in a cut-off record.  ");
  EXPECT_EQ(notice.substr(169, 53), "Nothing has been logged; the flight stays in the grid");
  EXPECT_EQ(tp.readFile("pllog.dat"), cutOff);
  EXPECT_EQ(tp.readFile("pl.dat"), profile);
}

TEST_F(LogbookFilesTest, TheReportOfADamagedLogSaysSo) {
  std::vector<FlightRecord> flights = kTwoFlights;
  flights[1].flightCode.resize(9);
  // The log holds one good record, one whose code is only nine bytes long, and a last one that
  // stops after the code and its comma.
  tp.writeFile("pllog.dat", testing::flightLogBytes(flights) + kTwoFlights[0].flightCode + ",");
  std::string notice;
  // The two records are polled for a key; the notice comes after the report.
  tp.terminal.type("PA").idlePolls(2).then(
      [&] { notice = tp.row(10) + tp.row(11) + tp.row(12) + tp.row(14); });
  // No key is typed for the notice: it has to give way once the time has passed.
  tp.terminal.wait(3000);
  run(2);
  EXPECT_EQ(notice.substr(9, 37), "The flight log pllog.dat is damaged: ");
  EXPECT_EQ(notice.substr(89, 70), "1 record(s) with a damaged flight code, the first record 2.           ");
  EXPECT_EQ(notice.substr(169, 48), "Its last record is cut off and was not printed. ");
  EXPECT_EQ(notice.substr(249, 36), "The other records have been printed.");
  testing::Printout printout(state.aircraftList);
  // The flights are worked out in a statement of their own so that this call comes before end();
  // within one sum the order of the two calls would not be fixed.
  const std::string lines = printout.flights(flights);
  // The record with the damaged code is on paper too; only the cut-off one is left out.
  EXPECT_EQ(paper(), testing::kProbeLine + testing::sampleHeader() + lines + printout.end());
}

TEST_F(LogbookFilesTest, AFullDiskChangesNothingAndTheNextAttemptWorks) {
  const std::unique_ptr<TinyFilesystem> tiny = logbookOnTinyDrive();
  if (!tiny) GTEST_SKIP() << kCannotMount;
  tiny->fill();

  // A flight: refused with the reason, the flight kept in the grid until abandoned.
  std::string notice;
  // The intent is the first thing written, so a full disk refuses the flight before either file is
  // touched.
  tp.terminal.type("\r1\rl1\r010189yX\r").then([&] { notice = tp.row(10) + tp.row(11); });
  tp.terminal.key(keys::kEnter).key(keys::kEsc).type("y");
  run(1);
  EXPECT_EQ(notice.substr(9, 52), "The flight could not be added to d:\\avpro\\pllog.dat:");
  // The reason is the operating system's own message and is looked for anywhere in the two rows.
  EXPECT_NE(notice.find("No space left on device"), std::string::npos) << "[" << notice << "]";
  expectDriveUnchanged();

  // A profile change: the save fails and is given up.
  tp.terminal.type("c1\rNEW NAME\r")
      .key(keys::kEsc)
      .then([&] { notice = tp.row(10) + tp.row(11); })
      .type("L");
  run(1);
  EXPECT_EQ(notice.substr(9, 52), "The logbook file d:\\avpro\\pl.dat could not be saved:");
  expectDriveUnchanged();

  // With room again both work.
  tiny->makeRoom();
  // A flight and a new name in one session: both the joint change and the separate save on leaving
  // have to work on the drive that refused them before.
  tp.terminal.type("\r1\rl1\r010189yX\r").type("c1\rNEW NAME\r").key(keys::kEsc);
  run(1);
  EXPECT_EQ(parseFlightLog(tp.readFile("drive_D/avpro/pllog.dat")).size(), 3U);
  const ProfileRead saved = parseProfile(tp.readFile("drive_D/avpro/pl.dat"));
  ASSERT_TRUE(saved.profile);
  EXPECT_EQ(saved.profile->pilotProfile[kPilotName], "NEW NAME");
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kTotal], testing::sampleProfile().hourTotals[kTotal] + 1.0F);
}

// Room for the intent and no more: the disk fills while the profile is
// replaced. The change is given up whole, the intent removed, and the next
// attempt with room works; the profile save at the end is tried again.
TEST_F(LogbookFilesTest, ADiskThatFillsDuringAChangeChangesNothingAndTheNextAttemptWorks) {
  const std::unique_ptr<TinyFilesystem> tiny = logbookOnTinyDrive();
  if (!tiny) GTEST_SKIP() << kCannotMount;
  // Both changes stop at the same point, because the profile is replaced before the log. The
  // heading therefore speaks of the log and the reason of the profile.
  const std::string profileProblem = "d:\\avpro\\pl.dat could not be saved: No space left on device.";
  const struct {
    const char* what;
    int function;
    std::string keysTyped;
    std::string heading;
  } changes[] = {
      {"flight", 1, "\r1\rl1\r010189yX\r", "The flight could not be added to d:\\avpro\\pllog.dat:"},
      {"reset", 3, "YES\r", "The flight log d:\\avpro\\pllog.dat could not be emptied:"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    tiny->leaveRoom(4);
    std::string notice;
    tp.terminal.type(change.keysTyped).then([&] { notice = tp.row(10) + tp.row(11); }).key(keys::kEnter);
    // A refused flight stays in the grid and has to be abandoned before the program can leave. A
    // refused reset leaves nothing to ask about.
    if (change.function == 1) tp.terminal.key(keys::kEsc).type("y");
    run(change.function);
    EXPECT_EQ(notice.substr(9, change.heading.size()), change.heading);
    EXPECT_EQ(notice.substr(89, profileProblem.size()), profileProblem) << "[" << notice << "]";
    // By now the intent had been written, so this also checks that giving up the change removes it
    // again.
    expectDriveUnchanged();
    tiny->makeRoom();
  }

  // The save of a changed profile on leaving: refused, tried again with room.
  tiny->leaveRoom(0);
  std::string notice;
  tp.terminal.type("c1\rNEW NAME\r")
      .key(keys::kEsc)
      .then([&] {
        notice = tp.row(10) + tp.row(11);
        // This has to be checked while the notice is still up, because T then saves the profile
        // and the drive no longer matches the copies.
        expectDriveUnchanged();
        tiny->makeRoom();
      })
      .type("T");
  run(1);
  EXPECT_EQ(notice.substr(9, 52), "The logbook file d:\\avpro\\pl.dat could not be saved:");
  const ProfileRead saved = parseProfile(tp.readFile("drive_D/avpro/pl.dat"));
  ASSERT_TRUE(saved.profile);
  EXPECT_EQ(saved.profile->pilotProfile[kPilotName], "NEW NAME");
}

// A disk that takes the record and the new profile but cannot take the log's
// record (the first append) nor the profile put back (its second replace):
// the flight is left pending for the next start.
class PendingDisk : public suite::host::PosixDisk {
 public:
  explicit PendingDisk(const fs::path& directory) : PosixDisk(directory, {}) {}
  suite::DiskStatus replaceFile(std::string_view name, std::string_view bytes) override {
    // The name is compared first, so the counter moves for the profile alone and the intent's own
    // writes are not counted. Calls after the second go through again.
    if (name == "pl.dat" && ++profileReplaces_ == 2) return kFull;
    return PosixDisk::replaceFile(name, bytes);
  }
  suite::DiskStatus appendFile(std::string_view name, std::string_view bytes) override {
    // Only the first append fails, so the record can be added when the pending change is taken up
    // again.
    if (name == "pllog.dat" && ++appends_ == 1) return kFull;
    return PosixDisk::appendFile(name, bytes);
  }

 private:
  static inline const suite::DiskStatus kFull{suite::DiskError::diskFull, "No space left on device"};
  int profileReplaces_ = 0;
  int appends_ = 0;
};

TEST_F(LogbookFilesTest, APendingFlightIsFinishedBeforeTheNextChangeAndIsNotLost) {
  // The trace of the first flight: intent written, profile replaced, append refused, old profile
  // not put back. The files disagree at that point, and only the intent can settle it.
  const Pair before = pairOf(tp);
  PendingDisk disk(tp.dir());
  // The terminal, clock and printers are the fixture's; just the disk is exchanged.
  suite::Platform platform(tp.terminal, tp.clock, disk, tp.printers);
  std::string notice;
  // Two flights of MEL 1.0, then a new name and Esc.
  tp.terminal.type("\r1\rl1\r010189yX\r")
      .then([&] { notice = platform.console.rowText(10); })
      .key(keys::kEnter);
  // The second flight is typed straight away into an empty grid: a pending flight counts as logged
  // and is not left there to be typed or logged twice.
  tp.terminal.type("\r1\rl1\r010289yY\r").type("c1\rNEW NAME\r").key(keys::kEsc);
  state.setLogbookFunction(1);
  try {
    Logbook(platform, state).startLogbook();
  } catch (const suite::ProgramEnd&) {
  }
  EXPECT_EQ(notice.substr(9, 41), "The flight could not be saved completely:");
  EXPECT_FALSE(tp.exists("plintent.dat"));
  // The intent's profile knows only the first flight. If it were finished after the second one, it
  // would take that hour away again, so the sum of both shows the right order.
  EXPECT_EQ(pairOf(tp), (Pair{before.records + 2, before.total + 2.0F}));
  EXPECT_EQ(savedProfile().pilotProfile[kPilotName], "NEW NAME");
  const std::vector<FlightRecord> records = parseFlightLog(tp.readFile("pllog.dat"));
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records[2].remarks, "X");
  EXPECT_EQ(records[3].remarks, "Y");
}

TEST_F(LogbookFilesTest, OnlyARegularWritableProfileIsUsed) {
  // A pipe of that name is refused at once, not waited on.
  fs::remove(tp.dir() / "pl.dat");
  // Opening a pipe for reading normally waits until something opens it for writing, which never
  // happens here, so the program has to notice the file type without such a wait.
  ASSERT_EQ(::mkfifo((tp.dir() / "pl.dat").c_str(), 0600), 0);
  std::string notice;
  tp.terminal.then([&] { notice = tp.row(10) + tp.row(11); }).key(keys::kEnter);
  // Real time is measured, since the test clock would not show a program that hangs.
  const auto start = std::chrono::steady_clock::now();
  run(1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(notice.substr(9, 47), "The logbook file pl.dat cannot be used:        ");
  EXPECT_EQ(notice.substr(89, 51), "it cannot be read: it is not a regular file.       ");
  EXPECT_TRUE(fs::is_fifo(tp.dir() / "pl.dat"));

  // A saved profile keeps the permissions the pilot gave the file.
  fs::remove(tp.dir() / "pl.dat");
  // The pipe had to be removed first, as a profile written to that name would otherwise go into
  // the pipe.
  writeProfile(testing::sampleProfile());
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(tp.dir() / "pl.dat", shared);
  tp.terminal.type("c1\rNEW NAME\r").key(keys::kEsc);
  run(1);
  EXPECT_EQ(savedProfile().pilotProfile[kPilotName], "NEW NAME");
  // A replace puts a new file in place of the old one, so the permissions have to be carried over;
  // they do not stay by themselves.
  EXPECT_EQ(fs::status(tp.dir() / "pl.dat").permissions() & fs::perms::all, shared);

  // A profile the pilot made read-only is not replaced behind their back.
  fs::remove(tp.dir() / "pl.dat");
  writeProfile(testing::sampleProfile());
  const std::string profile = tp.readFile("pl.dat");
  // Replacing a file by renaming needs write permission for the directory and not for the file, so
  // the system would let it through and the program has to look at the permissions itself.
  fs::permissions(tp.dir() / "pl.dat", fs::perms::owner_read | fs::perms::group_read);
  tp.terminal.type("c1\rNEW NAME\r")
      .key(keys::kEsc)
      .then([&] { notice = tp.row(10) + tp.row(11); })
      .type("L");
  run(1);
  EXPECT_EQ(notice.substr(9, 47), "The logbook file pl.dat could not be saved:    ");
  EXPECT_EQ(notice.substr(89, 22), "the file is read-only.");
  // L has given up the save, so the old name is still in the file and its read-only permissions
  // are as they were set.
  EXPECT_EQ(tp.readFile("pl.dat"), profile);
  EXPECT_EQ(fs::status(tp.dir() / "pl.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
}

}  // namespace
}  // namespace logbook
