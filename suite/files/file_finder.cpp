/*
 * Runs a find-first and find-next search from a snapshot of one directory. Mode 1 lists the
 * directory, keeps the regular files in name order and falls through to hand out the first; mode 2
 * hands out the next from the same list. Files created or deleted in between do not show until a
 * new mode 1 search.
 */
#include "suite/files/file_finder.h"

#include <algorithm>

#include "suite/files/dos_names.h"

namespace suite {
namespace {

constexpr std::size_t kNameField = 13;
constexpr std::int16_t kReadOnlyAttribute = 0x01;
constexpr std::int16_t kArchiveAttribute = 0x20;

std::int16_t attributeOf(const DirectoryEntry& entry) {
  return static_cast<std::int16_t>(kArchiveAttribute | (entry.readOnly ? kReadOnlyAttribute : 0));
}

}  // namespace

FoundFile FileFinder::findFile(std::string_view searchName, std::int16_t searchMode) {
  if (searchMode == 1) {
    if (const std::size_t nul = searchName.find('\0'); nul != std::string_view::npos) {
      searchName = searchName.substr(0, nul);
    }
    // Clearing first means that after a failed search mode 2 answers kNoMoreFiles and not old
    // matches.
    matches_.clear();
    next_ = 0;
    const DirectoryListing listing =
        disk_.listDirectory(directoryPart(searchName), splitDosName(searchName).name);
    if (!listing.status.ok()) return {static_cast<std::int16_t>(dosCode(listing.status))};
    for (const DirectoryEntry& entry : listing.entries) {
      if (entry.regularFile) matches_.push_back(entry);
    }
    std::sort(matches_.begin(), matches_.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    if (matches_.empty()) return {find_status::kFileNotFound};
  } else if (searchMode != 2) {
    return {find_status::kBadMode};
  }
  if (next_ >= matches_.size()) return {find_status::kNoMoreFiles};
  const DirectoryEntry& entry = matches_[next_++];
  // At most 12 characters and a NUL: "PL.DAT" gets 7 NULs to fill 13.
  std::string field = upperDosName(entry.name).substr(0, kNameField - 1);
  field += '\0';
  field.resize(kNameField, '\0');
  return {find_status::kFound, field, attributeOf(entry)};
}

std::int16_t FileFinder::findFirst(std::string_view name) { return findFile(name, 1).findStatus; }

}  // namespace suite
