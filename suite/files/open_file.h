#pragma once

#include <memory>
#include <string_view>

#include "suite/files/disk.h"

namespace suite {

// A file kept open while it grows, written piece by piece as the program
// goes (the capture of a connection). Every write goes to the file at once,
// unbuffered. Destroying it closes it without a check.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual DiskStatus write(std::string_view bytes) = 0;
  // Flushes the file to disk and closes it: ok only when everything written
  // is there. Later calls do nothing and are ok.
  virtual DiskStatus close() = 0;
};

// A file createFile made: open for writing, or null with the failure.
struct CreatedFile {
  std::unique_ptr<OpenFile> file;
  DiskStatus status;
};

// Creates files to be written as they grow, by DOS name as Disk names them.
class FileCreator {
 public:
  virtual ~FileCreator() = default;
  // The file created empty (one of that name in any case is emptied and
  // written over) and open for writing. A directory, device or pipe of that
  // name, or a read-only file, is refused.
  virtual CreatedFile createFile(std::string_view dosName) = 0;
};

}  // namespace suite
