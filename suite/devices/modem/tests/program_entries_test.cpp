/*
 * Checks how a phone book's "exec:" text becomes the words of a program call, and that a program
 * can be reached only through a phone book number. splitProgramWords is tested alone first, then
 * lookUpDialString against a book holding hosts, programs and broken entries. A refused text gives
 * a reason and no words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/devices/modem/dial_string.h"

namespace suite::modem {
namespace {

using Words = std::vector<std::string>;
using std::string_literals::operator""s;

TEST(ProgramEntriesTest, WordsSplitAtBlanksWithQuotesAndNoExpansion) {
  struct Case {
    std::string text;
    Words words;
  };
  // Quoted and bare parts that touch form one word, so a'b c'd gives "ab cd", and an empty pair of
  // quotes gives an empty word. Inside double quotes a backslash is dropped before a quote or a
  // backslash but kept before n; inside single quotes it is always kept. Shell characters such as
  // $, * and | are plain text.
  const Case cases[] = {
      {"curl -s https://example.org/", {"curl", "-s", "https://example.org/"}},
      {"  ssh\t-t   user@host  \r", {"ssh", "-t", "user@host"}},
      {"say 'two words' \"and three more\"", {"say", "two words", "and three more"}},
      {"a'b c'd", {"ab cd"}},
      {"'' \"\" x", {"", "", "x"}},
      {R"(one\ word a\'b)", {"one word", "a'b"}},
      {R"("q\"uote" "back\\slash" "keep\n")", {"q\"uote", "back\\slash", "keep\\n"}},
      {R"('no \escape "here"')", {R"(no \escape "here")"}},
      {"echo $HOME ~ *.txt `id` ; | > #", {"echo", "$HOME", "~", "*.txt", "`id`", ";", "|", ">", "#"}},
      {"sh -c 'echo $HOME'", {"sh", "-c", "echo $HOME"}},
  };
  for (const Case& c : cases) {
    const ProgramCall call = splitProgramWords(c.text);
    EXPECT_EQ(call.refusal, "") << c.text;
    EXPECT_EQ(call.words, c.words) << c.text;
  }

  // In "ends in \"" the backslash takes the closing quote as text, so the quote stays open. The s
  // suffix keeps the bytes after the NUL, which a plain literal would lose.
  const std::pair<std::string, std::string> refused[] = {
      {"ssh 'user@host", "an unterminated quote (')"},
      {"say \"half", "an unterminated quote (\")"},
      {"say \"ends in \\\"", "an unterminated quote (\")"},
      {"say end\\", "a backslash at the end"},
      {"say a\0b"s, "a NUL byte"},
      {"say 'a\0b'"s, "a NUL byte"},
      {"", "no program named"},
      {" \t\r", "no program named"},
  };
  for (const auto& [text, reason] : refused) {
    const ProgramCall call = splitProgramWords(text);
    EXPECT_EQ(call.refusal, reason) << text;
    EXPECT_EQ(call.words, Words{}) << text;
  }
}

const PhoneBook kBook = PhoneBook::fromText(
    "# hosts and programs\r\n"
    "555-0100 bbs.example.org:2323\r\n"
    "555-0200  exec:/usr/local/bin/weather-briefing KDEN 'K B O U'\r\n"
    "555-0201 exec: ssh -t user@bbs.example.org\n"
    "555-0202 exec:say 'unterminated\n"
    "555-0203 exec:\n"
    "555-0200 exec:second-entry-of-the-number\n"
    "exec:no-number\n");

TEST(ProgramEntriesTest, OnlyAPhoneBookNumberNamesAProgram) {
  using Outcome = DialLookup::Outcome;
  struct Case {
    const char* dialString;
    Outcome outcome;
    ProgramCall program;
  };
  const Case cases[] = {
      {"T555-0200", Outcome::program, {{"/usr/local/bin/weather-briefing", "KDEN", "K B O U"}, ""}},
      {"T9,5550201", Outcome::program, {{"ssh", "-t", "user@bbs.example.org"}, ""}},
      {"T555-0202", Outcome::program, {{}, "line 5: an unterminated quote (')"}},
      {"T555-0203", Outcome::program, {{}, "line 6: no program named"}},
      {"T555-0100", Outcome::host, {}},
      {"Texec:/bin/sh", Outcome::bad, {}},
      {"Texec:sh", Outcome::bad, {}},
      {"T/bin/sh", Outcome::bad, {}},
  };
  for (const Case& c : cases) {
    const DialLookup lookup = lookUpDialString(c.dialString, kBook);
    EXPECT_EQ(lookup.outcome, c.outcome) << c.dialString;
    EXPECT_EQ(lookup.program, c.program) << c.dialString;
  }
}

}  // namespace
}  // namespace suite::modem
