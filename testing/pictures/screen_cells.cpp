/*
 * Turns a tmux screen capture with colour sequences into a grid of cells, and turns such a grid
 * into plain text and back. While a capture is read, a pen carries the current attributes, and
 * each character is stored with the colours it finally shows, so cells hold palette numbers 0 to
 * 15 and no bold or reverse flags. The text form uses four lines a row: characters, foregrounds,
 * backgrounds and blinking. Both readers stop at the first problem and return a reason in place of
 * cells, never a partial grid.
 */
#include "testing/pictures/screen_cells.h"

#include <charconv>

#include "suite/text/utf8.h"

namespace suite::pictures {
namespace {

// A colour's digit is found by index when writing and by search when reading, so only lower-case
// letters are accepted.
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The attributes in force while a capture is read.
struct Pen {
  // The defaults, light grey on black, are also what SGR 0, 39 and 49 go back to.
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blinking = false;
  bool reverse = false;

  Cell cellOf(char32_t character) const {
    // Bold shows as the bright half of the palette: 4 becomes 12, while 8 and above stay. It is
    // worked out per cell and not stored, so that SGR 22 gets the plain colour back. The swap
    // comes after it, so bold and reversed 7 on 0 shows as 0 on 15.
    int shownForeground = bold && foreground < 8 ? foreground + 8 : foreground;
    int shownBackground = background;
    if (reverse) std::swap(shownForeground, shownBackground);
    return Cell{character, shownForeground, shownBackground, blinking};
  }
};

// An empty part counts as 0, so an empty parameter list yields one 0, a reset, and "1;;31" yields
// 1, 0, 31.
std::vector<int> sgrNumbers(std::string_view parameters) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = parameters.find_first_of(";:", start);
    const std::string_view part = parameters.substr(start, end == std::string_view::npos ? end : end - start);
    int value = 0;
    if (!part.empty()) std::from_chars(part.data(), part.data() + part.size(), value);
    numbers.push_back(value);
    if (end == std::string_view::npos) return numbers;
    start = end + 1;
  }
}

// Applies one SGR sequence; false when it asks for what a picture cannot show.
bool applySgr(std::string_view parameters, Pen& pen, std::string& failure) {
  const std::vector<int> numbers = sgrNumbers(parameters);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      // A reset affects only what came before it: in "0;1" the pen ends up bold.
      pen = Pen{};
    } else if (n == 1) {
      pen.bold = true;
    } else if (n == 22) {
      pen.bold = false;
    } else if (n == 5 || n == 6) {
      pen.blinking = true;
    } else if (n == 25) {
      pen.blinking = false;
    } else if (n == 7) {
      pen.reverse = true;
    } else if (n == 27) {
      pen.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen.foreground = n - 30;
    } else if (n == 39) {
      pen.foreground = Pen{}.foreground;
    } else if (n >= 40 && n <= 47) {
      pen.background = n - 40;
    } else if (n == 49) {
      pen.background = Pen{}.background;
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the eight plain ones, so 91 gives 91 - 90 + 8 = 9.
      pen.foreground = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      pen.background = n - 100 + 8;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5 && numbers[i + 2] < 16) {
      (n == 38 ? pen.foreground : pen.background) = numbers[i + 2];
      // Skips the two numbers just used. In "38;5;12" the 5 would otherwise be taken for blinking
      // and the 12 refused.
      i += 2;
    } else {
      // Palette numbers from 16 up and direct RGB colours end here too. The pen may already hold
      // earlier parts of the sequence, which does no harm as the caller drops the whole capture.
      failure = "the attribute " + std::to_string(n) + " of \"" + std::string(parameters) +
                "\" is outside the PC text-mode colours";
      return false;
    }
  }
  return true;
}

// The views point into text, which must outlive them. A final newline adds no empty line, so "a\n"
// is one line, but empty lines in between are kept.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

CellsRead failed(std::string why) { return CellsRead{std::nullopt, std::move(why)}; }

}  // namespace

CellsRead cellsOfCapture(std::string_view capture, int columns) {
  ScreenCells cells{columns, {}};
  // Lives outside the row loop: colours set in one row stay in force in the next until the capture
  // changes them.
  Pen pen;
  std::string failure;
  for (const std::string_view line : linesOf(capture)) {
    std::vector<Cell> row;
    for (std::size_t at = 0; at < line.size();) {
      if (line[at] == '\x1b') {
        const std::size_t end = line.find('m', at);
        if (at + 1 >= line.size() || line[at + 1] != '[' || end == std::string_view::npos)
          return failed("an escape sequence other than SGR in row " + std::to_string(cells.rows.size() + 1));
        // Passes on what stands between the bracket and the m. For ESC[1;31m at position 0, end is
        // 6 and the four characters from position 2 are "1;31".
        if (!applySgr(line.substr(at + 2, end - at - 2), pen, failure)) return failed(failure);
        at = end + 1;
        continue;
      }
      // Moves at past the bytes it has read, which is what carries the loop forward. Each code
      // point takes one cell.
      const std::optional<char32_t> character = nextUtf8Character(line, at);
      if (!character)
        return failed("bytes that are not UTF-8 in row " + std::to_string(cells.rows.size() + 1));
      row.push_back(pen.cellOf(*character));
    }
    // Checked before the resize below, which would silently cut the extra cells.
    if (static_cast<int>(row.size()) > columns)
      return failed("row " + std::to_string(cells.rows.size() + 1) + " is wider than " +
                    std::to_string(columns));
    // A short row is filled with blanks in the pen's colours at the end of the line.
    row.resize(static_cast<std::size_t>(columns), pen.cellOf(U' '));
    cells.rows.push_back(std::move(row));
  }
  return CellsRead{std::move(cells), ""};
}

// A blinking A in 15 on 1 comes out as the lines "A", "f", "1" and "b". Colours must be 0 to 15,
// as they index the digits unchecked.
std::string cellsText(const ScreenCells& cells) {
  std::string text;
  for (const std::vector<Cell>& row : cells.rows) {
    std::string characters, foregrounds, backgrounds, blinking;
    for (const Cell& cell : row) {
      appendUtf8(characters, cell.character);
      foregrounds += kHexDigits[static_cast<std::size_t>(cell.foreground)];
      backgrounds += kHexDigits[static_cast<std::size_t>(cell.background)];
      blinking += cell.blinking ? 'b' : '.';
    }
    text += characters + "\n" + foregrounds + "\n" + backgrounds + "\n" + blinking + "\n";
  }
  return text;
}

// Reads back what cellsText wrote. A grid without rows is the exception: its text is empty, and
// that is refused.
CellsRead cellsOfText(std::string_view text) {
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.empty() || lines.size() % 4 != 0)
    return failed("the cells text is not made of rows of four lines");
  // The width comes from the first row's foreground line, which has one byte a cell; the character
  // line can hold several bytes for one.
  ScreenCells cells{static_cast<int>(lines[1].size()), {}};
  for (std::size_t first = 0; first < lines.size(); first += 4) {
    const std::string_view characters = lines[first];
    const std::string_view foregrounds = lines[first + 1];
    const std::string_view backgrounds = lines[first + 2];
    const std::string_view blinking = lines[first + 3];
    const std::string rowName = "row " + std::to_string(first / 4 + 1);
    std::vector<Cell> row;
    for (std::size_t at = 0; at < characters.size();) {
      // Counts cells while at counts bytes; the two part after the first non-ASCII character, and
      // the colour lines go by cells.
      const std::size_t column = row.size();
      const std::optional<char32_t> character = nextUtf8Character(characters, at);
      if (!character) return failed(rowName + " holds bytes that are not UTF-8");
      // Has to come before the lookups below, which index all three lines by column.
      if (column >= foregrounds.size() || column >= backgrounds.size() || column >= blinking.size())
        return failed(rowName + " has more characters than colours");
      const std::size_t foreground = kHexDigits.find(foregrounds[column]);
      const std::size_t background = kHexDigits.find(backgrounds[column]);
      if (foreground == std::string_view::npos || background == std::string_view::npos)
        return failed(rowName + " has a colour that is not a hex digit");
      row.push_back(Cell{*character, static_cast<int>(foreground), static_cast<int>(background),
                         blinking[column] == 'b'});
    }
    // Catches what the loop lets through: colour lines longer than the characters, and rows whose
    // width differs from the first row's.
    if (static_cast<int>(row.size()) != cells.columns || foregrounds.size() != row.size() ||
        backgrounds.size() != row.size() || blinking.size() != row.size())
      return failed(rowName + " is not " + std::to_string(cells.columns) + " cells wide in each line");
    cells.rows.push_back(std::move(row));
  }
  return CellsRead{std::move(cells), ""};
}

}  // namespace suite::pictures
