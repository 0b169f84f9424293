#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace suite::host {

// A program's hold on a data file for its run, so that a second copy started
// on the same file (another terminal, a second login) is refused instead of
// changing it too: an flock on a lock file beside the file (beside the file a
// link names), NAME.lck for NAME.EXT, which holds the holder's process id.
// The lock file goes when the hold ends; one left by a program that crashed
// holds nothing and is taken over by the next start. Where no lock file can
// be made (a folder that may not be written, a read-only disk), the data file
// itself is locked: nothing can replace it there, and a program that holds
// the lock file looks for that hold too. The lock's descriptor is closed on
// exec, so a program started in this one's place holds nothing.
class FileLock {
 public:
  enum class Outcome {
    held,        // this program holds the file
    inUse,       // another program holds it
    unlocked,    // the file's folder is missing: nothing there to keep
    impossible,  // no lock can be had, reason() says why: the program
                 // must not run on the file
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
  // For impossible: why neither the lock file nor the file itself could be
  // locked, by their names ("pl.lck cannot be made (Read-only file system)
  // and pl.dat is not there").
  const std::string& reason() const { return reason_; }
  const std::filesystem::path& lockFile() const { return lockFile_; }
  // Whether the hold is on the data file itself, no lock file being made.
  bool holdsTheFileItself() const { return holdsDataFile_; }
  // Ends the hold and removes the lock file; later calls do nothing.
  void release();

 private:
  std::string takeLockFile();
  void takeDataFile(const std::string& lockFileProblem);

  std::filesystem::path dataFile_;
  std::filesystem::path lockFile_;
  int descriptor_ = -1;
  bool holdsDataFile_ = false;
  Outcome outcome_ = Outcome::unlocked;
  std::optional<long> holder_;
  std::string reason_;
};

}  // namespace suite::host
