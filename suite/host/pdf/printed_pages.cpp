/*
 * Lays printer bytes out on a grid of lines and hands each sheet to a callback. print() splits the
 * bytes into movements and glyphs, and line_ may rest one past the sheet, so a sheet filled by
 * line feeds goes out only when more follows. finish() hands over what remains.
 */
#include "suite/host/pdf/printed_pages.h"

#include <algorithm>

namespace suite::host {
namespace {

constexpr int kTabStop = 8;

bool isBlank(char byte) { return byte == ' ' || byte == '\0' || static_cast<unsigned char>(byte) == 0xFF; }

}  // namespace

PrintedPages::PrintedPages(int columns, int lines, SheetDone sheetDone)
    : columns_(columns),
      lines_(lines),
      sheetDone_(std::move(sheetDone)),
      sheet_(static_cast<std::size_t>(lines)) {}

void PrintedPages::print(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (byte) {
      case '\r': column_ = 0; break;
      case '\n': lineFeed(); break;
      case '\f': endSheet(); break;
      // Column 3 goes to 8 and 8 to 16; a tab stopped at the right edge makes the next glyph wrap.
      case '\t': column_ = std::min(columns_, (column_ / kTabStop + 1) * kTabStop); break;
      case '\b': column_ = std::max(0, column_ - 1); break;
      default: putGlyph(byte); break;
    }
  }
}

void PrintedPages::putGlyph(char byte) {
  if (column_ >= columns_) lineFeed();
  if (line_ >= lines_) {
    // endSheet() resets the column, but a tab may have moved it since the line feed.
    const int column = column_;
    endSheet();
    column_ = column;
  }
  if (!isBlank(byte)) {
    std::string& line = sheet_[static_cast<std::size_t>(line_)];
    // Lines grow only as far as their last glyph, so blanks never lengthen them.
    if (line.size() <= static_cast<std::size_t>(column_))
      line.resize(static_cast<std::size_t>(column_) + 1, ' ');
    line[static_cast<std::size_t>(column_)] = byte;
    inked_ = true;
  }
  ++column_;
}

void PrintedPages::lineFeed() {
  column_ = 0;
  // A full sheet comes out when the paper moves on past it.
  if (line_ >= lines_) endSheet();
  ++line_;
}

void PrintedPages::endSheet() {
  sheetDone_(sheet_);
  ++sheetsDone_;
  for (std::string& line : sheet_) line.clear();
  inked_ = false;
  line_ = 0;
  column_ = 0;
}

void PrintedPages::finish() {
  if (inked_ || sheetsDone_ == 0) endSheet();
}

}  // namespace suite::host
