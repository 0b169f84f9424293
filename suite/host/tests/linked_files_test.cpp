#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/posix_open_file.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;

// A folder of data files, and a folder beside it whose names are links to
// them, as a pilot keeps the files in a synced folder.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class LinkedFilesTest : public ::testing::Test {
 protected:
  LinkedFilesTest() : disk_(dir_.path() / "here", {}) {
    fs::create_directories(here());
    fs::create_directories(kept());
  }

  fs::path here() const { return dir_.path() / "here"; }
  fs::path kept() const { return dir_.path() / "kept"; }
  // here/NAME, a link (relative, as ln -s makes it) to kept/NAME holding bytes.
  void linkTo(const std::string& name, const std::string& bytes) {
    write(kept() / name, bytes);
    fs::create_symlink(fs::path("..") / "kept" / name, here() / name);
  }
  // The names in a folder.
  static std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  testing::TempDirectory dir_;
  PosixDisk disk_;
};

// Each way of writing a file goes to the file a link names; the link stays
// and nothing is left beside either.
TEST_F(LinkedFilesTest, EveryWriteGoesThroughTheLinkAndTheLinkStays) {
  linkTo("pl.dat", "old profile");
  linkTo("pllog.dat", "a,");
  linkTo("avlx.dat", "old export");
  linkTo("duat.tmp", "old capture");
  linkTo("state.ini", "old state");
  write(here() / "avlx.$$$", "unsorted");
  EXPECT_TRUE(disk_.replaceFile("PL.DAT", "new profile").ok());
  EXPECT_TRUE(disk_.appendFile("pllog.dat", "b,").ok());
  EXPECT_TRUE(disk_.renameOver("avlx.$$$", "avlx.dat").ok());
  PosixFileCreator files(disk_);
  CreatedFile created = files.createFile("duat.tmp");
  ASSERT_TRUE(created.status.ok());
  std::unique_ptr<OpenFile> capture = std::move(created.file);
  EXPECT_TRUE(capture->write("new capture").ok());
  EXPECT_TRUE(capture->close().ok());
  EXPECT_TRUE(replaceHostFile(here() / "state.ini", "state").ok());

  EXPECT_EQ(testing::fileBytes(kept() / "pl.dat"), "new profile");
  EXPECT_EQ(testing::fileBytes(kept() / "pllog.dat"), "a,b,");
  EXPECT_EQ(testing::fileBytes(kept() / "avlx.dat"), "unsorted");
  EXPECT_EQ(testing::fileBytes(kept() / "duat.tmp"), "new capture");
  EXPECT_EQ(testing::fileBytes(kept() / "state.ini"), "state");
  for (const char* name : {"pl.dat", "pllog.dat", "avlx.dat", "duat.tmp", "state.ini"})
    EXPECT_TRUE(fs::is_symlink(here() / name)) << name;
  EXPECT_EQ(names(here()),
            (std::vector<std::string>{"avlx.dat", "duat.tmp", "pl.dat", "pllog.dat", "state.ini"}));
  EXPECT_EQ(names(kept()),
            (std::vector<std::string>{"avlx.dat", "duat.tmp", "pl.dat", "pllog.dat", "state.ini"}));
}

// A chain of links, an absolute link and a link to a file not yet made all
// name one file; what a cut-off replace left is found beside that file, and
// a delete removes the file and keeps the link.
TEST_F(LinkedFilesTest, ALinkNamesItsFileForEveryOperation) {
  write(kept() / "avduat.dat", "old settings");
  fs::create_symlink(kept() / "avduat.dat", dir_.path() / "absolute");
  fs::create_symlink(dir_.path() / "absolute", here() / "avduat.dat");
  EXPECT_TRUE(disk_.replaceFile("avduat.dat", "new settings").ok());
  EXPECT_EQ(testing::fileBytes(kept() / "avduat.dat"), "new settings");
  EXPECT_TRUE(fs::is_symlink(here() / "avduat.dat"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "absolute"));

  write(kept() / ".avduat.dat.Ab12Cd", "cut off");
  disk_.removeLeftoverTemporaries("avduat.dat");
  EXPECT_FALSE(fs::exists(kept() / ".avduat.dat.Ab12Cd"));

  fs::create_symlink(fs::path("..") / "kept" / "new.dat", here() / "new.dat");
  EXPECT_TRUE(disk_.replaceFile("new.dat", "made").ok());
  EXPECT_EQ(testing::fileBytes(kept() / "new.dat"), "made");
  EXPECT_TRUE(disk_.deleteFile("new.dat").ok());
  EXPECT_FALSE(fs::exists(kept() / "new.dat"));
  EXPECT_TRUE(fs::is_symlink(here() / "new.dat"));
}

// A link may name a file on another file system, where no rename reaches:
// the file is written there whole and the source removed.
TEST_F(LinkedFilesTest, ARenameOverALinkToAnotherFileSystemMovesTheBytes) {
  struct stat local {};
  struct stat shared {};
  if (::stat(dir_.path().c_str(), &local) != 0 || ::stat("/dev/shm", &shared) != 0 ||
      local.st_dev == shared.st_dev) {
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  std::string other = "/dev/shm/avsuite-XXXXXX";
  ASSERT_NE(::mkdtemp(other.data()), nullptr);
  write(fs::path(other) / "avlx.dat", "old export");
  fs::create_symlink(fs::path(other) / "avlx.dat", here() / "avlx.dat");
  write(here() / "avlx.$$$", "unsorted");
  EXPECT_TRUE(disk_.renameOver("avlx.$$$", "avlx.dat").ok());
  EXPECT_EQ(testing::fileBytes(fs::path(other) / "avlx.dat"), "unsorted");
  EXPECT_TRUE(fs::is_symlink(here() / "avlx.dat"));
  EXPECT_EQ(names(here()), std::vector<std::string>{"avlx.dat"});
  EXPECT_EQ(names(other), std::vector<std::string>{"avlx.dat"});
  fs::remove_all(other);
}

// A link to anything but a regular file is refused and left as it is.
TEST_F(LinkedFilesTest, ALinkToADirectoryOrAPipeIsRefused) {
  fs::create_directories(kept() / "folder");
  ASSERT_EQ(::mkfifo((kept() / "pipe").c_str(), 0600), 0);
  fs::create_symlink(kept() / "folder", here() / "pl.dat");
  fs::create_symlink(kept() / "pipe", here() / "avlx.dat");
  write(here() / "avlx.$$$", "unsorted");
  EXPECT_EQ(disk_.replaceFile("pl.dat", "x").error, DiskError::accessDenied);
  EXPECT_EQ(disk_.appendFile("pl.dat", "x").error, DiskError::accessDenied);
  EXPECT_EQ(disk_.renameOver("avlx.$$$", "avlx.dat").error, DiskError::accessDenied);
  EXPECT_TRUE(fs::is_directory(kept() / "folder"));
  EXPECT_TRUE(fs::is_fifo(kept() / "pipe"));
  EXPECT_TRUE(fs::is_symlink(here() / "pl.dat"));
  EXPECT_TRUE(fs::is_symlink(here() / "avlx.dat"));
  EXPECT_EQ(testing::fileBytes(here() / "avlx.$$$"), "unsorted");
}

// The default printer file may be a link too: the report is added to the
// file it names.
TEST_F(LinkedFilesTest, APrinterFileThatIsALinkGetsTheReport) {
  linkTo("lpt1.prn", "first report\r\n");
  HostPrinters printers({"lpt1.prn", "", ""}, here());
  const std::int16_t status = printerWrite(printers, 1, "second report\r\n").printStatus;
  printers.port(1)->endReport();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testing::fileBytes(kept() / "lpt1.prn"), "first report\r\nsecond report\r\n");
  EXPECT_TRUE(fs::is_symlink(here() / "lpt1.prn"));
}

// The leftovers of several files at once, some in the folder a link leads
// to: each folder's temporaries of those names go, whatever their case, and
// nothing else does.
TEST_F(LinkedFilesTest, LeftoversOfSeveralFilesGoInEachFolder) {
  linkTo("pl.dat", "profile");
  write(here() / "pllog.dat", "log");
  write(kept() / ".pl.dat.Ab12Cd", "cut off");
  write(here() / ".PLLOG.DAT.zz99zz", "cut off");
  write(here() / ".plintent.dat.q1w2e3", "cut off");
  write(here() / ".pl.dat.Ab12Cd", "not beside the file the link names");
  write(kept() / ".pllog.dat.Ab12Cd", "not beside the log");
  write(here() / ".pl.dat.short", "not a temporary's name");
  fs::create_directory(here() / ".pllog.dat.dir123");
  disk_.removeLeftoverTemporaries(std::vector<std::string>{"PL.DAT", "pllog.dat", "plintent.dat"});
  EXPECT_EQ(names(kept()), (std::vector<std::string>{".pllog.dat.Ab12Cd", "pl.dat"}));
  EXPECT_EQ(names(here()), (std::vector<std::string>{".pl.dat.Ab12Cd", ".pl.dat.short", ".pllog.dat.dir123",
                                                     "pl.dat", "pllog.dat"}));
}

}  // namespace
}  // namespace suite::host
