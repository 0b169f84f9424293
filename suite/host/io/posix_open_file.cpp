/*
 * Creates or empties a host file for writing and hands it back as an open file whose errors arrive
 * as DiskStatus values. The name is resolved first, the file is opened and checked, and only then
 * does an object take over the descriptor. From there writes go straight to the descriptor, and
 * the closing call reports what the disk itself refused.
 */
#include "suite/host/io/posix_open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace suite::host {
namespace {

DiskStatus failure(int error) {
  switch (error) {
    case ENOENT: return {DiskError::pathNotFound, std::strerror(error)};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {DiskError::diskFull, std::strerror(error)};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // Opening a pipe for writing without blocking fails with ENXIO while nobody reads from it.
    case ENXIO:
    case ETXTBSY: return {DiskError::accessDenied, std::strerror(error)};
    default: return {DiskError::ioError, std::strerror(error)};
  }
}

class PosixOpenFile : public OpenFile {
 public:
  explicit PosixOpenFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixOpenFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  PosixOpenFile(const PosixOpenFile&) = delete;
  PosixOpenFile& operator=(const PosixOpenFile&) = delete;

  DiskStatus write(std::string_view bytes) override {
    if (descriptor_ < 0) return {DiskError::ioError, "the file is closed"};
    while (!bytes.empty()) {
      const ssize_t done = ::write(descriptor_, bytes.data(), bytes.size());
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return failure(done < 0 ? errno : ENOSPC);
      // A write may take only part of the bytes: if 4 of 10 are taken, the loop goes round with
      // the last 6.
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return {};
  }

  DiskStatus close() override {
    if (descriptor_ < 0) return {};
    // Cleared before anything can fail, so a second close or the destructor cannot close a number
    // the system has since given to another file.
    const int descriptor = std::exchange(descriptor_, -1);
    DiskStatus status;
    // EINVAL means the descriptor cannot be synced at all, which is not a lost write.
    if (::fsync(descriptor) != 0 && errno != EINVAL) status = failure(errno);
    if (::close(descriptor) != 0 && status.ok()) status = failure(errno);
    return status;
  }

 private:
  int descriptor_;
};

}  // namespace

CreatedFile PosixFileCreator::createFile(std::string_view dosName) {
  const PosixDisk::Resolved file = disk_.resolve(dosName);
  if (!file.status.ok()) return {nullptr, file.status};
  // Non-blocking, so that a pipe of that name cannot hold the program; not
  // truncated before it is known to be a regular file.
  const int descriptor =
      ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return {nullptr, failure(errno)};
  DiskStatus status;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    status = failure(errno);
  } else if (!S_ISREG(info.st_mode)) {
    // Checked by the mode bits because open lets a privileged user write even a file that has none
    // of them.
    status = {DiskError::accessDenied, "it is not a regular file"};
  } else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    status = {DiskError::accessDenied, "the file is read-only"};
  } else if (::ftruncate(descriptor, 0) != 0) {
    status = failure(errno);
  }
  if (!status.ok()) {
    ::close(descriptor);
    return {nullptr, status};
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return {std::make_unique<PosixOpenFile>(descriptor), {}};
}

}  // namespace suite::host
