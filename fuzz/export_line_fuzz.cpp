#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/expect.h"
#include "fuzz/library_input.h"
#include "libexport/model/export_record.h"
#include "libexport/model/report_lines.h"

// A line of the export file "avlx.dat" read back for the printed report and
// the screen listing: every text of the library is there, and the report
// lays it out in its lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::LibraryInput input = fuzz::libraryInputOf(data, size);
  const libexport::ExportRecord record = libexport::readExportLine(input.kind, input.bytes);
  fuzz::expect(record.kind == input.kind, "the record is of the library read");
  fuzz::expect(static_cast<int>(record.texts.size()) == libexport::textCount(input.kind),
               "a record read back has every text");
  const std::vector<std::string> lines = libexport::entryLines(record);
  fuzz::expect(lines.size() == (libexport::isAirportKind(input.kind) ? 2U : 1U),
               "an entry takes its report lines");
  libexport::exportLine(record);
  return 0;
}
