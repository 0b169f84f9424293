#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/expect.h"
#include "fuzz/library_input.h"
#include "libexport/model/name_file.h"

// The name file of a library: its whole records, as stored, within the
// library's capacity; written back they are the bytes they came from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::LibraryInput input = fuzz::libraryInputOf(data, size);
  const libexport::LibraryLayout& layout = libexport::layoutOf(input.kind);
  const auto read = libexport::namesFromBytes(input.bytes, layout);
  const auto* names = std::get_if<std::vector<std::string>>(&read);
  if (!names) return 0;
  fuzz::expect(static_cast<int>(names->size()) <= layout.capacity, "names within the capacity");
  const std::string written = libexport::nameFileBytes(*names, layout);
  fuzz::expect(written.size() <= input.bytes.size(), "names are no more than the bytes they came from");
  fuzz::expect(input.bytes.substr(0, written.size()) == written,
               "written names are the bytes they came from");
  return 0;
}
