// bare_screen TITLE: the least a full-screen program of the suite does to
// show its first screen, for the start-up benchmark's floor. Linked as the
// programs are (the shared C++ runtime and ncursesw), it sets up the
// terminal as they do (UTF-8 characters, raw keys, the colours), draws a
// whole 80 x 25 screen with TITLE on its first row and waits for a key.
#include <curses.h>

#include <clocale>
#include <string>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

void drawScreen(const std::string& title) {
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  attrset(COLOR_PAIR(1));
  for (int row = 0; row < kRows; ++row) mvhline(row, 0, ' ', kColumns);
  mvaddstr(0, (kColumns - static_cast<int>(title.size())) / 2, title.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  const std::string title = argc > 1 ? argv[1] : "B A R E   S C R E E N";
  if (newterm(nullptr, stdout, stdin) == nullptr) return 1;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (has_colors()) start_color();
  drawScreen(title);
  refresh();
  getch();
  endwin();
  return 0;
}
