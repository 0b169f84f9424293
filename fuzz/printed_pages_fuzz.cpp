#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/expect.h"
#include "suite/host/pdf/printed_pages.h"

namespace {

using suite::host::PrintedPages;

bool isBlank(char byte) { return byte == ' ' || byte == '\0' || static_cast<unsigned char>(byte) == 0xFF; }
bool isControl(char byte) {
  return byte == '\r' || byte == '\n' || byte == '\f' || byte == '\t' || byte == '\b';
}

// The sheets that bytes make, printed in two pieces split at `split`.
std::vector<PrintedPages::Sheet> sheetsOf(int columns, int lines, std::string_view bytes, std::size_t split) {
  std::vector<PrintedPages::Sheet> sheets;
  PrintedPages pages(columns, lines,
                     [&sheets](const PrintedPages::Sheet& sheet) { sheets.push_back(sheet); });
  pages.print(bytes.substr(0, split));
  pages.print(bytes.substr(split));
  pages.finish();
  fuzz::expect(pages.sheetsDone() == static_cast<int>(sheets.size()), "every sheet that came out is counted");
  return sheets;
}

// The glyphs of the sheets in reading order: sheet by sheet, line by line.
std::string inkOf(const std::vector<PrintedPages::Sheet>& sheets) {
  std::string ink;
  for (const PrintedPages::Sheet& sheet : sheets)
    for (const std::string& line : sheet)
      for (const char byte : line)
        if (!isBlank(byte)) ink += byte;
  return ink;
}

std::string glyphsOf(std::string_view bytes) {
  std::string glyphs;
  for (const char byte : bytes)
    if (!isControl(byte) && !isBlank(byte)) glyphs += byte;
  return glyphs;
}

}  // namespace

// The page rules on a sheet of 1 to 64 lines and 1 to 160 columns (the first
// two bytes), the rest printed in two pieces split where the third byte says:
// every sheet holds its lines and no line runs past its columns, the sheets
// are the same however the bytes are split, at least one sheet comes out and
// one for every form feed; without carriage returns and backspaces (which
// print over) every glyph comes out once, in the order it was printed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int lines = 1 + data[0] % 64;
  const int columns = 1 + data[1] % 160;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t split = bytes.empty() ? 0 : data[2] % (bytes.size() + 1);

  const std::vector<PrintedPages::Sheet> sheets = sheetsOf(columns, lines, bytes, split);
  fuzz::expect(sheets == sheetsOf(columns, lines, bytes, 0),
               "the sheets do not depend on how the bytes come");
  fuzz::expect(!sheets.empty(), "a report makes at least one sheet");
  fuzz::expect(sheets.size() >= static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\f')),
               "every form feed ends a sheet");
  for (const PrintedPages::Sheet& sheet : sheets) {
    fuzz::expect(sheet.size() == static_cast<std::size_t>(lines), "a sheet holds its lines");
    for (const std::string& line : sheet)
      fuzz::expect(line.size() <= static_cast<std::size_t>(columns), "no line runs past the sheet's columns");
  }
  const std::string glyphs = glyphsOf(bytes);
  fuzz::expect(inkOf(sheets).size() <= glyphs.size(), "nothing is printed that was not sent");

  std::string forward(bytes);
  std::erase_if(forward, [](char byte) { return byte == '\r' || byte == '\b'; });
  fuzz::expect(inkOf(sheetsOf(columns, lines, forward, forward.size() / 2)) == glyphsOf(forward),
               "every glyph printed forward comes out once, in order");
  return 0;
}
