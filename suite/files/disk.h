#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// Why a file operation failed, in the terms the programs report.
enum class DiskError { none, notReady, pathNotFound, fileNotFound, accessDenied, diskFull, ioError };

struct DiskStatus {
  DiskError error = DiskError::none;
  std::string reason;  // the system's own words, for messages; empty when ok
  bool ok() const { return error == DiskError::none; }
};

// What readFile read: the status, and the whole file when it is ok.
struct FileBytes {
  DiskStatus status;
  std::string bytes;
  bool ok() const { return status.ok(); }
};

// The DOS code of a failed operation: 0 ok, 2 drive not ready, 256 + the DOS
// error otherwise (258 file not found, 259 path not found, 261 access denied,
// 285 write fault for a full disk or an I/O error).
int dosCode(const DiskStatus& status);

struct DirectoryEntry {
  std::string name;  // the name as stored on the host
  bool regularFile = true;
  bool readOnly = false;
};

struct DirectoryListing {
  DiskStatus status;  // notReady for an unmapped or missing drive, pathNotFound for a missing directory
  std::vector<DirectoryEntry> entries;
};

// Files as the programs name them: DOS names with an optional drive letter
// ("B:avwrnd.dat", "d:\avpro\pl.dat") and "\" between directories, looked up
// without regard to case. Every operation opens, works and closes. Reading,
// replacing and appending take regular files only: a directory, a device or
// a pipe of that name is refused (accessDenied) without waiting on it. A file
// without write permission is never replaced or appended to. A name that is a
// link to a file stands for that file: writes go to it and the link stays.
class Disk {
 public:
  virtual ~Disk() = default;

  // The entries of the directory part of a DOS name ("", "B:", "d:\avpro\")
  // whose names match the DOS pattern ("*.*" for every one).
  virtual DirectoryListing listDirectory(std::string_view dosDirectory, std::string_view pattern) = 0;
  // Reads the whole file.
  virtual FileBytes readFile(std::string_view dosName) = 0;
  // Reads the file in parts, handing each to `part` in order until it
  // returns false, so that a long file is never held whole; the failures of
  // readFile. This form reads the file whole and hands it over as one part.
  virtual DiskStatus readFileInParts(std::string_view dosName,
                                     const std::function<bool(std::string_view)>& part) {
    const FileBytes read = readFile(dosName);
    if (read.ok()) part(read.bytes);
    return read.status;
  }
  // Replaces the file whole: written beside it, flushed to disk and renamed over
  // it, so a failure leaves the old file exactly as it was.
  virtual DiskStatus replaceFile(std::string_view dosName, std::string_view bytes) = 0;
  // Appends to the file (created when missing); a write that fails part-way is
  // cut back to the old length, so the file never holds half of the bytes.
  virtual DiskStatus appendFile(std::string_view dosName, std::string_view bytes) = 0;
  virtual DiskStatus deleteFile(std::string_view dosName) = 0;
  // Removes the temporaries that a replaceFile of each of dosNames left
  // behind when it was cut off (the program stopped before its rename). Only
  // files of that exact name form are touched.
  virtual void removeLeftoverTemporaries(const std::vector<std::string>& dosNames) = 0;
  void removeLeftoverTemporaries(std::string_view dosName) {
    removeLeftoverTemporaries(std::vector<std::string>{std::string(dosName)});
  }
  virtual DiskStatus renameFile(std::string_view fromDosName, std::string_view toDosName) = 0;
  // Renames a file over another, which it replaces in one step when there is
  // one (renameFile refuses an existing target, as DOS does); a failure
  // leaves both as they were. A target that is not a regular file the user
  // may write is refused.
  virtual DiskStatus renameOver(std::string_view fromDosName, std::string_view toDosName) = 0;
};

}  // namespace suite
