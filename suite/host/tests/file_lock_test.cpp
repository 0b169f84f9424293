#include "suite/host/io/file_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;
using Outcome = FileLock::Outcome;

// One hold at a time: a second is refused and told the holder, and after the
// release the lock file is gone and the next one holds.
TEST(FileLock, HoldsTheFileForOneAndTellsTheOthersWho) {
  testing::TempDirectory dir;
  const fs::path profile = dir.path() / "pl.dat";
  std::optional<FileLock> first(std::in_place, profile);
  ASSERT_EQ(first->outcome(), Outcome::held);
  EXPECT_EQ(first->lockFile(), dir.path() / "pl.lck");
  EXPECT_EQ(testing::fileBytes(dir.path() / "pl.lck"), std::to_string(::getpid()) + "\n");
  {
    const FileLock second(profile);
    EXPECT_EQ(second.outcome(), Outcome::inUse);
    EXPECT_EQ(second.holder(), ::getpid());
  }
  // A holder the file does not name, or one that has ended, is not told.
  for (const char* holder : {"", "someone\n", "2147483646\n"}) {
    std::ofstream(dir.path() / "pl.lck") << holder;
    const FileLock second(profile);
    EXPECT_EQ(second.outcome(), Outcome::inUse) << holder;
    EXPECT_EQ(second.holder(), std::nullopt) << holder;
  }
  first.reset();
  EXPECT_FALSE(fs::exists(dir.path() / "pl.lck"));
  EXPECT_EQ(FileLock(profile).outcome(), Outcome::held);
}

// A lock file left by a program that crashed holds nothing, and is taken
// over with this one's id alone in it, whatever its length; a file kept
// through a link is locked beside the file the link names; where no lock
// file can be made the program runs without one.
TEST(FileLock, IsTakenOverBesideTheLinkedFileOrGoneWithout) {
  testing::TempDirectory dir;
  for (const char* crashed : {"2147483646\n", "7\n"}) {
    std::ofstream(dir.path() / "avduat.lck") << crashed;
    {
      const FileLock takenOver(dir.path() / "avduat.dat");
      EXPECT_EQ(takenOver.outcome(), Outcome::held) << crashed;
      EXPECT_EQ(testing::fileBytes(dir.path() / "avduat.lck"), std::to_string(::getpid()) + "\n") << crashed;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "avduat.lck")) << crashed;
  }

  fs::create_directories(dir.path() / "synced");
  fs::create_symlink("synced/pl.dat", dir.path() / "pl.dat");
  const FileLock linked(dir.path() / "pl.dat");
  EXPECT_EQ(linked.outcome(), Outcome::held);
  EXPECT_EQ(linked.lockFile(), dir.path() / "synced" / "pl.lck");
  EXPECT_EQ(FileLock(dir.path() / "synced" / "pl.dat").outcome(), Outcome::inUse);

  EXPECT_EQ(FileLock(dir.path() / "missing" / "pl.dat").outcome(), Outcome::unlocked);
}

}  // namespace
}  // namespace suite::host
