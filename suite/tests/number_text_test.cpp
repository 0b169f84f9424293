/*
 * Checks the conversion of single-precision numbers to text and back, and the fixed-width fields
 * built for display. Tables pair values with exact text, because spaces, signs and digit counts
 * are part of the result.
 */
#include "suite/text/number_text.h"

#include <gtest/gtest.h>

#include "suite/text/formats.h"

namespace suite {
namespace {

// A value that is not negative gets a space where the minus would stand, and no zero precedes the
// point. Seven digits are kept: 1234567 stays plain, while 12345678 is rounded to 1.234568E+07.
// Small values stay plain while seven decimals suffice: .0000001 does, 1.5E-08 would need nine.
TEST(NumberText, ShortDecimalForm) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0F, " 0"},          {12.0F, " 12"},           {12.5F, " 12.5"},
      {0.5F, " .5"},         {125.3F, " 125.3"},       {-0.5F, "-.5"},
      {-12.25F, "-12.25"},   {1234567.0F, " 1234567"}, {12345678.0F, " 1.234568E+07"},
      {1.0e7F, " 1E+07"},    {3002.5F, " 3002.5"},     {0.0000001F, " .0000001"},
      {1.5e-8F, " 1.5E-08"}, {-2.5e9F, "-2.5E+09"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// The same seven digits, padded with zeros instead of an exponent: 12345678 becomes 12345680.
TEST(NumberText, FixedFormNeverTakesAnExponent) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.09F + 0.001F, " .09100001"},
               {12345678.0F, " 12345680"},
               {-1.5e-8F, "-.000000015"},
               {12.5F, " 12.5"},
               {0.0F, " 0"},
               {0.5F, " .5"}};
  for (const auto& c : cases) EXPECT_EQ(fixedNumberText(c.value), c.text) << c.value;
}

// The float sum lies slightly off 0.3, but the difference is beyond the seventh digit. numberForm
// also puts a space after the number.
TEST(NumberText, SinglePrecisionSumKeepsSevenDigits) {
  float total = 0.1F;
  total += 0.2F;
  EXPECT_EQ(numberForm(total), " .3 ");
}

// Leading spaces are skipped and reading stops at the first character that cannot continue the
// number, so "07-04-89" gives 7. Text without a number gives 0, and an overflow gives the largest
// float.
TEST(NumberText, ValueOfReadsWhatItCan) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"", 0.0F},         {"  12.5", 12.5F}, {"-.5", -0.5F}, {"3002.5 ", 3002.5F}, {"1.5E+03", 1500.0F},
      {"07-04-89", 7.0F}, {"abc", 0.0F},     {"-", 0.0F},    {".", 0.0F},          {"1e999", 3.4028235e38F},
  };
  for (const Case& c : cases) EXPECT_EQ(valueOf(c.text), c.value) << c.text;
}

// A number written is read back as a value that is written the same, so that
// a file read and saved unchanged stays byte for byte the same: just below a
// power of ten the nearest value of a number can be written as another.
TEST(NumberText, WrittenNumbersReadBackAsWritten) {
  for (const char* text : {" 1E+28", " 1E+31", " 9.999999E+27", " 1E+07", " 8388609", " 1.677722E+07", " .1",
                           " 1E-10", "-1E+28", " 3.402823E+38", " 123.4567"}) {
    EXPECT_EQ(numberText(valueOf(text)), text) << text;
  }
  // Ordinary values must still read as exactly the float the compiler makes of the same literal.
  EXPECT_EQ(valueOf(" 12.5"), 12.5F);
  EXPECT_EQ(valueOf(" .1"), 0.1F);
}

TEST(DisplayFormats, HoursFieldsRoundAndOverflow) {
  struct Case {
    float value;
    const char* hours;       // "#####.#"
    const char* shortHours;  // "##.#"
  };
  // A value too wide for its field is written in full behind a %. 1.55F is stored slightly below
  // 1.55 yet gives 1.6, so rounding follows the decimal digits, with halves going away from zero.
  // -0.04 rounds to zero and loses its sign.
  const Case cases[] = {
      {0.0F, "    0.0", " 0.0"},
      {1.55F, "    1.6", " 1.6"},
      {12.0F, "   12.0", "12.0"},
      {3.25F, "    3.3", " 3.3"},
      {-5.5F, "   -5.5", "-5.5"},
      {99999.9F, "99999.9", "%99999.9"},
      {123456.7F, "%123456.7", "%123456.7"},
      {-0.04F, "    0.0", " 0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatHours(c.value), c.hours) << c.value;
    EXPECT_EQ(formatShortHours(c.value), c.shortHours) << c.value;
  }
  float total = 0.1F;
  total += 0.2F;
  EXPECT_EQ(formatHours(total), "    0.3");
}

// An index is right-aligned in two places and marked with % when it needs more. Text is padded or
// cut to the field width, 25 unless given.
TEST(DisplayFormats, IndexAndTextField) {
  EXPECT_EQ(formatIndex(3), " 3");
  EXPECT_EQ(formatIndex(30), "30");
  EXPECT_EQ(formatIndex(123), "%123");
  EXPECT_EQ(textField("N4321K"), "N4321K                   ");
  EXPECT_EQ(textField("A very long street name that runs on"), "A very long street name t");
  EXPECT_EQ(textField("abc", 5), "abc  ");
}

}  // namespace
}  // namespace suite
