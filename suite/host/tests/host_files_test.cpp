#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "suite/host/io/posix_disk.h"
#include "suite/host/io/posix_open_file.h"
#include "suite/host/io/write_signals.h"
#include "testing/doubles/test_platform.h"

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

// A long file read in parts gives the bytes of the whole, and the reading
// stops where the reader says; the failures are those of readFile.
TEST(HostFiles, AFileReadInPartsGivesEveryByte) {
  testing::TempDirectory dir;
  const std::string bytes = std::string("a,b\r\n\0\xff", 7) + std::string(200000, 'x');
  std::ofstream(dir.path() / "airports.csv", std::ios::binary) << bytes;
  PosixDisk disk(dir.path(), {});
  std::string read;
  int parts = 0;
  ASSERT_TRUE(disk.readFileInParts("AIRPORTS.CSV",
                                   [&](std::string_view part) {
                                     read.append(part);
                                     ++parts;
                                     return true;
                                   })
                  .ok());
  EXPECT_EQ(read, bytes);
  EXPECT_GT(parts, 1);
  parts = 0;
  EXPECT_TRUE(disk.readFileInParts("airports.csv", [&](std::string_view) { return ++parts < 2; }).ok());
  EXPECT_EQ(parts, 2);
  const DiskStatus missing = disk.readFileInParts("runways.csv", [](std::string_view) { return true; });
  EXPECT_EQ(missing.error, disk.readFile("runways.csv").status.error);
  EXPECT_FALSE(missing.ok());
}

TEST(HostFiles, AFileReadInPiecesGivesEveryByteInOrder) {
  testing::TempDirectory dir;
  std::string bytes;
  for (int k = 0; k < 30000; ++k) bytes += std::to_string(k) + ",";
  std::ofstream(dir.path() / "pllog.dat", std::ios::binary) << bytes;
  std::string read;
  int pieces = 0;
  EXPECT_TRUE(readHostFilePieces(dir.path() / "pllog.dat", [&](std::string_view piece) {
                ++pieces;
                EXPECT_LE(piece.size(), 65536U);
                read += piece;
              }).ok());
  EXPECT_EQ(read, bytes);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(readHostFilePieces(dir.path(), [](std::string_view) {}).error, DiskError::accessDenied);
}

// A replacement written piece by piece changes the file only at its commit;
// one given up leaves the old file and no temporary.
TEST(HostFiles, AReplacementWrittenInPiecesIsTheWholeFileOrNone) {
  testing::TempDirectory dir;
  const fs::path file = dir.path() / "flights.csv";
  std::ofstream(file, std::ios::binary) << "old";
  {
    HostFileReplacement given(file);
    given.write("new,");
    EXPECT_EQ(testing::fileBytes(file), "old");
  }
  EXPECT_EQ(testing::fileBytes(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  HostFileReplacement replaced(file);
  for (int k = 0; k < 3; ++k) replaced.write("piece " + std::to_string(k) + "\n");
  EXPECT_TRUE(replaced.commit().ok());
  EXPECT_EQ(testing::fileBytes(file), "piece 0\npiece 1\npiece 2\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  HostFileReplacement nowhere(dir.path() / "missing" / "out.csv");
  EXPECT_FALSE(nowhere.status().ok());
  nowhere.write("x");
  EXPECT_FALSE(nowhere.commit().ok());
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

// Under a file-size limit of 1000 bytes (ulimit -f), with the write signals
// ignored as every program does: true when a replace, an append and a
// growing file written past it fail as on a full disk.
bool writesPastTheLimitFailAsFull(const fs::path& directory) {
  ignoreWriteSignals();
  const rlimit limit{1000, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  PosixDisk disk(directory, {});
  PosixFileCreator files(disk);
  const std::string bytes(2000, 'x');
  const CreatedFile capture = files.createFile("duat.tmp");
  return disk.replaceFile("pl.dat", bytes).error == DiskError::diskFull &&
         disk.appendFile("pllog.dat", bytes).error == DiskError::diskFull && capture.status.ok() &&
         capture.file->write(bytes).error == DiskError::diskFull;
}

// A write past the file-size limit fails as on a full disk, the old file
// kept and nothing left beside it, where the system would else end the
// program with SIGXFSZ.
TEST(HostFiles, AWritePastTheFileSizeLimitFailsAsOnAFullDisk) {
  testing::TempDirectory dir;
  std::ofstream(dir.path() / "pl.dat") << "old";
  EXPECT_EXIT(std::exit(writesPastTheLimitFailAsFull(dir.path()) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(testing::fileBytes(dir.path() / "pl.dat"), "old");
  EXPECT_EQ(testing::fileBytes(dir.path() / "pllog.dat"), "");
  std::size_t files = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 3U);  // pl.dat, pllog.dat and duat.tmp
}

}  // namespace
}  // namespace suite::host
