#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "suite/host/io/posix_disk.h"
#include "suite/program/platform.h"
#include "testing/doubles/scripted_printers.h"
#include "testing/doubles/virtual_terminal.h"

namespace suite::testing {

// A file's bytes, and its size; empty and 0 when it is not there.
std::string fileBytes(const std::filesystem::path& path);
std::uintmax_t fileSize(const std::filesystem::path& path);
// Every entry of directory, hidden ones too, by name.
std::vector<std::string> entriesOf(const std::filesystem::path& directory);

// A fresh temporary directory, removed with everything in it at the end.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class FixedClock : public Clock {
 public:
  CalendarTime now() override { return time; }
  CalendarTime time{1989, 12, 25, 10, 30, 0};
};

// Everything a screen test needs: the virtual terminal, a fixed clock, scripted
// printers and a real disk whose current directory is a fresh temporary
// directory (drives are subdirectories made with addDrive).
class TestPlatform {
 public:
  TestPlatform();

  // Maps a drive letter to a new subdirectory drive_<letter> and returns it.
  std::filesystem::path addDrive(char letter);
  // Files relative to the current directory.
  void writeFile(const std::filesystem::path& relative, std::string_view bytes) const;
  std::string readFile(const std::filesystem::path& relative) const;
  bool exists(const std::filesystem::path& relative) const;
  const std::filesystem::path& dir() const { return temp_.path(); }

  // Cell inspection of the current console.
  std::string row(int row) const { return platform.console.rowText(row); }
  std::string text(int line, int column, int length) const { return row(line).substr(column - 1, length); }
  std::uint8_t attr(int row, int column) const { return platform.console.cell(row, column).attr; }

 private:
  TempDirectory temp_;
  host::DriveTable drives_;

 public:
  VirtualTerminal terminal;
  FixedClock clock;
  ScriptedPrinters printers;
  host::PosixDisk disk;
  Platform platform;
};

}  // namespace suite::testing
