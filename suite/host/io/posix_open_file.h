#pragma once

#include <memory>
#include <string_view>

#include "suite/files/open_file.h"
#include "suite/host/io/posix_disk.h"

namespace suite::host {

// Files created on the host, their names resolved as the host disk does.
class PosixFileCreator : public FileCreator {
 public:
  explicit PosixFileCreator(const PosixDisk& disk) : disk_(disk) {}

  CreatedFile createFile(std::string_view dosName) override;

 private:
  const PosixDisk& disk_;
};

}  // namespace suite::host
