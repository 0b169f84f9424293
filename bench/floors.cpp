/*
 * Gives the least that plain file reading and writing cost, by moving whole files in single calls
 * without a stream buffer. A short read or write throws, so a partial transfer is never timed as a
 * full one.
 */
#include "bench/floors.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bench {
namespace fs = std::filesystem;

void writeAtOnce(const fs::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path.string());
  // The buffering has to be set before the first transfer on the stream.
  std::setvbuf(file, nullptr, _IONBF, 0);
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Closed before the count is checked, so the file is not left open when this throws.
  std::fclose(file);
  if (written != bytes.size()) throw std::runtime_error("cannot write " + path.string());
}

std::size_t readWhole(const std::vector<fs::path>& paths) {
  std::size_t total = 0;
  std::string bytes;
  for (const fs::path& path : paths) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path.string());
    std::setvbuf(file, nullptr, _IONBF, 0);
    // Sized to the file beforehand, so one read can take it all; the string is reused from file to
    // file.
    bytes.resize(static_cast<std::size_t>(fs::file_size(path)));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != bytes.size()) throw std::runtime_error("cannot read " + path.string());
    total += read;
  }
  return total;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bench
