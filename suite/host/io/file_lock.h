#pragma once

#include <filesystem>
#include <optional>

namespace suite::host {

// A program's hold on a data file for its run, so that a second copy started
// on the same file (another terminal, a second login) is refused instead of
// changing it too: an flock on a lock file beside the file (beside the file a
// link names), NAME.lck for NAME.EXT, which holds the holder's process id.
// The lock file goes when the hold ends; one left by a program that crashed
// holds nothing and is taken over by the next start. The lock's descriptor
// is closed on exec, so a program started in this one's place holds nothing.
class FileLock {
 public:
  enum class Outcome {
    held,      // this program holds the file
    inUse,     // another program holds it
    unlocked,  // no lock can be had there (a missing or read-only folder,
               // a file system without locks): the program runs without
  };

  // Tries once, without waiting.
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  Outcome outcome() const { return outcome_; }
  // For inUse: the process that holds the file, when the lock file names
  // one that runs.
  std::optional<long> holder() const { return holder_; }
  const std::filesystem::path& lockFile() const { return lockFile_; }
  // Ends the hold and removes the lock file; later calls do nothing.
  void release();

 private:
  std::filesystem::path lockFile_;
  int descriptor_ = -1;
  Outcome outcome_ = Outcome::unlocked;
  std::optional<long> holder_;
};

}  // namespace suite::host
