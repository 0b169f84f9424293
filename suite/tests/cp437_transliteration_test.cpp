#include "suite/text/cp437_transliteration.h"

#include <gtest/gtest.h>

#include <clocale>

namespace suite {
namespace {

struct Case {
  const char* utf8;
  bool capitals;
  const char* cp437;
  int unmatched;
};

// Names of the published airport files, as the libraries keep them.
const Case kCases[] = {
    {"Seattle–Tacoma", true, "SEATTLE-TACOMA", 0},  // the en dash
    {"Minneapolis–Saint Paul", true, "MINNEAPOLIS-SAINT PAUL", 0},
    {"Ho—Hum", true, "HO--HUM", 0},                             // the em dash
    {"Doctor’s Lake", true, "DOCTOR'S LAKE", 0},                // the curly apostrophe
    {"“Big” ‘Sky’", false, "\"Big\" 'Sky'", 0},                 // curly quotes
    {"Łódź Győr Iași Muğla", true, "LODZ GYOR IASI MUGLA", 0},  // letters code page 437 lacks
    {"Zürich Málaga Ñandú Ærø", true,
     "Z\x9ARICH MALAGA \xA5"
     "ANDU \x92RO",
     0},                                                  // capitals it has stay; Á and Ø it lacks
    {"é ñ ü ß ç", false, "\x82 \xA4 \x81 \xE1 \x87", 0},  // small letters it has stay
    {"€ …", false, "EUR ...", 0},
    {"東京 ✈", true, "?? ?", 3},  // no transliteration
    {"", true, "", 0},
};

void expectCases() {
  for (const Case& c : kCases) {
    bool valid = false;
    const Cp437Text text = transliteratedToCp437(utf8CharactersReplacing(c.utf8, valid), c.capitals);
    EXPECT_TRUE(valid) << c.utf8;
    EXPECT_EQ(text.bytes, c.cp437) << c.utf8;
    EXPECT_EQ(text.unmatched, c.unmatched) << c.utf8;
  }
}

TEST(Cp437Transliteration, CharactersTheCodePageLacksAreTransliterated) { expectCases(); }

// glibc transliterates by the tables of the thread's LC_CTYPE: in the C
// locale it has none for letters. The codec gives the same bytes in any.
TEST(Cp437Transliteration, TheSameInEveryLocale) {
  for (const char* name : {"C", "C.UTF-8", "POSIX"}) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    ASSERT_NE(locale, static_cast<locale_t>(nullptr)) << name;
    const locale_t previous = uselocale(locale);
    expectCases();
    uselocale(previous);
    freelocale(locale);
  }
}

TEST(Cp437Transliteration, BytesThatAreNotUtf8) {
  const struct {
    const char* bytes;
    bool valid;
    std::u32string characters;
  } cases[] = {
      {"Z\xC3\xBC", true, U"Z\u00FC"},
      {"Z\xFF", false, U"Z\uFFFD"},
      {"\xC3", false, U"\uFFFD"},                      // cut short
      {"\xE2\x80", false, U"\uFFFD\uFFFD"},            // cut short, each byte
      {"\xC0\xAF", false, U"\uFFFD\uFFFD"},            // too long a form
      {"\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF0\x9F\x9B\xA9", true, U"\U0001F6E9"},
  };
  for (const auto& c : cases) {
    bool valid = !c.valid;
    EXPECT_EQ(utf8CharactersReplacing(c.bytes, valid), c.characters) << c.bytes;
    EXPECT_EQ(valid, c.valid) << c.bytes;
    EXPECT_EQ(utf8Characters(c.bytes).has_value(), c.valid) << c.bytes;
  }
  EXPECT_EQ(transliteratedToCp437(U"\uFFFD", true).bytes, "?");
  EXPECT_EQ(codePointName(0x20AC), "U+20AC");
}

}  // namespace
}  // namespace suite
