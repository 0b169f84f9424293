/*
 * Searches a directory in the DOS manner: mode 1 lists and sorts the matches and returns the
 * first, and each mode 2 call returns the next. The list and position live in the object between
 * calls, so a new mode 1 search discards the one in progress.
 */
#include "suite/file_finder.h"

#include <algorithm>

#include "suite/dos_names.h"

namespace suite {
namespace {

// Twelve characters of name and a closing NUL.
constexpr std::size_t kNameField = 13;
constexpr std::int16_t kReadOnlyAttribute = 0x01;
constexpr std::int16_t kArchiveAttribute = 0x20;

std::int16_t attributeOf(const DirectoryEntry& entry) {
  return static_cast<std::int16_t>(kArchiveAttribute | (entry.readOnly ? kReadOnlyAttribute : 0));
}

}  // namespace

void FileFinder::findFile(std::string_view searchName, std::int16_t& fileAttribute, std::string& foundName,
                          std::int16_t searchMode, std::int16_t& findStatus) {
  if (searchMode == 1) {
    if (const std::size_t nul = searchName.find('\0'); nul != std::string_view::npos) {
      searchName = searchName.substr(0, nul);
    }
    // Cleared before listing, so after a failed search mode 2 finds nothing left instead of old
    // matches.
    matches_.clear();
    next_ = 0;
    const DirectoryListing listing =
        disk_.listDirectory(directoryPart(searchName), splitDosName(searchName).name);
    if (!listing.status.ok()) {
      findStatus = static_cast<std::int16_t>(dosCode(listing.status));
      return;
    }
    for (const DirectoryEntry& entry : listing.entries) {
      if (entry.regularFile) matches_.push_back(entry);
    }
    std::sort(matches_.begin(), matches_.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    // A first search without matches has its own status, distinct from running out later.
    if (matches_.empty()) {
      findStatus = find_status::kFileNotFound;
      return;
    }
  } else if (searchMode != 2) {
    findStatus = find_status::kBadMode;
    return;
  }
  if (next_ >= matches_.size()) {
    findStatus = find_status::kNoMoreFiles;
    return;
  }
  const DirectoryEntry& entry = matches_[next_++];
  // Cut to 12 characters so a NUL always fits; an 8-character name is followed by five NULs.
  std::string field = upperDosName(entry.name).substr(0, kNameField - 1);
  field += '\0';
  field.resize(kNameField, '\0');
  foundName = field;
  fileAttribute = attributeOf(entry);
  findStatus = find_status::kFound;
}

std::int16_t FileFinder::findFirst(std::string_view name) {
  std::int16_t attribute = 0;
  // The name and attribute are dropped here, but the matches stay for later mode 2 calls.
  std::string found(kNameField, ' ');
  std::int16_t status = 0;
  findFile(name, attribute, found, 1, status);
  return status;
}

}  // namespace suite
