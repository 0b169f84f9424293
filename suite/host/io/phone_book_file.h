#pragma once

#include <filesystem>
#include <string>

#include "suite/devices/modem/dial_string.h"

namespace suite::host {

// The phone book of the built-in modem as read from its file.
struct PhoneBookFile {
  suite::modem::PhoneBook book;  // empty when there is no file or it is refused
  std::string refusal;           // why the file is not used, for the user; empty when it is
};

// Reads the phone book at path. Its entries may start programs, so, as ssh
// does with its own files, it is refused (and none of it used) when it
// belongs to a user other than this one or root, when its group or others
// may write to it, or when it is not a regular file; also when it is larger
// than a phone book can be (1 MB) or cannot be read. No file is an empty
// book.
PhoneBookFile readPhoneBookFile(const std::filesystem::path& path);

}  // namespace suite::host
