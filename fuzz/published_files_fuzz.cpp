#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/expect.h"
#include "libexport/model/library_layout.h"
#include "tools/avlib/library_sources.h"
#include "tools/avlib/ourairports.h"

namespace {

// The input's parts between NUL bytes, at most five.
std::vector<std::string> partsOf(std::string_view bytes) {
  std::vector<std::string> parts(1);
  for (char byte : bytes) {
    if (byte == '\0' && parts.size() < 5) {
      parts.emplace_back();
    } else {
      parts.back() += byte;
    }
  }
  parts.resize(5);
  return parts;
}

void expectWhole(const std::vector<libexport::LibraryEntry>& entries, libexport::LibraryKind kind) {
  const libexport::LibraryLayout& layout = libexport::layoutOf(kind);
  fuzz::expect(entries.size() <= static_cast<std::size_t>(layout.capacity), "a library within its capacity");
  for (const libexport::LibraryEntry& entry : entries) {
    fuzz::expect(!entry.name.empty() && entry.name.size() <= static_cast<std::size_t>(layout.nameLength),
                 "a name that fits its record");
    fuzz::expect(entry.detail.size() == static_cast<std::size_t>(layout.detailLength),
                 "a whole detail record");
  }
}

}  // namespace

// The published airport files (airports.csv, runways.csv,
// airport-frequencies.csv, navaids.csv, a user airports file, between NUL
// bytes) and, the first part again, an airports.csv of data/: a build that
// is not refused holds libraries within their capacities, of whole records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = partsOf({reinterpret_cast<const char*>(data), size});
  avlib::PublishedFiles files{parts[0], parts[1], parts[2], parts[3], parts[4], "users.csv"};
  avlib::Selection selection;
  const avlib::PublishedLibraries libraries = avlib::readPublishedLibraries(files, selection);
  if (libraries.refusals.empty()) {
    expectWhole(libraries.airports, libexport::LibraryKind::airportLibrary);
    expectWhole(*libraries.users, libexport::LibraryKind::userLibrary);
    expectWhole(libraries.vors, libexport::LibraryKind::vorLibrary);
  }
  const avlib::LibraryRows rows = avlib::readLibraryRows(avlib::librarySources()[0], parts[0]);
  if (rows.refusals.empty()) expectWhole(rows.entries, libexport::LibraryKind::airportLibrary);
  return 0;
}
