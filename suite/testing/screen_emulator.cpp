/*
 * Plays a stream of terminal bytes onto a grid of characters, one byte at a time, so a sequence
 * may be split between calls of feed. Text goes to print, while a control sequence is collected in
 * sequence_ until its final byte, when csi reads the numbers back and acts on them. Rows and
 * columns count from 0 inside, but from 1 in the sequences and in rowText. Cursor jumps go through
 * moveTo, which keeps the position on the grid, because at indexes the cells without a check.
 */
#include "suite/testing/screen_emulator.h"

#include <algorithm>
#include <cstdlib>

namespace suite::testing {
namespace {

constexpr char kEscape = '\x1b';
constexpr int kTabWidth = 8;

}  // namespace

// The cells lie row after row, and the scrolling region starts as the whole screen. Both sizes
// must be at least 1, or the std::clamp calls in moveTo would get an upper bound below the lower
// one.
ScreenEmulator::ScreenEmulator(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns), U' '),
      bottom_(rows - 1) {}

void ScreenEmulator::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (state_) {
      case State::text:
        // While a character is unfinished even an ASCII byte goes to the decoder, so a character
        // cut short is noted.
        if (static_cast<unsigned char>(byte) >= 0x80 || utf8Left_ > 0) {
          decodeUtf8(static_cast<unsigned char>(byte));
        } else if (byte == kEscape) {
          state_ = State::escape;
        } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) {
          control(byte);
        } else {
          print(static_cast<char32_t>(byte));
        }
        break;
      case State::escape: escape(byte); break;
      case State::csi: csiByte(byte); break;
      case State::charsetName: state_ = State::text; break;
      case State::ignoredString:
        // Ends with BEL or ESC backslash.
        if (byte == '\a' || (byte == '\\' && !sequence_.empty() && sequence_.back() == kEscape)) {
          state_ = State::text;
        }
        // Only the last byte is kept, which is enough to recognise the two-byte end.
        sequence_ = std::string(1, byte);
        break;
    }
  }
}

std::u32string ScreenEmulator::rowText(int row) const {
  const auto start = cells_.begin() + (row - 1) * columns_;
  return std::u32string(start, start + columns_);
}

void ScreenEmulator::decodeUtf8(unsigned char byte) {
  // Each continuation byte adds six bits: 0xC3 leaves 3, then 0xA9 makes 3 * 64 + 0x29 = 0xE9,
  // which is printed as é.
  if (utf8Left_ > 0 && (byte & 0xc0) == 0x80) {
    utf8Value_ = (utf8Value_ << 6) | (byte & 0x3f);
    if (--utf8Left_ == 0) print(utf8Value_);
    return;
  }
  utf8Left_ = 0;
  if ((byte & 0xe0) == 0xc0) {
    utf8Value_ = byte & 0x1f;
    utf8Left_ = 1;
  } else if ((byte & 0xf0) == 0xe0) {
    utf8Value_ = byte & 0x0f;
    utf8Left_ = 2;
  } else if ((byte & 0xf8) == 0xf0) {
    utf8Value_ = byte & 0x07;
    utf8Left_ = 3;
  } else if (notUnderstood_.empty()) {
    notUnderstood_ = "a byte that is not UTF-8: " + std::to_string(byte);
  }
}

void ScreenEmulator::control(char byte) {
  switch (byte) {
    case '\r': moveTo(row_, 0); break;
    case '\n':
    case '\v':
    case '\f': lineFeed(); break;
    case '\b': moveTo(row_, std::max(column_ - 1, 0)); break;
    // From column 5 the next stop is 8, from column 8 it is 16, and the last column stops the tab.
    case '\t': moveTo(row_, std::min((column_ / kTabWidth + 1) * kTabWidth, columns_ - 1)); break;
    default: break;  // the bell and the other controls change no cell
  }
}

void ScreenEmulator::escape(char byte) {
  state_ = State::text;
  switch (byte) {
    case '[':
      state_ = State::csi;
      sequence_.clear();
      break;
    case ']':
    case 'P':
      state_ = State::ignoredString;
      sequence_.clear();
      break;
    case '(':
    case ')':
    case '*':
    case '+': state_ = State::charsetName; break;
    case '7':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case '8': moveTo(savedRow_, savedColumn_); break;
    case 'D': lineFeed(); break;
    case 'E':
      lineFeed();
      moveTo(row_, 0);
      break;
    case 'M': reverseLineFeed(); break;
    case '=':
    case '>': break;  // keypad modes
    default:
      if (notUnderstood_.empty()) notUnderstood_ = std::string("ESC ") + byte;
  }
}

void ScreenEmulator::csiByte(char byte) {
  if (byte >= 0x40 && byte <= 0x7e) {
    state_ = State::text;
    csi(byte);
  } else {
    sequence_ += byte;
  }
}

// The index counts from 0, and a leading mark such as ? is skipped. In "5;10" index 1 starts
// behind the semicolon and gives 10. A missing, empty or zero parameter gives the fallback.
int ScreenEmulator::parameter(std::size_t index, int fallback) const {
  std::size_t start = sequence_.find_first_of("0123456789;");
  if (start == std::string::npos) return fallback;
  for (std::size_t skipped = 0; skipped < index; ++skipped) {
    start = sequence_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  const int value = std::atoi(sequence_.c_str() + start);
  return start < sequence_.size() && sequence_[start] != ';' && value > 0 ? value : fallback;
}

void ScreenEmulator::csi(char final) {
  const bool isPrivate = !sequence_.empty() && (sequence_[0] == '?' || sequence_[0] == '>');
  const int count = parameter(0, 1);
  switch (final) {
    case '@': insertBlanks(count); break;
    case 'A': moveTo(std::max(row_ - count, 0), column_); break;
    case 'B': moveTo(row_ + count, column_); break;
    case 'C': moveTo(row_, column_ + count); break;
    case 'D': moveTo(row_, column_ - count); break;
    case 'E': moveTo(row_ + count, 0); break;
    case 'F': moveTo(row_ - count, 0); break;
    case 'G':
    case '`': moveTo(row_, count - 1); break;
    case 'd': moveTo(count - 1, column_); break;
    case 'H':
    case 'f': moveTo(count - 1, parameter(1, 1) - 1); break;
    case 'J': {
      // Read again with fallback 0, since count has turned a missing number into 1. With the
      // cursor in row 5 of 24, 0 blanks the rest of that row and rows 6 to 23, and 1 blanks rows 0
      // to 4 and row 5 through the cursor.
      const int which = parameter(0, 0);
      const int first = which == 0 ? row_ + 1 : 0;
      const int last = which == 1 ? row_ - 1 : rows_ - 1;
      if (which == 0) blank(row_, column_, columns_ - 1);
      if (which == 1) blank(row_, 0, column_);
      for (int row = first; row <= last; ++row) blank(row, 0, columns_ - 1);
      break;
    }
    case 'K': {
      const int which = parameter(0, 0);
      blank(row_, which == 0 ? column_ : 0, which == 1 ? column_ : columns_ - 1);
      break;
    }
    case 'L':
      if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, count);
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, count);
      break;
    case 'P': deleteCharacters(count); break;
    case 'S': scrollUp(top_, bottom_, count); break;
    case 'T': scrollDown(top_, bottom_, count); break;
    case 'X': blank(row_, column_, std::min(column_ + count, columns_) - 1); break;
    case 'b':
      for (int i = 0; i < count; ++i) print(lastPrinted_);
      break;
    case 'h':
    case 'l': mode(final == 'h'); break;
    case 'r':
      top_ = std::clamp(parameter(0, 1) - 1, 0, rows_ - 1);
      // The new top_ is the lower bound here, so it has to be set first: "2;23" gives rows 1 to
      // 22.
      bottom_ = std::clamp(parameter(1, rows_) - 1, top_, rows_ - 1);
      moveTo(0, 0);
      break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u': moveTo(savedRow_, savedColumn_); break;
    case 'm':
    case 't':
    case 'n':
    case 'c': break;  // colours, window operations and reports change no cell
    default:
      if (notUnderstood_.empty()) notUnderstood_ = "CSI " + sequence_ + final;
  }
  // The switch does not look at the ? or > mark, which gives a final byte another meaning, so such
  // a sequence is noted here.
  if (isPrivate && final != 'h' && final != 'l' && final != 'c' && notUnderstood_.empty())
    notUnderstood_ = "CSI " + sequence_ + final;
}

void ScreenEmulator::mode(bool set) {
  const bool isPrivate = !sequence_.empty() && sequence_[0] == '?';
  for (std::size_t index = 0;; ++index) {
    const int which = parameter(index, 0);
    if (which == 0) break;
    if (!isPrivate && which == 4) insertMode_ = set;
    if (isPrivate && which == 7) autoWrap_ = set;
    // The alternate screen comes up blank.
    if (isPrivate && (which == 1049 || which == 47 || which == 1047) && set)
      std::fill(cells_.begin(), cells_.end(), U' ');
  }
}

void ScreenEmulator::print(char32_t character) {
  // The wrap is put off: the 80th character of an 80-column row leaves the cursor on column 79,
  // and the 81st goes to the next row. Wrapping at once would scroll the screen as soon as its
  // last cell was filled.
  if (wrapPending_ && autoWrap_) {
    moveTo(row_, 0);
    lineFeed();
  }
  wrapPending_ = false;
  if (insertMode_) insertBlanks(1);
  at(row_, column_) = character;
  lastPrinted_ = character;
  if (column_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void ScreenEmulator::moveTo(int row, int column) {
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrapPending_ = false;
}

void ScreenEmulator::lineFeed() {
  // Only the region's bottom row scrolls; below the region the cursor just stops at the last row.
  if (row_ == bottom_) {
    scrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
  wrapPending_ = false;
}

void ScreenEmulator::reverseLineFeed() {
  if (row_ == top_) {
    scrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
  wrapPending_ = false;
}

void ScreenEmulator::scrollUp(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  // Going down the rows reads each one before it is overwritten. With rows 1 to 4 and count 2,
  // rows 3 and 4 move to 1 and 2 and leave blanks behind.
  for (int row = top; row <= bottom; ++row) {
    for (int column = 0; column < columns_; ++column)
      at(row, column) = row + count <= bottom ? at(row + count, column) : U' ';
  }
}

void ScreenEmulator::scrollDown(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  // The rows move down, so the copy has to start at the bottom.
  for (int row = bottom; row >= top; --row) {
    for (int column = 0; column < columns_; ++column)
      at(row, column) = row - count >= top ? at(row - count, column) : U' ';
  }
}

void ScreenEmulator::blank(int row, int fromColumn, int toColumn) {
  for (int column = std::max(fromColumn, 0); column <= std::min(toColumn, columns_ - 1); ++column)
    at(row, column) = U' ';
}

void ScreenEmulator::insertBlanks(int count) {
  // Works from the right margin back, and what is pushed past the margin is lost: a blank put at
  // column 2 of "abcd" leaves "ab c".
  for (int column = columns_ - 1; column >= column_; --column)
    at(row_, column) = column - count >= column_ ? at(row_, column - count) : U' ';
}

void ScreenEmulator::deleteCharacters(int count) {
  for (int column = column_; column < columns_; ++column)
    at(row_, column) = column + count < columns_ ? at(row_, column + count) : U' ';
}

}  // namespace suite::testing
