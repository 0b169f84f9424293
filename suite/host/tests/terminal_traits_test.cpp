// What the terminal in use sends and may be sent, from its description, the
// locale and the user's setting. Apart from the other terminal type tests:
// the terminal database's header names its capabilities as macros.
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include "suite/host/terminal_type.h"

namespace suite::host {
namespace {

// 8-bit meta needs both the description's meta key and the user's setting.
TEST(TerminalType, EightBitMetaNeedsTheMetaKeyAndTheSetting) {
  const struct {
    const char* term;
    const char* setting;
    bool sends;
  } cases[] = {
      {"xterm-256color", "1", true},  {"xterm-256color", "", false}, {"xterm-256color", nullptr, false},
      {"tmux-256color", "yes", true}, {"vt220", "1", false},         {"linux", "1", false},
  };
  for (const auto& each : cases) {
    TERMINAL* const before = set_curterm(nullptr);
    int found = 0;
    ASSERT_EQ(setupterm(each.term, STDOUT_FILENO, &found), OK) << each.term;
    EXPECT_EQ(sendsEightBitMeta(each.setting), each.sends)
        << each.term << " " << (each.setting != nullptr ? each.setting : "unset");
    del_curterm(set_curterm(before));
  }
}

}  // namespace
}  // namespace suite::host
