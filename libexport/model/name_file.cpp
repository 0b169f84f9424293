/*
 * Converts between the raw bytes of a name file and a list of names, using the fixed record length
 * of the layout. There are no separators, so a name's position in the file is its only link to its
 * entry: name k sits at list index k - 1.
 */
#include "libexport/model/name_file.h"

#include "libexport/model/byte_fields.h"
#include "suite/files/dos_names.h"

namespace libexport {

std::variant<std::vector<std::string>, FileProblem> namesFromBytes(std::string_view bytes,
                                                                   const LibraryLayout& layout) {
  const auto length = static_cast<std::size_t>(layout.nameLength);
  // Whole division drops a partial tail: ten bytes with a record length of 4 give two names. The
  // record length must not be zero.
  const std::size_t count = bytes.size() / length;
  if (count > static_cast<std::size_t>(layout.capacity)) {
    return FileProblem{suite::failure::kSubscriptOutOfRange,
                       suite::upperDosName(layout.nameFile) + " holds " + std::to_string(count) +
                           " names; the library holds at most " + std::to_string(layout.capacity)};
  }
  std::vector<std::string> names;
  names.reserve(count);
  // Each name is copied into its own string, so the list does not depend on the caller's bytes.
  for (std::size_t k = 0; k < count; ++k) names.emplace_back(bytes.substr(k * length, length));
  return names;
}

std::string nameFileBytes(const std::vector<std::string>& names, const LibraryLayout& layout) {
  std::string bytes;
  bytes.reserve(names.size() * static_cast<std::size_t>(layout.nameLength));
  for (const std::string& name : names)
    bytes += blankFilled(name, static_cast<std::size_t>(layout.nameLength));
  return bytes;
}

}  // namespace libexport
