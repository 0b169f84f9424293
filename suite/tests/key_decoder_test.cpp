/*
 * Checks how raw terminal input, single bytes and named keys, becomes the PC keys the programs
 * work with: a character code or an extended scan code. A KeyDecoder is fed events in order, told
 * by settle that the short delay has passed, and then emptied with take; takeRefused counts the
 * inputs that gave no key. Most tests are tables run through decodeAll, which makes these calls in
 * that order. The others feed a decoder step by step to see what it holds back while an Esc, a
 * control sequence or a UTF-8 character may still go on.
 */
#include "suite/input/key_decoder.h"

#include <gtest/gtest.h>

#include <span>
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
  // Through unsigned char, so that a byte from 0x80 up keeps its value where char is signed.
  for (char c : bytes) events.push_back(b(static_cast<unsigned char>(c)));
  return events;
}

// What the events give, with the short delay passing after them: the keys,
// and how many inputs were refused.
struct Decoded {
  std::vector<Key> keys;
  int refused = 0;
};

Decoded decodeAll(const Events& events, bool eightBitMeta = false) {
  KeyDecoder decoder;
  decoder.eightBitMeta(eightBitMeta);
  for (const InputEvent& event : events) decoder.feed(event);
  // Without this an Esc, a sequence or a character still open at the end of the events would stay
  // in the decoder and be missing from the keys.
  decoder.settle();
  Decoded decoded;
  while (std::optional<Key> key = decoder.take()) decoded.keys.push_back(*key);
  decoded.refused = decoder.takeRefused();
  return decoded;
}

// Leaves out the refused count, for tests that look at the keys alone.
std::vector<Key> decode(const Events& events) { return decodeAll(events).keys; }

Key ext(int scan) { return Key::extended(static_cast<std::uint8_t>(scan)); }
Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }
const Key kUnknown = keys::kUnknownSequence;

// One line of a table: the events fed in, the keys they must give in order, and the beeps, none
// unless stated.
struct Row {
  const char* what;
  Events events;
  std::vector<Key> keys;
  int refused = 0;  // inputs that gave no key, for the terminal to beep
};

void expectRows(std::span<const Row> rows, bool eightBitMeta = false) {
  for (const Row& row : rows) {
    const Decoded decoded = decodeAll(row.events, eightBitMeta);
    EXPECT_EQ(decoded.keys, row.keys) << row.what;
    EXPECT_EQ(decoded.refused, row.refused) << row.what;
  }
}

TEST(KeyDecoder, DecodesTheTable) {
  // Refusals are counted by what was recognised. The euro sign is a whole character without a byte
  // in the code page, so its three bytes count once; an overlong form is no character at all, so
  // its bytes count one by one. E2 94 is the start of a character cut off by "a": it counts once,
  // and the "a" is still typed. The smiley is the glyph of byte 1, but that byte as a key would be
  // Ctrl+A, so it is refused. Some literals are split after the Esc because "c" and "1" would be
  // read as hex digits.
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
      {"Alt+1 is no key of the table",
       text("\x1b"
            "1"),
       {kUnknown}},
      {"Esc then Up", {b(27), n(NamedKey::up)}, {ch(27), ext(72)}},
      {"Esc DEL is Esc then Backspace", {b(27), b(127)}, {ch(27), ch(8)}},
      {"Esc then Tab", {b(27), b(9)}, {ch(27), ch(9)}},
      {"C cedilla, the lowest upper byte", text("Ç"), {ch(0x80)}},
      {"e acute", text("é"), {ch(0x82)}},
      {"n tilde", text("ñ"), {ch(0xA4)}},
      {"box line typed", text("│"), {ch(0xB3)}},
      {"no-break space, the highest", text("\u00A0"), {ch(0xFF)}},
      {"euro refused", text("€x"), {ch('x')}, 1},
      {"smiley typed is no Ctrl+A", text("☺"), {}, 1},
      {"overlong form refused", {b(0xC0), b(0x81)}, {}, 2},
      {"overlong C cedilla types nothing", {b(0xE0), b(0x83), b(0x87)}, {}, 3},
      {"broken character refused", {b(0xE2), b(0x94), b('a')}, {ch('a')}, 1},
      {"Esc then e acute", text("\x1bé"), {ch(27), ch(0x82)}},
  };
  expectRows(rows);
}

// Alt is Esc and the key. A byte with the high bit set that starts no
// character (Latin-1 text, a broken paste) is refused, one beep each: 0xD1
// is no Alt+Q and 0xC8 no Alt+H.
TEST(KeyDecoder, AByteThatStartsNoCharacterIsRefused) {
  // 0xD1, 0xC2 and 0xF4 could each begin a character, so they are refused only when the next
  // input, or the delay, shows that none follows. In the Latin-1 paste 0xD1 is dropped at the "a",
  // which is kept, and 0xFA is dropped as it comes: two refusals and the letters "and".
  const Row rows[] = {
      {"Latin-1 N tilde", {b(0xD1)}, {}, 1},
      {"Latin-1 E grave", {b(0xC8)}, {}, 1},
      {"lowest high byte", {b(0x80)}, {}, 1},
      {"highest continuation byte", {b(0xBF)}, {}, 1},
      {"C1, no lead", {b(0xC1)}, {}, 1},
      {"C2, a lead alone", {b(0xC2)}, {}, 1},
      {"F4, a lead alone", {b(0xF4)}, {}, 1},
      {"F5, no lead", {b(0xF5)}, {}, 1},
      {"highest byte", {b(0xFF)}, {}, 1},
      {"Latin-1 paste",
       text("\xD1"
            "and\xFA"),
       {ch('a'), ch('n'), ch('d')},
       2},
      {"Esc then a Latin-1 letter", {b(27), b(0xD1)}, {ch(27)}, 1},
  };
  expectRows(rows);
}

// On a terminal that sends 8-bit meta, such a byte is Alt with the letter of
// its low seven bits; a UTF-8 character is still a character.
TEST(KeyDecoder, OnAnEightBitMetaTerminalAHighByteIsAlt) {
  // 0xD1 less its high bit is 0x51, "Q", so it gives scan code 16, as 0xF1 does for "q". Only
  // letters have such a key: "@" and "[" stand just before A and just after Z, and are refused
  // like the digit. The e acute is C3 A9, and a complete UTF-8 character goes before the reading
  // as Alt.
  const Row rows[] = {
      {"Alt+Q", {b('q' | 0x80)}, {ext(16)}},
      {"Alt+Q from the Latin-1 N tilde", {b(0xD1)}, {ext(16)}},
      {"Alt+A", {b('a' | 0x80)}, {ext(30)}},
      {"Alt+A upper, no lead", {b('A' | 0x80)}, {ext(30)}},
      {"Alt+Z upper", {b('Z' | 0x80)}, {ext(44)}},
      {"Alt+M upper", {b('M' | 0x80)}, {ext(50)}},
      {"meta then letter", {b('q' | 0x80), b('w')}, {ext(16), ch('w')}},
      {"meta of a digit refused", {b('1' | 0x80)}, {}, 1},
      {"meta of @ refused", {b('@' | 0x80)}, {}, 1},
      {"meta of [ refused", {b('[' | 0x80)}, {}, 1},
      {"e acute stays a character", text("é"), {ch(0x82)}},
      {"Alt+Esc then a letter", {b(27), b('q' | 0x80)}, {ch(27), ext(16)}},
  };
  expectRows(rows, true);
}

// What terminals send for their keys, whatever their description says: the
// whole sequence is one key, never its characters.
TEST(KeyDecoder, ControlSequencesAreOneKey) {
  // Several spellings give the same key, since terminals differ. A modifier parameter is dropped,
  // so "1;5H" is Home just as "H" is, and keypad keys give the character printed on them. A
  // sequence outside the table gives the one unknown key, so that its bytes are not typed into a
  // field.
  const struct {
    const char* bytes;
    Key key;
  } rows[] = {
      {"\x1b[1~", ext(71)},     {"\x1b[7~", ext(71)},        {"\x1b[H", ext(71)},     {"\x1bOH", ext(71)},
      {"\x1b[4~", ext(79)},     {"\x1b[8~", ext(79)},        {"\x1b[F", ext(79)},     {"\x1bOF", ext(79)},
      {"\x1b[2~", ext(82)},     {"\x1b[3~", ext(83)},        {"\x1b[5~", ext(73)},    {"\x1b[6~", ext(81)},
      {"\x1b[1;5H", ext(71)},   {"\x1b[1;2F", ext(79)},      {"\x1b[3;5~", ext(83)},  {"\x1b[5;3~", ext(73)},
      {"\x1b[6^", ext(81)},     {"\x1b[A", ext(72)},         {"\x1b[B", ext(80)},     {"\x1b[C", ext(77)},
      {"\x1b[D", ext(75)},      {"\x1bOA", ext(72)},         {"\x1bOD", ext(75)},     {"\x1b[1;5C", ext(77)},
      {"\x1bOP", ext(59)},      {"\x1bOS", ext(62)},         {"\x1b[11~", ext(59)},   {"\x1b[15~", ext(63)},
      {"\x1b[17~", ext(64)},    {"\x1b[21~", ext(68)},       {"\x1b[[A", ext(59)},    {"\x1b[[E", ext(63)},
      {"\x1bO5H", ext(71)},     {"\x1bOM", ch(13)},          {"\x1bOq", ch('1')},     {"\x1bOk", ch('+')},
      {"\x1bOj", ch('*')},      {"\x1bOy", ch('9')},         {"\x1bOi", kUnknown},    {"\x1bOX", ch('=')},
      {"\x1b[99~", kUnknown},   {"\x1b[23~", kUnknown},      {"\x1b[Z", kUnknown},    {"\x1b[2A", kUnknown},
      {"\x1b[?1;2c", kUnknown}, {"\x1b[<0;10;5M", kUnknown}, {"\x1b[200~", kUnknown}, {"\x1b[1 q", kUnknown},
      {"\x1b[[Z", kUnknown},    {"\x1bOz", kUnknown},        {"\x1b]", kUnknown},     {"\x1b ", kUnknown},
      {"\x1b~", kUnknown},
  };
  for (const auto& row : rows) {
    // The label leaves out the leading Esc, which would upset the terminal that shows a failure.
    EXPECT_EQ(decode(text(row.bytes)), std::vector<Key>{row.key}) << std::string_view(row.bytes).substr(1);
    // The same with typing after it: the sequence ends at its final byte.
    EXPECT_EQ(decode(text(std::string(row.bytes) + "7")), (std::vector<Key>{row.key, ch('7')}))
        << std::string_view(row.bytes).substr(1);
  }
}

TEST(KeyDecoder, ASequenceCutOffIsOneKeyAndWhatCutItOffFollows) {
  // What cuts a sequence off is not lost: it is decoded afresh, whether it is Enter, a new Esc or
  // a named key. Esc O is also Alt+O, so when nothing fitting follows it gives scan code 24 and
  // not the unknown key. A sequence with 40 digits is still swallowed up to its final "~", and
  // only the "x" after it is typed.
  const Row rows[] = {
      {"by Enter", text("\x1b[1\r"), {kUnknown, ch(13)}},
      {"by another sequence", text("\x1b[1\x1b[4~"), {kUnknown, ext(79)}},
      {"by a character", text("\x1b[1é"), {kUnknown, ch(0x82)}},
      {"by a named key", {b(27), b('['), n(NamedKey::up)}, {kUnknown, ext(72)}},
      {"SS3 by a byte", text("\x1bO\t"), {ext(24), ch(9)}},
      {"too long", text("\x1b[" + std::string(40, '1') + "~x"), {kUnknown, ch('x')}},
      {"by the delay", text("\x1b["), {kUnknown}},
      {"by the delay in the parameters", text("\x1b[1;5"), {kUnknown}},
      {"SS3 alone is Alt+O", text("\x1bO"), {ext(24)}},
      {"Home typed into digits", text("12\x1b[1~3"), {ch('1'), ch('2'), ext(71), ch('3')}},
  };
  expectRows(rows);
}

TEST(KeyDecoder, ASequenceWaitsForItsFinalByte) {
  KeyDecoder decoder;
  for (const char c : std::string_view("\x1b[1;5")) {
    decoder.feed(b(static_cast<unsigned char>(c)));
    // This holds from the Esc onwards: no part of the sequence may come out as a key early.
    EXPECT_TRUE(decoder.unsettled());
    EXPECT_FALSE(decoder.hasKey());
  }
  // The final byte completes the key at once, without settle.
  decoder.feed(b('H'));
  EXPECT_FALSE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), ext(71));
  EXPECT_EQ(decoder.take(), std::nullopt);
}

TEST(KeyDecoder, AlternatesForEveryLetter) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  // The scan codes follow the rows of the keyboard, in the order of the letters above: 16 to 25
  // from Q, 30 to 38 from A and 44 to 50 from Z. The two lists have to stay in step.
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(altKeyOf(static_cast<std::uint8_t>(letters[i])), ext(scans[i])) << letters[i];
    // altKeyOf gets the capital and the decoder the small letter; both must lead to the same key.
    EXPECT_EQ(decode({b(27), b(letters[i] - 'A' + 'a')}), std::vector<Key>{ext(scans[i])}) << letters[i];
    EXPECT_EQ(ext(scans[i]).name(), std::string("Alt+") + letters[i]);
  }
}

TEST(KeyDecoder, EscWaitsUntilTheDelayPasses) {
  KeyDecoder decoder;
  // An Esc may be the key itself or the start of Alt or a control sequence, so it is held until
  // more input or the delay decides.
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
  // C3 is the first of the two bytes of e acute. Until A9 arrives there is neither a key nor a
  // refusal to report, and after it the character needs no delay.
  decoder.feed(b(0xC3));
  EXPECT_TRUE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), std::nullopt);
  decoder.feed(b(0xA9));
  EXPECT_FALSE(decoder.unsettled());
  EXPECT_EQ(decoder.take(), ch(0x82));
}

}  // namespace
}  // namespace suite
