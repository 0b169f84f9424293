#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "suite/files/disk.h"
#include "suite/host/io/posix_disk.h"

namespace suite::testing {

// Thrown by CrashingDisk where the program stops. Not a std::exception, so
// nothing but the test that expects it can catch it.
struct SimulatedCrash {};

// A real disk that stops the program at a chosen write, as a kill or a power
// cut would: before the write, in the middle of it (a replace leaves its
// temporary with half the bytes, an append half its bytes), or after it.
// Reads and listings pass through; writes are counted from 0. It can also
// refuse the writes of one file, as an immutable file's are refused.
class CrashingDisk : public Disk {
 public:
  enum class Moment { before, during, after };
  explicit CrashingDisk(host::PosixDisk& disk) : disk_(disk) {}

  void crashAt(int write, Moment moment) {
    crashWrite_ = write;
    moment_ = moment;
  }
  int writes() const { return writes_; }
  // Refuses every write of the file (a replace, an append, a delete, a rename
  // onto it) after the first `allowed` ones, with "Operation not permitted";
  // refused writes are not counted.
  void refuseWritesOf(const std::string& dosName, int allowed = 0) { allowedWrites_[dosName] = allowed; }

  DirectoryListing listDirectory(std::string_view dosDirectory, std::string_view pattern) override {
    return disk_.listDirectory(dosDirectory, pattern);
  }
  FileBytes readFile(std::string_view dosName) override { return disk_.readFile(dosName); }
  DiskStatus replaceFile(std::string_view dosName, std::string_view bytes) override;
  DiskStatus appendFile(std::string_view dosName, std::string_view bytes) override;
  DiskStatus deleteFile(std::string_view dosName) override;
  DiskStatus renameFile(std::string_view fromDosName, std::string_view toDosName) override;
  DiskStatus renameOver(std::string_view fromDosName, std::string_view toDosName) override;
  using Disk::removeLeftoverTemporaries;
  void removeLeftoverTemporaries(const std::vector<std::string>& dosNames) override {
    disk_.removeLeftoverTemporaries(dosNames);
  }

 private:
  // Counts a write; throws when it is the chosen one and the moment has come.
  bool crashesNow(Moment moment);
  void crashAfter();
  DiskStatus renamed(const std::function<DiskStatus()>& rename);
  bool refuses(std::string_view dosName);

  host::PosixDisk& disk_;
  int writes_ = 0;
  int crashWrite_ = -1;
  Moment moment_ = Moment::before;
  std::map<std::string, int, std::less<>> allowedWrites_;
};

}  // namespace suite::testing
