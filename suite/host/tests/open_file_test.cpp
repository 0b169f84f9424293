/*
 * Creates files through a PosixFileCreator in a temporary folder and reads them back by path, so
 * that what is checked is what reached the disk. The creator works on a PosixDisk set on that
 * folder, and createFile gives a status together with an open file, or with null when it is
 * refused. One test follows a file from creation to after its close, the other goes through names
 * that must be refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "suite/host/io/posix_open_file.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;

using suite::testing::fileBytes;

TEST(PosixFileCreator, ACreatedFileIsEmptiedWrittenAsItGoesAndClosedWithACheck) {
  suite::testing::TempDirectory dir;
  std::ofstream(dir.path() / "DUAT.TMP") << "the last capture, longer than the next";
  PosixDisk disk(dir.path(), {});
  PosixFileCreator creator(disk);
  CreatedFile created = creator.createFile("duat.tmp");
  ASSERT_NE(created.file, nullptr) << created.status.reason;
  std::unique_ptr<OpenFile> file = std::move(created.file);
  EXPECT_EQ(fileBytes(dir.path() / "DUAT.TMP"), "") << "the old spelling is emptied and written over";
  EXPECT_TRUE(file->write("first ").ok());
  EXPECT_EQ(fileBytes(dir.path() / "DUAT.TMP"), "first ") << "unbuffered";
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. The 6 bytes before and these 9 make the 15 compared below.
  EXPECT_TRUE(file->write(std::string("\0second\r\n", 9)).ok());
  EXPECT_TRUE(file->close().ok());
  EXPECT_TRUE(file->close().ok());
  EXPECT_FALSE(file->write("late").ok());
  EXPECT_EQ(fileBytes(dir.path() / "DUAT.TMP"), std::string("first \0second\r\n", 15));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "never doubled";
}

TEST(PosixFileCreator, ADirectoryAReadOnlyFileOrAMissingDriveIsRefused) {
  suite::testing::TempDirectory dir;
  fs::create_directory(dir.path() / "duat.tmp");
  std::ofstream(dir.path() / "kept.tmp") << "kept";
  fs::permissions(dir.path() / "kept.tmp", fs::perms::owner_read);
  PosixDisk disk(dir.path(), {});
  PosixFileCreator creator(disk);
  struct Case {
    const char* name;
    DiskError error;
  };
  for (const Case& c :
       {Case{"duat.tmp", DiskError::accessDenied}, Case{"kept.tmp", DiskError::accessDenied},
        Case{"B:duat.tmp", DiskError::notReady}, Case{"nodir\\duat.tmp", DiskError::pathNotFound}}) {
    const CreatedFile created = creator.createFile(c.name);
    EXPECT_EQ(created.file, nullptr) << c.name;
    EXPECT_EQ(created.status.error, c.error) << c.name;
  }
  // A refusal must come before any emptying, since creating over an existing file empties it.
  EXPECT_EQ(fileBytes(dir.path() / "kept.tmp"), "kept");
}

}  // namespace
}  // namespace suite::host
