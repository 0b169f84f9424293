#include "suite/host/io/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "suite/host/io/posix_disk.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

// A holder may remove the lock file between another's open and lock; the
// other then tries the new one, a few times at most.
constexpr int kAttempts = 5;

constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

fs::path lockFileOf(const fs::path& file) { return fs::path(followLinks(file)).replace_extension(".lck"); }

bool sameFile(int descriptor, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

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

}  // namespace

FileLock::FileLock(const fs::path& file) : lockFile_(lockFileOf(file)) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int descriptor = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0666);
    // A lock file another user made may be taken for reading only.
    if (descriptor < 0 && errno == EACCES) descriptor = ::open(lockFile_.c_str(), O_RDONLY | kOpenFlags);
    if (descriptor < 0) return;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(descriptor);
      return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::inUse;
        holder_ = holderOf(descriptor);
      }
      ::close(descriptor);
      return;
    }
    if (sameFile(descriptor, lockFile_)) {
      descriptor_ = descriptor;
      outcome_ = Outcome::held;
      writeHolder(descriptor);
      return;
    }
    ::close(descriptor);
  }
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (descriptor_ < 0) return;
  // Removed while still held, so that no other program locks a file no
  // longer found under the name.
  if (sameFile(descriptor_, lockFile_)) ::unlink(lockFile_.c_str());
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace suite::host
