#include "suite/host/io/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "suite/host/io/posix_disk.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

// A holder may remove the lock file between another's open and lock; the
// other then tries the new one, a few times at most.
constexpr int kAttempts = 5;

constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

bool sameFile(int descriptor, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool isRegular(int descriptor) {
  struct stat info {};
  return ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Whether path names a regular file, looked at before it is opened: opening
// a device or a named pipe may act on it.
bool namesRegularFile(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string nameOf(const fs::path& path) { return path.filename().string(); }

std::string because(int error) { return std::string(" (") + std::strerror(error) + ")"; }

// The process id the lock file holds, when that process runs.
std::optional<long> holderOf(int descriptor) {
  char text[24] = {};
  const ssize_t got = ::pread(descriptor, text, sizeof text - 1, 0);
  if (got <= 0) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || pid <= 0) return std::nullopt;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return std::nullopt;
  return pid;
}

// Writes this process's id over what the lock file holds. The file is cut
// only past the id, when a holder that ended without removing it left a
// longer text: a file cut to nothing gives back its block, which a file
// system that discards freed blocks waits for at every start.
void writeHolder(int descriptor) {
  const std::string text = std::to_string(::getpid()) + "\n";
  const auto length = static_cast<off_t>(text.size());
  struct stat info {};
  const bool written = ::pwrite(descriptor, text.data(), text.size(), 0) == static_cast<ssize_t>(length);
  if (written && ::fstat(descriptor, &info) == 0 && info.st_size <= length) return;
  [[maybe_unused]] const int cut = ::ftruncate(descriptor, written ? length : 0);
}

// Whether another program holds the file at path now: tried with a lock
// given up at once. A file that is not there, or no regular file, is held
// by nobody. For a holder, who is the process its text names, if any.
bool heldByAnother(const fs::path& path, std::optional<long>& who) {
  if (!namesRegularFile(path)) return false;
  const int descriptor = ::open(path.c_str(), O_RDONLY | kOpenFlags);
  if (descriptor < 0) return false;
  const bool held =
      isRegular(descriptor) && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (held) who = holderOf(descriptor);
  ::close(descriptor);
  return held;
}

}  // namespace

FileLock::FileLock(const fs::path& file)
    : dataFile_(followLinks(file)), lockFile_(fs::path(dataFile_).replace_extension(".lck")) {
  const std::string lockFileProblem = takeLockFile();
  if (outcome_ == Outcome::held) {
    // One that could not make the lock file may hold the data file itself.
    std::optional<long> unnamed;
    if (heldByAnother(dataFile_, unnamed)) {
      release();
      outcome_ = Outcome::inUse;
    }
    return;
  }
  if (outcome_ == Outcome::unlocked && !lockFileProblem.empty()) takeDataFile(lockFileProblem);
}

FileLock::~FileLock() { release(); }

// Held or inUse; unlocked with nothing to say when the folder is missing,
// else unlocked with what kept the lock file from being made or locked.
std::string FileLock::takeLockFile() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int descriptor = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0666);
    const int madeError = errno;
    if (descriptor < 0 && madeError == ENOENT) return {};
    // A lock file another user made, or one on a read-only disk, may be taken
    // for reading only.
    if (descriptor < 0 && (madeError == EACCES || madeError == EROFS))
      descriptor = ::open(lockFile_.c_str(), O_RDONLY | kOpenFlags);
    if (descriptor < 0) return nameOf(lockFile_) + " cannot be made" + because(madeError);
    if (!isRegular(descriptor)) {
      ::close(descriptor);
      return nameOf(lockFile_) + " is not a regular file";
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int lockError = errno;
      if (lockError == EWOULDBLOCK) {
        outcome_ = Outcome::inUse;
        holder_ = holderOf(descriptor);
      }
      ::close(descriptor);
      return lockError == EWOULDBLOCK ? std::string()
                                      : nameOf(lockFile_) + " cannot be locked" + because(lockError);
    }
    if (sameFile(descriptor, lockFile_)) {
      descriptor_ = descriptor;
      outcome_ = Outcome::held;
      writeHolder(descriptor);
      return {};
    }
    ::close(descriptor);
  }
  // Taken and removed by others again and again: held, if not by one.
  outcome_ = Outcome::inUse;
  return {};
}

// The lock on the data file itself, for a folder where no lock file can be
// made. A program that made the lock file in the meantime looks at the
// data file only once it holds the lock file, so this one looks at the
// lock file once it holds the data file: of two at once, one sees the other.
void FileLock::takeDataFile(const std::string& lockFileProblem) {
  outcome_ = Outcome::impossible;
  const auto refuse = [&](const std::string& why) {
    reason_ = lockFileProblem + " and " + nameOf(dataFile_) + why;
  };
  struct stat info {};
  if (::lstat(dataFile_.c_str(), &info) != 0)
    return refuse(errno == ENOENT ? " is not there" : " cannot be looked at" + because(errno));
  if (!S_ISREG(info.st_mode)) return refuse(" is not a regular file");
  const int descriptor = ::open(dataFile_.c_str(), O_RDONLY | kOpenFlags);
  if (descriptor < 0) return refuse(" cannot be opened" + because(errno));
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    ::close(descriptor);
    if (lockError != EWOULDBLOCK) return refuse(" cannot be locked" + because(lockError));
    outcome_ = Outcome::inUse;
    return;
  }
  descriptor_ = descriptor;
  holdsDataFile_ = true;
  outcome_ = Outcome::held;
  if (std::optional<long> who; heldByAnother(lockFile_, who)) {
    release();
    outcome_ = Outcome::inUse;
    holder_ = who;
  }
}

void FileLock::release() {
  if (descriptor_ < 0) return;
  // Removed while still held, so that no other program locks a file no
  // longer found under the name.
  if (!holdsDataFile_ && sameFile(descriptor_, lockFile_)) ::unlink(lockFile_.c_str());
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace suite::host
