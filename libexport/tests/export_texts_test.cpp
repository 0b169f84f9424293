/*
 * Checks the conversions between stored library values and the texts of the export, mostly as
 * tables of input and expected result. Some run in both directions, and there the tests also fix
 * which values have no stored form and give nullopt.
 */
#include "libexport/model/export_texts.h"

#include <gtest/gtest.h>

#include "libexport/model/detail_records.h"

namespace libexport {
namespace {

// A code counts hundredths of a megahertz above 100, so 1805 is 118.05. A last digit of 2 or 7
// stands for a 25 kHz step and gains a 5: 1832 becomes 118.325. Trailing zeros are dropped, and
// -10000 gives an empty text.
TEST(ExportTexts, FormatFrequency) {
  const struct {
    std::int16_t code;
    const char* text;
  } cases[] = {{1832, "118.325"}, {1897, "118.975"}, {1805, "118.05"},  {1390, "113.9"}, {1000, "110"},
               {0, "100"},        {-10000, ""},      {3402, "134.025"}, {3210, "132.1"}, {1802, "118.025"}};
  for (const auto& c : cases) EXPECT_EQ(formatFrequency(c.code), c.text) << c.code;
}

TEST(ExportTexts, FormatCoordinate) {
  const struct {
    float degrees;
    const char* text;
  } cases[] = {{39.7525F, "39.45.15"},
               {104.8732F, "104.52.39"},
               {40.0F, "40.00.00"},
               {7.5F, "07.30.00"},
               {39.005F, "39.00.30"},
               {-33.85F, "-33.51.00"},
               {39.99999F, "39.60.00"},
               {-174.113998F, "-174.06.84"},
               {0.0F, "00.00.00"},
               {-0.5F, "-00.30.00"},
               {12.1F, "12.06.00"},
               {5.0101F, "05.00.61"},
               // minutes below 0.1, whose short form takes an exponent (9.100001E-02)
               {35.001441F, "35.00.09"},
               {-117.001441F, "-117.00.09"},
               {35.000167F, "35.00.01"},
               {40.0015F, "40.00.09"},
               {40.0017F, "40.00.10"}};
  for (const auto& c : cases) EXPECT_EQ(formatCoordinate(c.degrees), c.text) << c.degrees;
}

// The byte packs four base-3 digits, weighted 27, 9, 3 and 1, where 1 is YES, 2 is NO and anything
// else UKN. So 40 is 1111 and 80 is 2222.
TEST(ExportTexts, FacilityFlagsAndTheirTexts) {
  const struct {
    std::uint8_t stored;
    const char* paved;
    const char* lights;
    const char* ils;
    const char* ifr;
  } cases[] = {{40, "YES", "YES", "YES", "YES"},
               {0, "UKN", "UKN", "UKN", "UKN"},
               {80, "NO", "NO", "NO", "NO"},
               {27 * 2 + 9 * 1 + 3 * 0 + 2, "NO", "YES", "UKN", "NO"},
               {255, "UKN", "YES", "YES", "UKN"}};
  for (const auto& c : cases) {
    const FacilityFlags flags = facilityFlagsOf(c.stored);
    EXPECT_EQ(flagText(flags.paved), c.paved) << int{c.stored};
    EXPECT_EQ(flagText(flags.lights), c.lights) << int{c.stored};
    EXPECT_EQ(flagText(flags.ils), c.ils) << int{c.stored};
    EXPECT_EQ(flagText(flags.ifrApproach), c.ifr) << int{c.stored};
    // 255 splits into 9, 1, 1, 0; its first digit is no valid flag, so the way back is checked
    // only up to 80.
    if (c.stored <= 80) {
      EXPECT_EQ(facilityByteOf(flags), c.stored);
    }
  }
}

TEST(ExportTexts, DmeAndVariation) {
  EXPECT_EQ(dmeText('Y'), "YES");
  EXPECT_EQ(dmeText('y'), "YES");
  EXPECT_EQ(dmeText('N'), "NO");
  EXPECT_EQ(dmeText('n'), "NO");
  EXPECT_EQ(dmeText(' '), "UNK");
  EXPECT_EQ(dmeText('X'), "UNK");
  // The byte is the variation plus 150, which limits it to -150 through 105.
  EXPECT_EQ(variationOfByte(139), -11);
  EXPECT_EQ(variationOfByte(150), 0);
  EXPECT_EQ(variationByteOf(-11), 139);
  EXPECT_EQ(variationByteOf(-151), std::nullopt);
  EXPECT_EQ(variationByteOf(106), std::nullopt);
}

TEST(ExportTexts, FrequencyCodesFromKilohertz) {
  // The code is (kHz - 100000) / 10 with the remainder dropped, so 118325 gives 1832 and the final
  // 5 returns only when the code is formatted. 427680 would need 32768, one more than a signed
  // 16-bit code holds.
  EXPECT_EQ(frequencyCodeOfKilohertz(118325), 1832);
  EXPECT_EQ(frequencyCodeOfKilohertz(132100), 3210);
  EXPECT_EQ(frequencyCodeOfKilohertz(100000), 0);
  EXPECT_EQ(frequencyCodeOfKilohertz(427679), 32767);
  EXPECT_EQ(frequencyCodeOfKilohertz(427680), std::nullopt);
  EXPECT_EQ(frequencyCodeOfKilohertz(99990), std::nullopt);
}

}  // namespace
}  // namespace libexport
