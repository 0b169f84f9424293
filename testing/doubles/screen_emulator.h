#pragma once

#include <memory>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace suite::testing {

// What a terminal of the type xterm-256color shows after the bytes a
// full-screen program drew on it: the character of every cell (colours and
// attributes are not kept), as libvterm emulates it, the alternate screen
// included. It also checks what it is fed: the first sequence it does not
// follow, or the first bytes that are not UTF-8, are kept, and from then on
// the screen cannot be trusted.
class ScreenEmulator {
 public:
  ScreenEmulator(int rows, int columns);
  ~ScreenEmulator();
  ScreenEmulator(const ScreenEmulator&) = delete;
  ScreenEmulator& operator=(const ScreenEmulator&) = delete;

  void feed(std::string_view bytes);

  // The characters of a row (1 to rows), as code points.
  std::u32string rowText(int row) const;
  // Empty while every sequence so far was understood.
  const std::string& notUnderstood() const { return notUnderstood_; }

 private:
  struct Callbacks;
  struct Free {
    void operator()(VTerm* terminal) const;
  };

  // Keeps the first thing not understood.
  void notUnderstoodIs(std::string what);
  // Looks at the cells of a rectangle for bytes that were not UTF-8.
  void checkCells(int startRow, int endRow, int startColumn, int endColumn);

  int columns_;
  // The terminal drawn on, and a second parser fed the same bytes that
  // looks at the escape sequences, which libvterm passes over in silence
  // when it does not know them.
  std::unique_ptr<VTerm, Free> terminal_;
  std::unique_ptr<VTerm, Free> escapes_;
  VTermScreen* screen_;
  std::string notUnderstood_;
};

}  // namespace suite::testing
