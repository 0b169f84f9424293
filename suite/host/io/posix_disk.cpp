/*
 * Carries out file operations asked for under DOS names on a POSIX file system. A name first goes
 * through resolve, which starts at the drive's directory or the current one and matches each
 * component without regard to case; the host path then goes to the helpers that read, write or
 * rename. Replacing a file takes a HostFileReplacement: construct it, write the bytes, then
 * commit, which renames the finished temporary over the target. Until that rename the target keeps
 * its old contents. System errors become a DiskStatus through failure, which must get errno before
 * another call changes it.
 */
#include "suite/host/io/posix_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "suite/files/dos_names.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

// Several errno values share one kind while the text stays the system's: EROFS and EEXIST both
// give accessDenied. A value not listed, such as EIO, keeps the ioError set first.
DiskStatus failure(int error) {
  DiskError kind = DiskError::ioError;
  switch (error) {
    case ENOENT: kind = DiskError::fileNotFound; break;
    case ENOTDIR: kind = DiskError::pathNotFound; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: kind = DiskError::accessDenied; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: kind = DiskError::diskFull; break;
    default: break;
  }
  return DiskStatus{kind, std::strerror(error)};
}

bool isDirectory(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Beyond this many links in a row the system itself refuses the name.
constexpr int kMostLinks = 40;

bool sameName(std::string_view a, std::string_view b) { return upperDosName(a) == upperDosName(b); }

// The name as spelled, in lower case or in upper case, whichever is in
// directory first: the ways a DOS name is stored, each found without
// reading the directory.
std::optional<std::string> storedSpelling(const fs::path& directory, const std::string& name) {
  for (const std::string& spelling : {name, lowerDosName(name), upperDosName(name)}) {
    struct stat info {};
    // lstat lets a link count as stored even when its target is missing.
    if (::lstat((directory / spelling).c_str(), &info) == 0) return spelling;
  }
  return std::nullopt;
}

// The entry of directory whose name equals name without regard to case; the
// exact spelling wins when both exist, then the lower-case and the
// upper-case one.
std::optional<std::string> findEntry(const fs::path& directory, const std::string& name) {
  if (std::optional<std::string> stored = storedSpelling(directory, name)) return stored;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  // Only a spelling such as Data.Txt for DATA.TXT has to be searched for here; of two such
  // spellings, the one readdir gives first wins.
  while (dirent* entry = ::readdir(dir)) {
    if (sameName(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

DiskStatus writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    // A write may take only part of the bytes, as when the disk fills up; the next turn tries the
    // rest and gets the error.
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return {};
}

// A file that exists must be a regular file the user lets us write.
DiskStatus checkWritable(const fs::path& path) {
  struct stat info {};
  // A missing file passes, because the callers go on to create that name.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? DiskStatus{} : failure(errno);
  if (S_ISDIR(info.st_mode)) return DiskStatus{DiskError::accessDenied, "it is a directory"};
  if (!S_ISREG(info.st_mode)) return DiskStatus{DiskError::accessDenied, "it is not a regular file"};
  // Write bits are checked as well as access(): root may write anything.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
    return DiskStatus{DiskError::accessDenied, "the file is read-only"};
  }
  return {};
}

// An open file must be a regular file; the descriptor is closed otherwise.
DiskStatus checkRegular(int fd) {
  // Asks the descriptor, not the path, so the answer holds for the file that was opened even if
  // its name has since gone to another.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failure(errno);
  if (S_ISREG(info.st_mode)) return {};
  ::close(fd);
  return DiskStatus{DiskError::accessDenied,
                    S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file"};
}

// ".NAME.XXXXXX" as mkstemp makes it from the template of replaceHostFile.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
  constexpr std::size_t kRandomPart = 6;
  // For DATA.TXT the length must be 8 + 2 + 6 = 16, as in .DATA.TXT.a1B2c3, with the second dot at
  // index 9. The length is compared first, which keeps both indexes within entry.
  if (entry.size() != name.size() + 2 + kRandomPart || entry[0] != '.' || entry[name.size() + 1] != '.') {
    return false;
  }
  if (!sameName(entry.substr(1, name.size()), name)) return false;
  for (char c : entry.substr(name.size() + 2)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Reads a regular file in parts of 64 KiB until `part` returns false.
// Non-blocking, so that a pipe or a device of that name cannot hold the
// program.
DiskStatus readParts(const fs::path& path, const std::function<bool(std::string_view)>& part) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(errno);
  if (DiskStatus regular = checkRegular(fd); !regular.ok()) return regular;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The status is made before close, which may change errno.
      const DiskStatus status = failure(errno);
      ::close(fd);
      return status;
    }
    // A part that returns false ends the reading without an error: the status is ok, just as at
    // the end of the file.
    if (got == 0 || !part(std::string_view(buffer, static_cast<std::size_t>(got)))) break;
  }
  ::close(fd);
  return {};
}

DiskStatus readWhole(const fs::path& path, std::string& bytes) {
  bytes.clear();
  return readParts(path, [&](std::string_view got) {
    bytes.append(got);
    return true;
  });
}

// Writes the bytes to a file on another file system, where a rename cannot
// reach: the target replaced whole, then the source removed.
DiskStatus moveAcross(const fs::path& from, const fs::path& to) {
  // The whole file is held in memory, and the source goes only after the target has been
  // committed, so a failure on the way leaves the source in place.
  std::string bytes;
  if (DiskStatus read = readWhole(from, bytes); !read.ok()) return read;
  if (DiskStatus written = replaceHostFile(to, bytes); !written.ok()) return written;
  ::unlink(from.c_str());
  return {};
}

// Removes the regular files of directory that are temporaries of one of names.
void removeTemporariesIn(const fs::path& directory, const std::vector<std::string>& names) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  // Names are collected first and removed after the directory is closed, so that the listing does
  // not change while it is being read.
  std::vector<std::string> leftovers;
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& name) { return isTemporaryOf(entryName, name); }))
      leftovers.emplace_back(entryName);
  }
  ::closedir(dir);
  for (const std::string& leftover : leftovers) {
    struct stat info {};
    // lstat does not follow links, so a link with a matching name is left alone.
    if (::lstat((directory / leftover).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      ::unlink((directory / leftover).c_str());
    }
  }
}

// Flushes the directory's entries, so that a rename in it lasts through a crash. It reports no
// failure: by then the rename itself has been done.
void syncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// Follows links in the last component only; links among the parent directories are left to the
// system. Replacing a file through a link needs this, since a rename onto the link would put a
// plain file in its place.
fs::path followLinks(const fs::path& path) {
  fs::path current = path;
  for (int link = 0; link < kMostLinks; ++link) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    // readlink fails on anything that is not a link, a missing name included, and that ends the
    // walk. A target that fills the buffer may have been cut short, so it is not followed.
    if (length < 0 || static_cast<std::size_t>(length) == sizeof target) return current;
    const fs::path next(std::string(target, static_cast<std::size_t>(length)));
    // A relative target counts from the link's own directory: /a/x pointing to ../b/y gives
    // /a/../b/y.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

HostFileReplacement::HostFileReplacement(const fs::path& named) : path_(followLinks(named)) {
  status_ = checkWritable(path_);
  if (!status_.ok()) return;
  // The temporary lies beside the target, so that the final rename stays within one directory. A
  // bare file name has no parent path and uses the current directory.
  const fs::path directory = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  temporary_ = (directory / ("." + path_.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the name it chose over the X's in temporary_, which commit and the destructor
  // then use.
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    status_ = failure(errno);
    // Nothing was created, so the destructor must find no name to unlink.
    temporary_.clear();
    return;
  }
  struct stat old {};
  // mkstemp creates the file for its owner only, so the mode is set afterwards: the old file's, or
  // that of an ordinary new file, 0666 with umask 022 giving 0644. The umask can be read only by
  // setting it, hence the second call that puts it back.
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
  ::fchmod(fd_, ::stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~umaskNow));
}

// A replacement that was not committed, or whose commit failed, still has its temporary's name
// here and is removed.
HostFileReplacement::~HostFileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void HostFileReplacement::write(std::string_view bytes) {
  // The first failure stays: later writes do nothing, and commit returns it.
  if (status_.ok()) status_ = writeAll(fd_, bytes);
}

DiskStatus HostFileReplacement::commit() {
  // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file with incomplete contents.
  if (status_.ok() && ::fsync(fd_) != 0) status_ = failure(errno);
  // close can report a write error too, but an earlier failure is the one kept.
  if (fd_ >= 0 && ::close(fd_) != 0 && status_.ok()) status_ = failure(errno);
  fd_ = -1;
  if (status_.ok() && ::rename(temporary_.c_str(), path_.c_str()) != 0) status_ = failure(errno);
  if (!status_.ok()) return status_;
  // After the rename the temporary's name is gone, and the destructor must not unlink it.
  temporary_.clear();
  syncDirectory(path_.has_parent_path() ? path_.parent_path() : fs::path("."));
  return {};
}

DiskStatus replaceHostFile(const fs::path& named, std::string_view bytes) {
  HostFileReplacement file(named);
  file.write(bytes);
  return file.commit();
}

DiskStatus readHostFile(const fs::path& path, std::string& bytes) {
  bytes.clear();
  // When a read fails part way, bytes keeps the pieces that came before the failure.
  return readHostFilePieces(path, [&bytes](std::string_view piece) { bytes.append(piece); });
}

DiskStatus readHostFilePieces(const fs::path& path, const std::function<void(std::string_view)>& take) {
  struct stat info {};
  // Anything but a regular file is refused before it is opened. A stat that fails is passed over,
  // and the open in readParts then gives the reason.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return S_ISDIR(info.st_mode) ? failure(EISDIR)
                                 : DiskStatus{DiskError::accessDenied, "not a regular file"};
  }
  return readParts(path, [&take](std::string_view piece) {
    take(piece);
    return true;
  });
}

DriveTable drivesFromEnvironment() {
  DriveTable drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string setting = std::string("AV_DRIVE_") + letter;
    // An empty setting counts as unset, so that drive stays out of the table and a name on it is
    // not ready.
    if (const char* value = std::getenv(setting.c_str()); value != nullptr && *value != 0) {
      drives[letter] = value;
    }
  }
  return drives;
}

PosixDisk::PosixDisk(fs::path currentDirectory, DriveTable drives)
    : currentDirectory_(std::move(currentDirectory)), drives_(std::move(drives)) {}

PosixDisk::Resolved PosixDisk::resolveDirectory(std::string_view dosDirectory) const {
  const DosName parts = splitDosName(std::string(dosDirectory) + "x");
  fs::path directory = currentDirectory_;
  if (parts.drive != 0) {
    // A drive outside the table and one whose directory is missing both give notReady, as an empty
    // drive would.
    const auto drive = drives_.find(parts.drive);
    if (drive == drives_.end() || !isDirectory(drive->second)) {
      return {DiskStatus{DiskError::notReady, std::string("drive ") + parts.drive + ": is not ready"}, {}};
    }
    directory = drive->second;
  }
  for (const std::string& component : parts.directories) {
    const std::optional<std::string> entry = findEntry(directory, component);
    // Each component is matched within the directory found so far, so one path may mix spellings,
    // such as /srv/Data/old for \DATA\OLD.
    if (!entry || !isDirectory(directory / *entry)) {
      return {DiskStatus{DiskError::pathNotFound, "no directory " + component}, {}};
    }
    directory /= *entry;
  }
  return {{}, directory};
}

PosixDisk::Resolved PosixDisk::resolve(std::string_view dosName) const {
  Resolved directory = resolveDirectory(directoryPart(dosName));
  if (!directory.status.ok()) return directory;
  const std::string name = splitDosName(dosName).name;
  if (name.empty()) return {DiskStatus{DiskError::fileNotFound, "no file name"}, {}};
  const std::optional<std::string> entry = findEntry(directory.path, name);
  // A file that does not exist is no error here: the name is kept as spelled, so that a write can
  // create it and a read fails on opening.
  return {{}, directory.path / entry.value_or(name)};
}

// Only the names that match are looked at: a look-up of one file in a full
// directory costs one stat, not one for every entry. A name without
// wildcards that is stored as spelled, in lower or in upper case is that one
// file, as when it is opened, and the directory is not read at all.
DirectoryListing PosixDisk::listDirectory(std::string_view dosDirectory, std::string_view pattern) {
  const Resolved directory = resolveDirectory(dosDirectory);
  if (!directory.status.ok()) return {directory.status, {}};
  struct stat info {};
  // Reads the info that the last stat filled, so each call must follow a successful stat of the
  // same name. Read-only means that the owner's write bit is off.
  const auto entryOf = [&info](std::string name) {
    return DirectoryEntry{std::move(name), S_ISREG(info.st_mode), (info.st_mode & S_IWUSR) == 0};
  };
  if (pattern.find_first_of("*?") == std::string_view::npos && !pattern.empty()) {
    const std::optional<std::string> stored = storedSpelling(directory.path, std::string(pattern));
    // When stat fails, as for a link without a target, the search goes on through the directory.
    if (stored && ::stat((directory.path / *stored).c_str(), &info) == 0) return {{}, {entryOf(*stored)}};
  }
  DIR* dir = ::opendir(directory.path.c_str());
  if (dir == nullptr) return {failure(errno), {}};
  DirectoryListing listing;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !matchesPattern(pattern, name)) continue;
    // An entry that vanished since readdir or a link without a target is left out, and the listing
    // stays ok.
    if (::stat((directory.path / name).c_str(), &info) != 0) continue;
    listing.entries.push_back(entryOf(name));
  }
  ::closedir(dir);
  return listing;
}

FileBytes PosixDisk::readFile(std::string_view dosName) {
  const Resolved file = resolve(dosName);
  if (!file.status.ok()) return {file.status, {}};
  FileBytes read;
  read.status = readWhole(file.path, read.bytes);
  return read;
}

DiskStatus PosixDisk::readFileInParts(std::string_view dosName,
                                      const std::function<bool(std::string_view)>& part) {
  const Resolved file = resolve(dosName);
  if (!file.status.ok()) return file.status;
  return readParts(file.path, part);
}

DiskStatus PosixDisk::replaceFile(std::string_view dosName, std::string_view bytes) {
  // The path may be that of a link or of a new file; replaceHostFile follows the one and creates
  // the other.
  const Resolved file = resolve(dosName);
  if (!file.status.ok()) return file.status;
  return replaceHostFile(file.path, bytes);
}

DiskStatus PosixDisk::appendFile(std::string_view dosName, std::string_view bytes) {
  const Resolved file = resolve(dosName);
  if (!file.status.ok()) return file.status;
  // The file is checked by path before O_CREAT can act, and by descriptor after the open in case
  // the name changed between the two.
  if (DiskStatus writable = checkWritable(file.path); !writable.ok()) return writable;
  const int fd =
      ::open(file.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return failure(errno);
  if (DiskStatus regular = checkRegular(fd); !regular.ok()) return regular;
  // The size is taken before the write so that a failure can be undone: if 60 of 100 bytes reach a
  // file of 500, it is cut back from 560 to 500.
  struct stat before {};
  ::fstat(fd, &before);
  DiskStatus status = writeAll(fd, bytes);
  // A failed fsync counts as a failed append, so the bytes are taken back then too.
  if (status.ok() && ::fsync(fd) != 0) status = failure(errno);
  if (!status.ok()) {
    // Never leave half a record behind.
    if (::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
  }
  ::close(fd);
  return status;
}

DiskStatus PosixDisk::deleteFile(std::string_view dosName) {
  const Resolved file = resolve(dosName);
  if (!file.status.ok()) return file.status;
  // The file at the end of a link is deleted, not the link, which stays behind.
  const fs::path path = followLinks(file.path);
  if (isDirectory(path)) return DiskStatus{DiskError::accessDenied, "is a directory"};
  if (::unlink(path.c_str()) != 0) return failure(errno);
  return {};
}

void PosixDisk::removeLeftoverTemporaries(const std::vector<std::string>& dosNames) {
  // The files of one directory are looked for in one listing of it: a
  // program's files are cleaned up at every start.
  std::map<fs::path, std::vector<std::string>> namesByDirectory;
  for (const std::string& dosName : dosNames) {
    // resolve also gives a path for a file that does not exist, so the leftover of an interrupted
    // first save is found.
    const Resolved file = resolve(dosName);
    if (!file.status.ok()) continue;
    // Links are followed as HostFileReplacement follows them, since the temporary lies beside the
    // file at the link's end.
    const fs::path path = followLinks(file.path);
    namesByDirectory[path.has_parent_path() ? path.parent_path() : fs::path(".")].push_back(
        path.filename().string());
  }
  for (const auto& [directory, names] : namesByDirectory) removeTemporariesIn(directory, names);
}

DiskStatus PosixDisk::renameFile(std::string_view fromDosName, std::string_view toDosName) {
  return rename(fromDosName, toDosName, false);
}

DiskStatus PosixDisk::renameOver(std::string_view fromDosName, std::string_view toDosName) {
  return rename(fromDosName, toDosName, true);
}

// The source is not followed, so a link is itself renamed, while the target is followed, so the
// file at its end is replaced. Both names are resolved before anything changes.
DiskStatus PosixDisk::rename(std::string_view fromDosName, std::string_view toDosName, bool overTarget) {
  const Resolved from = resolve(fromDosName);
  if (!from.status.ok()) return from.status;
  const Resolved toName = resolve(toDosName);
  if (!toName.status.ok()) return toName.status;
  const fs::path to = followLinks(toName.path);
  struct stat info {};
  if (::stat(from.path.c_str(), &info) != 0) return failure(errno);
  if (overTarget) {
    // info still describes the source here; the other branch fills it anew from the target.
    if (!S_ISREG(info.st_mode)) return DiskStatus{DiskError::accessDenied, "it is not a regular file"};
    if (DiskStatus writable = checkWritable(to); !writable.ok()) return writable;
  } else if (::stat(to.c_str(), &info) == 0) {
    // DOS refuses to rename over an existing file.
    return DiskStatus{DiskError::accessDenied, "file exists"};
  }
  if (::rename(from.path.c_str(), to.c_str()) != 0) {
    // A link may name a file on another file system.
    return errno == EXDEV ? moveAcross(from.path, to) : failure(errno);
  }
  // Only a rename over the target is flushed to disk; a plain one leaves that to the system.
  if (overTarget) syncDirectory(to.has_parent_path() ? to.parent_path() : fs::path("."));
  return {};
}

}  // namespace suite::host
