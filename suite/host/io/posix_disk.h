#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "suite/files/disk.h"

namespace suite::host {

// Drive letters and the host directories they stand for.
using DriveTable = std::map<char, std::filesystem::path>;

// The file a path names once its symbolic links are followed (a chain of
// them, each relative to its own folder); the path itself when it is no link.
// The file need not exist: a link may name one still to be made.
std::filesystem::path followLinks(const std::filesystem::path& path);

// Replaces a host file whole: written to a temporary file in the same
// directory (".NAME.XXXXXX", with the old file's permission bits), flushed to
// disk and renamed over it; a failure leaves the old file as it was. A link
// stands for the file it names: that file is replaced, beside it, and the
// link stays. A file that is not a regular file, or that may not be written,
// is not replaced.
DiskStatus replaceHostFile(const std::filesystem::path& path, std::string_view bytes);

// The same replace for bytes written piece by piece (a long export): the
// temporary is made at once and written as the pieces come; commit flushes
// it and renames it over the file. Without a commit, or when one fails, the
// temporary goes and the old file stays as it was.
class HostFileReplacement {
 public:
  explicit HostFileReplacement(const std::filesystem::path& path);
  ~HostFileReplacement();
  HostFileReplacement(const HostFileReplacement&) = delete;
  HostFileReplacement& operator=(const HostFileReplacement&) = delete;

  // The first failure so far: of making the temporary or of a write.
  const DiskStatus& status() const { return status_; }
  // Nothing after a failure.
  void write(std::string_view bytes);
  DiskStatus commit();

 private:
  std::filesystem::path path_;
  std::string temporary_;
  int fd_ = -1;
  DiskStatus status_;
};

// Reads a whole host file (a regular file) into bytes, emptied first. A
// failure carries the system's reason: no such file, is a directory,
// permission denied, not a regular file.
DiskStatus readHostFile(const std::filesystem::path& path, std::string& bytes);
// The same read a piece at a time (at most 64 KiB each, in order), for a
// file too long to hold: take gets each piece.
DiskStatus readHostFilePieces(const std::filesystem::path& path,
                              const std::function<void(std::string_view)>& take);

// The drives named by the settings AV_DRIVE_A ... AV_DRIVE_Z.
DriveTable drivesFromEnvironment();

// The disk on the host file system: names without a drive live in
// currentDirectory, a drive letter resolves through the drive table, and every
// component is looked up without regard to case. Writes are made safe as the
// Disk contract says (replace by rename, append cut back on failure). A name
// that is a symbolic link stands for the file the link names in every
// operation: a replace, a rename over it and a delete work on that file and
// the link stays, so files kept in another folder through links stay
// together.
class PosixDisk : public Disk {
 public:
  PosixDisk(std::filesystem::path currentDirectory, DriveTable drives);

  DirectoryListing listDirectory(std::string_view dosDirectory, std::string_view pattern) override;
  FileBytes readFile(std::string_view dosName) override;
  DiskStatus readFileInParts(std::string_view dosName,
                             const std::function<bool(std::string_view)>& part) override;
  DiskStatus replaceFile(std::string_view dosName, std::string_view bytes) override;
  DiskStatus appendFile(std::string_view dosName, std::string_view bytes) override;
  DiskStatus deleteFile(std::string_view dosName) override;
  using Disk::removeLeftoverTemporaries;
  void removeLeftoverTemporaries(const std::vector<std::string>& dosNames) override;
  DiskStatus renameFile(std::string_view fromDosName, std::string_view toDosName) override;
  DiskStatus renameOver(std::string_view fromDosName, std::string_view toDosName) override;

  // The host path a DOS name stands for (the existing spelling when there is
  // one, else the name as given), or the failure that stops the lookup.
  struct Resolved {
    DiskStatus status;
    std::filesystem::path path;
  };
  Resolved resolve(std::string_view dosName) const;
  Resolved resolveDirectory(std::string_view dosDirectory) const;

 private:
  // renameFile, or renameOver with overTarget.
  DiskStatus rename(std::string_view fromDosName, std::string_view toDosName, bool overTarget);

  std::filesystem::path currentDirectory_;
  DriveTable drives_;
};

}  // namespace suite::host
