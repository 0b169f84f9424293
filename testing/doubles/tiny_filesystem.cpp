/*
 * Fills a disk for real: the constructor mounts a tmpfs of the given size, and one filler file
 * grows in it until a write fails. The other steps shrink or remove that same file.
 */
#include "testing/doubles/tiny_filesystem.h"

#include <sys/mount.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace suite::testing {
namespace {

constexpr const char* kFiller = "filler";

}  // namespace

TinyFilesystem::TinyFilesystem(const std::filesystem::path& directory, int kilobytes)
    : directory_(directory) {
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TinyFilesystem::~TinyFilesystem() {
  if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
}

void TinyFilesystem::fill() {
  std::ofstream filler(directory_ / kFiller, std::ios::binary | std::ios::app);
  const std::string block(512, 'f');
  // Flushing each block brings a full disk to light at that block, not later from the stream's
  // buffer.
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
}

void TinyFilesystem::leaveRoom(int kilobytes) {
  fill();
  const std::filesystem::path filler = directory_ / kFiller;
  const std::uintmax_t size = std::filesystem::file_size(filler);
  const std::uintmax_t room = static_cast<std::uintmax_t>(kilobytes) * 1024;
  // With a filler of 40960 bytes, 8 KB of room leaves 32768; a request beyond the filler's size
  // empties it.
  std::filesystem::resize_file(filler, size > room ? size - room : 0);
}

void TinyFilesystem::makeRoom() {
  std::error_code ignored;
  std::filesystem::remove(directory_ / kFiller, ignored);
}

}  // namespace suite::testing
