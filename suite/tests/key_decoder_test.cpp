#include "suite/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite {
namespace {

using Events = std::vector<InputEvent>;

InputEvent b(int value) { return InputEvent::byte(static_cast<std::uint8_t>(value)); }
InputEvent n(NamedKey key) { return InputEvent::named(key); }

// Bytes of a text as input events.
Events text(std::string_view bytes) {
  Events events;
  for (char c : bytes) events.push_back(b(static_cast<unsigned char>(c)));
  return events;
}

// The keys the events give, with the short delay passing after them.
std::vector<Key> decode(const Events& events) {
  KeyDecoder decoder;
  for (const InputEvent& event : events) decoder.feed(event);
  decoder.settle();
  std::vector<Key> keys;
  while (std::optional<Key> key = decoder.take()) keys.push_back(*key);
  return keys;
}

Key ext(int scan) { return Key::extended(static_cast<std::uint8_t>(scan)); }
Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }

struct Row {
  const char* what;
  Events events;
  std::vector<Key> keys;
};

TEST(KeyDecoder, DecodesTheTable) {
  const Row rows[] = {
      {"Up", {n(NamedKey::up)}, {ext(72)}},
      {"Down", {n(NamedKey::down)}, {ext(80)}},
      {"Left", {n(NamedKey::left)}, {ext(75)}},
      {"Right", {n(NamedKey::right)}, {ext(77)}},
      {"Home", {n(NamedKey::home)}, {ext(71)}},
      {"End", {n(NamedKey::end)}, {ext(79)}},
      {"PgUp", {n(NamedKey::pageUp)}, {ext(73)}},
      {"PgDn", {n(NamedKey::pageDown)}, {ext(81)}},
      {"Ins", {n(NamedKey::insert)}, {ext(82)}},
      {"Del", {n(NamedKey::del)}, {ext(83)}},
      {"F1", {n(NamedKey::f1)}, {ext(59)}},
      {"F10", {n(NamedKey::f10)}, {ext(68)}},
      {"Backspace key", {n(NamedKey::backspace)}, {ch(8)}},
      {"Backspace 8", {b(8)}, {ch(8)}},
      {"Backspace 127", {b(127)}, {ch(8)}},
      {"Enter key", {n(NamedKey::enter)}, {ch(13)}},
      {"Enter 13", {b(13)}, {ch(13)}},
      {"Enter 10", {b(10)}, {ch(13)}},
      {"Ctrl+A", {b(1)}, {ch(1)}},
      {"Ctrl+C is a key", {b(3)}, {ch(3)}},
      {"Ctrl+Z", {b(26)}, {ch(26)}},
      {"Tab", {b(9)}, {ch(9)}},
      {"letters", text("aZ1 ~"), {ch('a'), ch('Z'), ch('1'), ch(' '), ch('~')}},
      {"lone Esc", {b(27)}, {ch(27)}},
      {"two Esc", {b(27), b(27)}, {ch(27), ch(27)}},
      {"Alt+Q as Esc q", text("\x1bq"), {ext(16)}},
      {"Alt+Q as Esc Q", text("\x1bQ"), {ext(16)}},
      {"Alt+X as Esc x", text("\x1bx"), {ext(45)}},
      {"Alt+H as Esc h", text("\x1bh"), {ext(35)}},
      {"Alt+C as Esc c",
       text("\x1b"
            "c"),
       {ext(46)}},
      {"Esc then digit",
       text("\x1b"
            "1"),
       {ch(27), ch('1')}},
      {"Esc then Up", {b(27), n(NamedKey::up)}, {ch(27), ext(72)}},
      {"Alt+Q as meta", {b('q' | 0x80)}, {ext(16)}},
      {"Alt+A as meta", {b('a' | 0x80)}, {ext(30)}},
      {"Alt+M as meta upper", {b('M' | 0x80)}, {ext(50)}},
      {"meta then letter", {b('q' | 0x80), b('w')}, {ext(16), ch('w')}},
      {"meta of a digit dropped", {b('1' | 0x80)}, {}},
      {"e acute", text("é"), {ch(0x82)}},
      {"n tilde", text("ñ"), {ch(0xA4)}},
      {"box line typed", text("│"), {ch(0xB3)}},
      {"euro refused", text("€x"), {ch('x')}},
      {"smiley typed is no Ctrl+A", text("☺"), {}},
      {"overlong form dropped", {b(0xC0), b(0x81)}, {}},
      {"broken character dropped", {b(0xE2), b(0x94), b('a')}, {ch('a')}},
      {"Esc then e acute", text("\x1bé"), {ch(27), ch(0x82)}},
  };
  for (const Row& row : rows) EXPECT_EQ(decode(row.events), row.keys) << row.what;
}

TEST(KeyDecoder, AlternatesForEveryLetter) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(altKeyOf(static_cast<std::uint8_t>(letters[i])), ext(scans[i])) << letters[i];
    EXPECT_EQ(decode({b(27), b(letters[i] - 'A' + 'a')}), std::vector<Key>{ext(scans[i])}) << letters[i];
    EXPECT_EQ(ext(scans[i]).name(), std::string("Alt+") + letters[i]);
  }
}

TEST(KeyDecoder, EscWaitsUntilTheDelayPasses) {
  KeyDecoder decoder;
  decoder.feed(b(27));
  EXPECT_TRUE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), std::nullopt);
  decoder.settle();
  EXPECT_FALSE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), keys::kEsc);
  EXPECT_EQ(decoder.take(), std::nullopt);
}

TEST(KeyDecoder, CharacterWaitsForItsLastByte) {
  KeyDecoder decoder;
  decoder.feed(b(0xC3));
  EXPECT_TRUE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), std::nullopt);
  decoder.feed(b(0xA9));
  EXPECT_FALSE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), ch(0x82));
}

}  // namespace
}  // namespace suite
