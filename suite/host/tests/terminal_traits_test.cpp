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

TEST(TerminalType, UnicodeIsDrawnOnlyInAUtf8LocaleOnATerminalThatKnowsIt) {
  const struct {
    const char* codeset;
    const char* term;
    bool utf8;
  } cases[] = {
      {"UTF-8", "xterm-256color", true},  {"UTF-8", "linux", true},
      {"UTF-8", "vte-256color", true},    {"UTF-8", "vt", true},
      {"UTF-8", nullptr, true},           {"ANSI_X3.4-1968", "xterm", false},
      {"ISO-8859-1", "linux", false},     {"UTF-8", "vt100", false},
      {"UTF-8", "vt220", false},          {"UTF-8", "vt52", false},
      {nullptr, "xterm-256color", false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(drawsUtf8(each.codeset, each.term), each.utf8)
        << (each.codeset != nullptr ? each.codeset : "no codeset") << " "
        << (each.term != nullptr ? each.term : "unset");
  }
}

}  // namespace
}  // namespace suite::host
