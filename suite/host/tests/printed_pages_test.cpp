/*
 * Feeds byte strings to PrintedPages and compares the sheets it hands to its callback. The helper
 * sheetsOf prints the bytes in one call, finishes, and turns each sheet into one string, so that a
 * table of cases can state input and result side by side.
 */
#include "suite/host/pdf/printed_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite::host {
namespace {

// The sheets of a printer of 10 columns and 3 lines, each as its lines
// joined by "|" with the empty lines at its foot left out.
std::vector<std::string> sheetsOf(const std::string& bytes) {
  std::vector<std::string> sheets;
  PrintedPages pages(10, 3, [&](const PrintedPages::Sheet& sheet) {
    std::string text;
    // Sheets that differ only in empty lines at the foot compare equal, and a blank sheet becomes
    // an empty string.
    std::size_t used = sheet.size();
    while (used > 0 && sheet[used - 1].empty()) --used;
    for (std::size_t line = 0; line < used; ++line) text += (line > 0 ? "|" : "") + sheet[line];
    sheets.push_back(text);
  });
  pages.print(bytes);
  pages.finish();
  return sheets;
}

TEST(PrintedPages, BytesMakeSheetsAsALinePrinterLaysThemOut) {
  // A line feed alone also returns to the first column: 1, line feed, 2 puts both at the left
  // edge. In the backspace case C goes over B and D over A, which leaves DC.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> sheets;
  } cases[] = {
      {"lines and a form feed", ".\r\nAB\r\n\fC\r\n", {".|AB", "C"}},
      {"a form feed followed by a line end only", "A\r\n\f\r\n", {"A"}},
      {"two form feeds: a blank sheet between", "A\f\fB", {"A", "", "B"}},
      {"a sheet past its last line goes on", "1\n2\n3\n4\n5", {"1|2|3", "4|5"}},
      {"a full sheet then a form feed: no blank sheet", "1\n2\n3\n\fX", {"1|2|3", "X"}},
      {"a line longer than the sheet is wide", "0123456789AB", {"0123456789|AB"}},
      {"tab to the next column of eight", "A\tB", {"A       B"}},
      {"backspace and carriage return print over", "AB\bC\rD", {"DC"}},
      {"a blank prints nothing over a glyph", "ABC\r  X", {"ABX"}},
      {"controls and CP437 bytes are glyphs", "\x01\xC9\xCD\x7F", {"\x01\xC9\xCD\x7F"}},
      {"nothing printed: one blank sheet", "\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(sheetsOf(c.bytes), c.sheets) << c.what;
}

}  // namespace
}  // namespace suite::host
