/*
 * Checks that case conversion touches only the letters A to Z and a to z, and that the trimming
 * functions remove blanks from the requested ends.
 */
#include "suite/text/ascii.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

TEST(AsciiTest, OnlyTheAsciiLettersChangeCaseAtBothEndsOfTheAlphabet) {
  // The characters @ [ ` { are the direct neighbours of the two letter ranges, so a range one too
  // wide would change them.
  EXPECT_EQ(upperAscii("az AZ @[`{ 09"), "AZ AZ @[`{ 09");
  EXPECT_EQ(lowerAscii("az AZ @[`{ 09"), "az az @[`{ 09");
  // CP437 letters (é 0x82, É 0x90, ñ 0xA4) stay the bytes they are.
  EXPECT_EQ(upperAscii("\x82\xa4"), "\x82\xa4");
  EXPECT_EQ(lowerAscii("\x90"), "\x90");
}

TEST(AsciiTest, BlanksGoFromTheChosenEndsOnly) {
  struct Case {
    std::string_view text, trailing, leading, both;
  };
  // A tab does not count as a blank: "\tx " loses only its final space.
  for (const Case& c :
       {Case{"  a b  ", "  a b", "a b  ", "a b"}, Case{"", "", "", ""}, Case{"   ", "", "", ""},
        Case{"x", "x", "x", "x"}, Case{"\tx ", "\tx", "\tx ", "\tx"}}) {
    EXPECT_EQ(withoutTrailingBlanks(c.text), c.trailing) << '"' << c.text << '"';
    EXPECT_EQ(withoutLeadingBlanks(c.text), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(withoutBlanks(c.text), c.both) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace suite
