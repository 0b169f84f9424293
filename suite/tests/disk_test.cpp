/*
 * Works on real files in the test platform's directory, through names in DOS style whose case need
 * not match the disk. Failures are compared by the numbers dosCode makes of them.
 */
#include "suite/files/disk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

TEST(Disk, ReplaceWritesWholeAndKeepsTheSpellingOnDisk) {
  testing::TestPlatform tp;
  tp.writeFile("PL.DAT", "old");
  // The name differs from the file's only in case, so the old file must be replaced under its own
  // spelling and no second one made.
  EXPECT_TRUE(tp.disk.replaceFile("pl.dat", "new bytes").ok());
  EXPECT_EQ(tp.readFile("PL.DAT"), "new bytes");
  EXPECT_FALSE(tp.exists("pl.dat"));
  // Nothing of the temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tp.dir())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(Disk, AppendCreatesAndGrows) {
  testing::TestPlatform tp;
  EXPECT_TRUE(tp.disk.appendFile("pllog.dat", "ab,").ok());
  EXPECT_TRUE(tp.disk.appendFile("PLLOG.DAT", "cd,").ok());
  EXPECT_EQ(tp.readFile("pllog.dat"), "ab,cd,");
}

TEST(Disk, FailuresComeBackAsCodes) {
  testing::TestPlatform tp;
  const DiskStatus missingFile = tp.disk.readFile("none.dat").status;
  EXPECT_EQ(dosCode(missingFile), 258);
  EXPECT_FALSE(missingFile.reason.empty());
  // The drive is not there yet, which gives 2; once it is added, the missing directory on it gives
  // 259.
  EXPECT_EQ(dosCode(tp.disk.replaceFile("d:\\avpro\\pl.dat", "x")), 2);
  tp.addDrive('D');
  EXPECT_EQ(dosCode(tp.disk.appendFile("d:\\avpro\\pllog.dat", "x")), 259);
  EXPECT_EQ(dosCode(tp.disk.deleteFile("avlx.dat")), 258);
  tp.writeFile("avlx.$$$", "lines");
  tp.writeFile("avlx.dat", "old");
  // renameFile does not replace an existing target, so the old file has to be deleted before the
  // same call succeeds.
  EXPECT_EQ(dosCode(tp.disk.renameFile("avlx.$$$", "avlx.dat")), 261);
  EXPECT_EQ(dosCode(tp.disk.deleteFile("AVLX.DAT")), 0);
  EXPECT_EQ(dosCode(tp.disk.renameFile("avlx.$$$", "avlx.dat")), 0);
  EXPECT_EQ(tp.readFile("avlx.dat"), "lines");
}

TEST(Disk, RenameOverReplacesTheTargetInOneStepOrLeavesBoth) {
  testing::TestPlatform tp;
  tp.writeFile("avlx.$$$", "lines");
  tp.writeFile("AVLX.DAT", "old");
  EXPECT_TRUE(tp.disk.renameOver("avlx.$$$", "avlx.dat").ok());
  EXPECT_EQ(tp.readFile("AVLX.DAT"), "lines");
  EXPECT_FALSE(tp.exists("avlx.$$$"));
  // A missing source, or a target that may not be written, changes nothing.
  EXPECT_EQ(dosCode(tp.disk.renameOver("avlx.$$$", "avlx.dat")), 258);
  EXPECT_EQ(tp.readFile("AVLX.DAT"), "lines");
  tp.writeFile("avlx.$$$", "new lines");
  // On POSIX systems a plain rename over a read-only file needs only a writable directory and
  // would succeed, so the refusal has to come from a look at the target itself.
  std::filesystem::permissions(tp.dir() / "AVLX.DAT", std::filesystem::perms::owner_read);
  EXPECT_EQ(dosCode(tp.disk.renameOver("avlx.$$$", "avlx.dat")), 261);
  EXPECT_EQ(tp.readFile("AVLX.DAT"), "lines");
  EXPECT_EQ(tp.readFile("avlx.$$$"), "new lines");
}

}  // namespace
}  // namespace suite
