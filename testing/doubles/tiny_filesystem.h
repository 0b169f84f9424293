#pragma once

#include <filesystem>

namespace suite::testing {

// A file system of a few kilobytes mounted on an empty directory for the
// length of a test, to fill a disk for real. Mounting needs root; where it
// cannot be mounted, mounted() is false and the test says so and skips.
class TinyFilesystem {
 public:
  TinyFilesystem(const std::filesystem::path& directory, int kilobytes);
  ~TinyFilesystem();
  TinyFilesystem(const TinyFilesystem&) = delete;
  TinyFilesystem& operator=(const TinyFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  // Writes a filler file until the file system is full.
  void fill();
  // Fills the file system, then gives back the last kilobytes of the filler
  // (whole pages of 4 KB): room for that much and no more.
  void leaveRoom(int kilobytes);
  // Removes the filler.
  void makeRoom();

 private:
  std::filesystem::path directory_;
  bool mounted_ = false;
};

}  // namespace suite::testing
