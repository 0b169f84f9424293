/*
 * Takes the write permission off a folder and gives it back, at the latest in the destructor. The
 * constructor tries the file modes first and turns to a bind mount when a probe file can still be
 * made; mounted_ and readOnly_ tell makeWritable which of the two to undo.
 */
#include "testing/doubles/read_only_folder.h"

#include <sys/mount.h>

#include <fstream>

namespace suite::testing {
namespace fs = std::filesystem;
namespace {

constexpr fs::perms kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Tries a real write, because the modes alone do not show what root may do.
bool canMakeFilesIn(const fs::path& folder) {
  const fs::path probe = folder / ".write-probe";
  const bool made = static_cast<bool>(std::ofstream(probe));
  std::error_code ignored;
  fs::remove(probe, ignored);
  return made;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
  std::error_code failed;
  fs::permissions(folder_, kWriteBits, fs::perm_options::remove, failed);
  if (!failed && !canMakeFilesIn(folder_)) {
    readOnly_ = true;
    return;
  }
  // File modes do not stop this user: a read-only mount does.
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, failed);
  mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
  // A second call is needed because Linux ignores the read-only flag when a bind mount is first
  // made.
  readOnly_ =
      mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder() { makeWritable(); }

void ReadOnlyFolder::makeWritable() {
  // Goes by mounted_ first: a mount that could not be made read-only still has to come off.
  if (mounted_) {
    ::umount2(folder_.c_str(), MNT_DETACH);
  } else if (readOnly_) {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  // Cleared so that the destructor finds nothing to undo after an earlier call.
  mounted_ = false;
  readOnly_ = false;
}

}  // namespace suite::testing
