#include "suite/host/io/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/doubles/read_only_folder.h"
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

constexpr const char* kNotReadOnly =
    "the folder cannot be made read-only here (as root, it needs a bind mount)";

// Where no lock file can be made (a folder that may not be written), the
// data file itself is locked: one hold at a time there too, and one that
// takes the lock file once the folder may be written sees that hold. A lock
// file made before the folder became read-only is still the lock. Without
// the data file there is nothing to lock: no hold, and why.
TEST(FileLock, InAFolderThatCannotBeWrittenTheFileItselfIsLockedOrWhyNotIsSaid) {
  testing::TempDirectory dir;
  const fs::path profile = dir.path() / "pl.dat";
  std::ofstream(profile) << "profile";
  {
    testing::ReadOnlyFolder readOnly(dir.path());
    ASSERT_TRUE(readOnly.readOnly()) << kNotReadOnly;
    std::optional<FileLock> first(std::in_place, profile);
    ASSERT_EQ(first->outcome(), Outcome::held);
    EXPECT_TRUE(first->holdsTheFileItself());
    EXPECT_EQ(FileLock(profile).outcome(), Outcome::inUse);
    readOnly.makeWritable();
    EXPECT_EQ(FileLock(profile).outcome(), Outcome::inUse);
    EXPECT_FALSE(fs::exists(dir.path() / "pl.lck")) << "given up with the refusal";
    first.reset();
    EXPECT_EQ(testing::fileBytes(profile), "profile");
  }
  {
    const FileLock writer(profile);
    ASSERT_EQ(writer.outcome(), Outcome::held);
    EXPECT_FALSE(writer.holdsTheFileItself());
    const testing::ReadOnlyFolder readOnly(dir.path());
    ASSERT_TRUE(readOnly.readOnly()) << kNotReadOnly;
    const FileLock reader(profile);
    EXPECT_EQ(reader.outcome(), Outcome::inUse);
    EXPECT_EQ(reader.holder(), ::getpid());
  }
  // Nor is a named pipe in its place a file to lock.
  fs::remove(profile);
  for (const bool pipe : {false, true}) {
    if (pipe) {
      ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0);
    }
    const testing::ReadOnlyFolder readOnly(dir.path());
    ASSERT_TRUE(readOnly.readOnly()) << kNotReadOnly;
    const FileLock none(profile);
    EXPECT_EQ(none.outcome(), Outcome::impossible);
    EXPECT_TRUE(none.reason().starts_with("pl.lck cannot be made (")) << none.reason();
    EXPECT_TRUE(
        none.reason().ends_with(pipe ? ") and pl.dat is not a regular file" : ") and pl.dat is not there"))
        << none.reason();
  }
}

}  // namespace
}  // namespace suite::host
