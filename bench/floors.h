#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// What writing a printed report or an export file costs at the least: the
// bytes written to a new file with one unbuffered write. Throws
// std::runtime_error when the file cannot be written.
void writeAtOnce(const std::filesystem::path& path, const std::string& bytes);

// What reading library files costs at the least: each file read whole with
// one unbuffered read. Returns the bytes read in all; throws
// std::runtime_error when a file cannot be read.
std::size_t readWhole(const std::vector<std::filesystem::path>& paths);

// The bytes of a file, for the floors to write again.
std::string fileBytes(const std::filesystem::path& path);

}  // namespace bench
