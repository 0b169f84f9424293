#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "suite/files/disk.h"

namespace suite {

namespace find_status {
constexpr std::int16_t kFound = 0;
constexpr std::int16_t kDriveNotReady = 2;
constexpr std::int16_t kBadMode = 257;
constexpr std::int16_t kFileNotFound = 258;
constexpr std::int16_t kPathNotFound = 259;
constexpr std::int16_t kNoMoreFiles = 274;
}  // namespace find_status

// What a search found: findStatus (a find_status code) and, when it is
// kFound, the upper-case DOS name NUL-terminated within its 13 bytes and the
// entry's attribute; else an empty name and attribute 0.
struct FoundFile {
  std::int16_t findStatus = find_status::kFound;
  std::string foundName = {};
  std::int16_t fileAttribute = 0;
};

// Find-first and find-next over the disk, with failures as status codes and
// never a prompt. The search state that find-next continues is its own.
class FileFinder {
 public:
  explicit FileFinder(Disk& disk) : disk_(disk) {}

  // searchName may end in a NUL, which is ignored. Only regular files match
  // (the search attribute 0). searchMode 1 finds the first match, 2 the next
  // one.
  FoundFile findFile(std::string_view searchName, std::int16_t searchMode);

  // Find-first with attribute 0: the status alone (0 when the file is there).
  std::int16_t findFirst(std::string_view name);

 private:
  Disk& disk_;
  std::vector<DirectoryEntry> matches_;
  std::size_t next_ = 0;
};

}  // namespace suite
