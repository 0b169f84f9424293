// cxx_clear: what tput clear does (look the terminal type up, write its
// clear-screen string, end), written in C++ and linked as the programs are
// (the shared C++ runtime and ncursesw), for the start-up benchmark's floor.
// What it takes over tput clear is what loading that runtime costs a start,
// before a program does anything.
#include <curses.h>
#include <term.h>

#include <string>

int main() {
  int problem = 0;
  if (setupterm(nullptr, 1, &problem) != OK) return 1;
  const std::string clear = clear_screen != nullptr ? clear_screen : "";
  if (clear.empty()) return 1;
  return putp(clear.c_str()) == OK ? 0 : 1;
}
