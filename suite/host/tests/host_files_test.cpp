#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "suite/host/io/posix_disk.h"
#include "suite/testing/test_platform.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;

TEST(HostFiles, ReadGivesEveryByte) {
  testing::TempDirectory dir;
  const std::string bytes = std::string("state\r\n\0\xff", 9) + std::string(100000, 'x');
  std::ofstream(dir.path() / "state.ini", std::ios::binary) << bytes;
  std::string read = "old";
  EXPECT_TRUE(readHostFile(dir.path() / "state.ini", read).ok());
  EXPECT_EQ(read, bytes);
}

TEST(HostFiles, ReadFailureCarriesTheSystemsReason) {
  testing::TempDirectory dir;
  struct Case {
    fs::path path;
    DiskError error;
    std::string reason;
  };
  const Case cases[] = {
      {dir.path() / "missing.ini", DiskError::fileNotFound, "No such file or directory"},
      {dir.path() / "missing" / "state.ini", DiskError::fileNotFound, "No such file or directory"},
      {dir.path(), DiskError::accessDenied, "Is a directory"},
      {"/dev/null", DiskError::accessDenied, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string bytes = "old";
    const DiskStatus status = readHostFile(c.path, bytes);
    EXPECT_EQ(status.error, c.error) << c.path;
    EXPECT_EQ(status.reason, c.reason) << c.path;
    EXPECT_EQ(bytes, "") << c.path;
  }
}

}  // namespace
}  // namespace suite::host
