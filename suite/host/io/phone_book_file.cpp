/*
 * Reads a phone book into memory after checking the opened file, and turns the text into a
 * PhoneBook only when no step has failed. Any failure but a missing file ends in a refusal that
 * names the path.
 */
#include "suite/host/io/phone_book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace suite::host {
namespace {

constexpr off_t kLargestBook = 1024 * 1024;

// Why a phone book with these owner and permissions is not to be trusted;
// empty when it is.
std::string distrust(const struct stat& info, const std::string& name) {
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  // Root's files are accepted as well as those of the effective user.
  if (info.st_uid != ::geteuid() && info.st_uid != 0)
    return "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return "its group or others may write to it (chmod go-w " + name + ")";
  if (info.st_size > kLargestBook) return "it is larger than 1 MB";
  return {};
}

}  // namespace

PhoneBookFile readPhoneBookFile(const std::filesystem::path& path) {
  PhoneBookFile read;
  const std::string name = path.string();
  // O_NONBLOCK keeps a named pipe at this path from holding up the open before distrust can refuse
  // it.
  const int file = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    if (errno != ENOENT) read.refusal = name + " is not used: " + std::strerror(errno);
    return read;
  }
  struct stat info {};
  // fstat looks at the open descriptor, so the checks hold for the very file that is read, even if
  // the path is given to another meanwhile.
  std::string why = ::fstat(file, &info) != 0 ? std::string(std::strerror(errno)) : distrust(info, name);
  std::string text;
  if (why.empty()) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t part = ::read(file, text.data() + got, text.size() - got);
      if (part < 0 && errno == EINTR) continue;
      if (part < 0) why = std::strerror(errno);
      if (part <= 0) break;
      got += static_cast<std::size_t>(part);
    }
    // A file that shrank after fstat ends early; the unread tail is cut off.
    text.resize(got);
  }
  ::close(file);
  if (!why.empty()) {
    read.refusal = name + " is not used: " + why;
    return read;
  }
  read.book = suite::modem::PhoneBook::fromText(text);
  return read;
}

}  // namespace suite::host
