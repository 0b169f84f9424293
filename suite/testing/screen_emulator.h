#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite::testing {

// What a terminal of the type xterm-256color shows after the bytes a
// full-screen program drew on it: the character of every cell (colours and
// attributes are not kept). It follows the sequences ncurses sends to that
// type: cursor moves, erases, insertions and deletions, the scrolling region,
// automatic wrap at the right margin, repeats, UTF-8 text. The first sequence
// it does not know is kept, and from then on the screen cannot be trusted.
class ScreenEmulator {
 public:
  ScreenEmulator(int rows, int columns);

  void feed(std::string_view bytes);

  // The characters of a row (1 to rows), as code points.
  std::u32string rowText(int row) const;
  // Empty while every sequence so far was understood.
  const std::string& notUnderstood() const { return notUnderstood_; }

 private:
  enum class State { text, escape, csi, ignoredString, charsetName };

  void control(char byte);
  void escape(char byte);
  void csiByte(char byte);
  void csi(char final);
  void mode(bool set);
  void print(char32_t character);
  void decodeUtf8(unsigned char byte);

  int parameter(std::size_t index, int fallback) const;
  char32_t& at(int row, int column) { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }
  void moveTo(int row, int column);
  void lineFeed();
  void reverseLineFeed();
  void scrollUp(int top, int bottom, int count);
  void scrollDown(int top, int bottom, int count);
  void blank(int row, int fromColumn, int toColumn);
  void insertBlanks(int count);
  void deleteCharacters(int count);

  int rows_;
  int columns_;
  std::vector<char32_t> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  bool autoWrap_ = true;
  bool insertMode_ = false;
  int top_ = 0;
  int bottom_;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  char32_t lastPrinted_ = U' ';

  State state_ = State::text;
  std::string sequence_;
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  std::string notUnderstood_;
};

}  // namespace suite::testing
