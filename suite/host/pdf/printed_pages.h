#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::host {

// The paper a report's bytes make, as a line printer lays them out on sheets
// of a fixed number of lines and columns. Carriage return goes back to the
// first column, line feed to the first column of the next line, form feed
// ends the sheet, tab goes to the next column of eight and backspace one
// column back; every other byte is a CP437 glyph in the next column (a blank
// for 0, 32 and 255). A glyph printed over another replaces it; a blank
// prints nothing. A line longer than the sheet is wide goes on in the first
// column of the next line, and a sheet that runs past its last line goes on
// at the top of the next.
class PrintedPages {
 public:
  // The lines of one sheet, each as its CP437 bytes with the blanks that
  // place them; a sheet holds lineCount lines, some of them empty.
  using Sheet = std::vector<std::string>;
  using SheetDone = std::function<void(const Sheet&)>;

  PrintedPages(int columns, int lines, SheetDone sheetDone);

  void print(std::string_view bytes);
  // The report is over: the sheet in the printer comes out when anything is
  // printed on it, or when no sheet has come out yet.
  void finish();

  int sheetsDone() const { return sheetsDone_; }

 private:
  void putGlyph(char byte);
  void lineFeed();
  void endSheet();

  int columns_;
  int lines_;
  SheetDone sheetDone_;
  Sheet sheet_;
  int line_ = 0;  // may stand one past the last line: the sheet is full
  int column_ = 0;
  bool inked_ = false;
  int sheetsDone_ = 0;
};

}  // namespace suite::host
