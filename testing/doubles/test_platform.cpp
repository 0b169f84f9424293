/*
 * Gives tests a scratch directory and a platform whose disk works inside it, with helpers to
 * write, read and list real files there. The directory is made before the disk that is rooted in
 * it and removed after it, by the order of the members.
 */
#include "testing/doubles/test_platform.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace suite::testing {
namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t fileSize(const fs::path& path) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(path, missing);
  // On an error file_size gives the largest value, not 0, so the error code decides.
  return missing ? 0 : size;
}

std::vector<std::string> entriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TempDirectory::TempDirectory() {
  std::string pattern = (fs::temp_directory_path() / "avsuite-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so pattern is read only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error code form does not throw on a failed removal, which in a destructor would end the
  // program.
  fs::remove_all(path_, ignored);
}

TestPlatform::TestPlatform() : disk(temp_.path(), {}), platform(terminal, clock, disk, printers) {}

fs::path TestPlatform::addDrive(char letter) {
  const fs::path drive = temp_.path() / (std::string("drive_") + letter);
  fs::create_directories(drive);
  drives_[letter] = drive;
  // Assigned in place, so platform keeps the disk object it was built with; drives_ still holds
  // the earlier letters.
  disk = host::PosixDisk(temp_.path(), drives_);
  return drive;
}

void TestPlatform::writeFile(const fs::path& relative, std::string_view bytes) const {
  // An absolute path would replace the temporary directory in this join, so relative must not be
  // one.
  const fs::path path = temp_.path() / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestPlatform::readFile(const fs::path& relative) const {
  return fileBytes(temp_.path() / relative);
}

bool TestPlatform::exists(const fs::path& relative) const { return fs::exists(temp_.path() / relative); }

}  // namespace suite::testing
