#include "suite/text/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

TEST(Utf8Test, EachLengthReadsBackFromItsBytesAtBothEnds) {
  for (const char32_t code : {U'\0', U'\x7f', U'\x80', U'\x7ff', U'\x800', U'\xd7ff', U'\xe000', U'\xffff',
                              U'\U00010000', U'\U0010ffff'}) {
    std::string bytes;
    appendUtf8(bytes, code);
    std::size_t position = 0;
    EXPECT_EQ(nextUtf8Character(bytes + "x", position), code) << std::hex << static_cast<unsigned>(code);
    EXPECT_EQ(position, bytes.size());
  }
}

TEST(Utf8Test, BytesThatSpellNoCharacterAreRefusedInPlace) {
  const std::vector<std::string> refused = {
      "\x80",              // a continuation byte alone
      "\xc3",              // cut short
      "\xc3(",             // a lead byte before an ASCII byte
      "\xc0\xaf",          // an overlong slash
      "\xe0\x83\x87",      // an overlong form of three bytes
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
      "\xff",
  };
  for (const std::string& bytes : refused) {
    std::size_t position = 0;
    EXPECT_FALSE(nextUtf8Character(bytes + "x", position)) << bytes;
    EXPECT_EQ(position, 0U);
  }
}

}  // namespace
}  // namespace suite
