#include "suite/files/file_commit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/doubles/crashing_disk.h"
#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

namespace fs = std::filesystem;
using testing::CrashingDisk;
using testing::SimulatedCrash;
using Kind = FileChange::Kind;
using Outcome = CommitResult::Outcome;

// Every file in the directory, hidden temporaries too, with its bytes.
using Files = std::map<std::string, std::string>;

CommitFiles threeFiles() {
  return {"", "intent.dat", "TEST INTENT 1", {"one.dat", "two.dat", "log.dat"}, nullptr, nullptr};
}

// one.dat replaced, two.dat made, log.dat appended to.
std::vector<FileChange> threeChanges() {
  return {{Kind::replace, "one.dat", "ONE NEW"},
          {Kind::replace, "two.dat", "TWO NEW"},
          {Kind::append, "log.dat", "+MORE"}};
}

class FileCommitTest : public ::testing::Test {
 protected:
  FileCommitTest() {
    tp.writeFile("one.dat", "ONE OLD, LONGER");
    tp.writeFile("log.dat", "LOG");
  }
  Files files() const {
    Files found;
    for (const fs::directory_entry& entry : fs::directory_iterator(tp.dir()))
      found[entry.path().filename().string()] = tp.readFile(entry.path().filename());
    return found;
  }
  static Files withIntent(Files files, const std::string& intent) {
    files["intent.dat"] = intent;
    return files;
  }

  // Resets the directory to before and commits through disk; true when it
  // was stopped.
  bool stoppedCommit(Disk& disk) {
    for (const auto& [name, bytes] : files()) fs::remove(tp.dir() / name);
    for (const auto& [name, bytes] : before) tp.writeFile(name, bytes);
    try {
      commitChanges(disk, threeFiles(), threeChanges());
    } catch (const SimulatedCrash&) {
      return true;
    }
    return false;
  }
  // The intent a commit of the three changes writes, as the files stand.
  std::vector<FileChange> recorded() const {
    std::vector<FileChange> changes = threeChanges();
    changes[0].oldLength = 15;
    changes[2].oldLength = 3;
    return changes;
  }

  testing::TestPlatform tp;
  const Files before{{"one.dat", "ONE OLD, LONGER"}, {"log.dat", "LOG"}};
  const Files after{{"one.dat", "ONE NEW"}, {"two.dat", "TWO NEW"}, {"log.dat", "LOG+MORE"}};
};

// A kill or a power cut at any write: the next start finds every file as it
// was or every file changed, and nothing beside them.
TEST_F(FileCommitTest, AStopAtAnyWriteIsFinishedOrUndoneByTheNextStart) {
  CrashingDisk counting(tp.disk);
  ASSERT_FALSE(stoppedCommit(counting));
  EXPECT_EQ(files(), after);
  ASSERT_EQ(counting.writes(), 5);  // the intent, three changes, the intent removed
  int sawBefore = 0;
  int sawAfter = 0;
  for (int write = 0; write < counting.writes(); ++write) {
    for (const CrashingDisk::Moment moment :
         {CrashingDisk::Moment::before, CrashingDisk::Moment::during, CrashingDisk::Moment::after}) {
      CrashingDisk crashing(tp.disk);
      crashing.crashAt(write, moment);
      EXPECT_TRUE(stoppedCommit(crashing)) << write;
      EXPECT_TRUE(finishPendingCommit(tp.disk, threeFiles()).ok()) << write;
      const Files next = files();
      EXPECT_TRUE(next == before || next == after)
          << "stopped at write " << write << " moment " << static_cast<int>(moment);
      sawBefore += next == before;
      sawAfter += next == after;
    }
  }
  EXPECT_GT(sawBefore, 0);  // stopped ahead of the intent: undone
  EXPECT_GT(sawAfter, 0);   // stopped after it: finished
}

// A file that refuses its write (an immutable file): the files already
// changed are put back and the intent removed. When one of them cannot be
// put back either, the intent stays; a next start that cannot write a file
// keeps it too, and the one after finishes the commit.
TEST_F(FileCommitTest, AChangeThatFailsPutsTheOthersBackOrLeavesTheCommitPending) {
  CrashingDisk refusing(tp.disk);
  refusing.refuseWritesOf("log.dat");
  const CommitResult refused = commitChanges(refusing, threeFiles(), threeChanges());
  EXPECT_EQ(refused.outcome, Outcome::notDone);
  EXPECT_EQ(refused.problem, "log.dat could not be written: Operation not permitted");
  EXPECT_EQ(files(), before);

  CrashingDisk stuck(tp.disk);
  stuck.refuseWritesOf("log.dat");
  stuck.refuseWritesOf("two.dat", 1);  // made, then not removed again
  EXPECT_EQ(commitChanges(stuck, threeFiles(), threeChanges()).outcome, Outcome::pending);
  const std::string intent = intentBytes(threeFiles(), recorded());
  EXPECT_EQ(files(),
            withIntent({{"one.dat", "ONE OLD, LONGER"}, {"two.dat", "TWO NEW"}, {"log.dat", "LOG"}}, intent));

  CrashingDisk stillStuck(tp.disk);
  stillStuck.refuseWritesOf("log.dat");
  const CommitResult pending = finishPendingCommit(stillStuck, threeFiles());
  EXPECT_EQ(pending.outcome, Outcome::pending);
  EXPECT_EQ(pending.problem, "log.dat could not be written: Operation not permitted");
  EXPECT_EQ(files(),
            withIntent({{"one.dat", "ONE NEW"}, {"two.dat", "TWO NEW"}, {"log.dat", "LOG"}}, intent));
  EXPECT_TRUE(finishPendingCommit(tp.disk, threeFiles()).ok());
  EXPECT_EQ(files(), after);
}

// A file that someone else removed before it could be put back is as it was
// before the commit: it counts as put back, and the intent goes.
TEST_F(FileCommitTest, AFileAlreadyGoneWhenPutBackCountsAsPutBack) {
  class RemovingFirst : public CrashingDisk {
   public:
    RemovingFirst(host::PosixDisk& disk, fs::path gone) : CrashingDisk(disk), gone_(std::move(gone)) {}
    DiskStatus appendFile(std::string_view dosName, std::string_view bytes) override {
      fs::remove(gone_);
      return CrashingDisk::appendFile(dosName, bytes);
    }

   private:
    fs::path gone_;
  };
  RemovingFirst disk(tp.disk, tp.dir() / "two.dat");
  disk.refuseWritesOf("log.dat");
  const CommitResult result = commitChanges(disk, threeFiles(), threeChanges());
  EXPECT_EQ(result.outcome, Outcome::notDone);
  EXPECT_EQ(files(), before);
}

// A drive or directory that is not there holds no intent: the start goes on
// to the owner's own reading, which says the files are not there.
TEST_F(FileCommitTest, AMissingDirectoryHoldsNoIntent) {
  tp.addDrive('D');
  for (const char* directory : {"c:\\avpro\\", "d:\\avpro\\"}) {
    CommitFiles elsewhere = threeFiles();
    elsewhere.directory = directory;
    const CommitResult result = finishPendingCommit(tp.disk, elsewhere);
    EXPECT_TRUE(result.ok()) << directory << ": " << result.problem;
  }
}

// An intent is checked whole before it is acted on: one that does not pass
// changes nothing and stays as it is.
TEST_F(FileCommitTest, AnIntentThatDoesNotPassChangesNothingAndIsKept) {
  const std::string good = intentBytes(threeFiles(), recorded());
  std::string flipped = good;
  flipped[flipped.find("ONE NEW")] = 'X';
  std::vector<FileChange> outside = recorded();
  outside[1].file = "../two.dat";
  std::vector<FileChange> twice = recorded();
  twice[1].file = "one.dat";
  std::vector<FileChange> shorter = recorded();
  shorter[0].oldLength = 3;
  std::vector<FileChange> otherLog = recorded();
  otherLog[2].oldLength = 2;
  CommitFiles refusing = threeFiles();
  refusing.check = [](const std::vector<FileChange>& changes) {
    return changes[1].bytes == "TWO NEW" ? "two.dat is not wanted" : "";
  };
  const struct {
    const char* what;
    std::string intent;
    CommitFiles files;
    std::string problem;
  } cases[] = {
      {"damaged", flipped, threeFiles(), "intent.dat is damaged: its checksum does not match"},
      {"cut off", good.substr(0, good.size() - 3), threeFiles(),
       "intent.dat is damaged: it is not a whole intent"},
      {"outside", intentBytes(threeFiles(), outside), threeFiles(),
       "intent.dat is damaged: it names a file it may not change (../two.dat)"},
      {"twice", intentBytes(threeFiles(), twice), threeFiles(),
       "intent.dat is damaged: it names a file twice (one.dat)"},
      {"another file", intentBytes(threeFiles(), shorter), threeFiles(),
       "one.dat has changed since the change was recorded"},
      {"another log", intentBytes(threeFiles(), otherLog), threeFiles(),
       "log.dat has changed since the change was recorded"},
      {"owner's check", good, refusing, "intent.dat cannot be used: two.dat is not wanted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tp.writeFile("intent.dat", c.intent);
    const CommitResult result = finishPendingCommit(tp.disk, c.files);
    EXPECT_EQ(result.outcome, Outcome::notDone);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(files(), withIntent(before, c.intent));
    // A new commit is refused while the intent stands.
    EXPECT_EQ(commitChanges(tp.disk, c.files, threeChanges()).problem,
              "an earlier change cannot be finished: " + c.problem);
    EXPECT_EQ(files(), withIntent(before, c.intent));
  }
  const IntentRead read = parseIntent(threeFiles(), good);
  ASSERT_TRUE(read.changes);
  EXPECT_EQ(*read.changes, recorded());
}

}  // namespace
}  // namespace suite
