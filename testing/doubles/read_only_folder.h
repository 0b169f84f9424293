#pragma once

#include <filesystem>

namespace suite::testing {

// A folder that may not be written for the length of a test, by the test
// and the programs it starts: its write bits taken off, or, for root (whom
// file modes do not stop), a read-only bind mount of the folder on itself.
// Files already open for writing stay writable. Where it cannot be made so
// (root without the right to mount), readOnly() is false.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool readOnly() const { return readOnly_; }
  // Gives the folder back writable, before the end of the test.
  void makeWritable();

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool readOnly_ = false;
};

}  // namespace suite::testing
