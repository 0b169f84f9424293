/*
 * Pins down how a flight is packed into a 15-byte code: the date in two bytes, the aircraft in one
 * and six figures in two bytes each. Known values are compared byte for byte, then loops over the
 * whole range of dates and tenths check that decoding gives back what was encoded. Both loops also
 * look for bytes that must not appear, since the codes are stored in a log whose fields end in
 * commas.
 */
#include "logbook/model/flight_code.h"

#include <gtest/gtest.h>

#include <string>

namespace logbook {
namespace {

bool holdsForbiddenByte(const std::string& code) {
  for (unsigned char c : code) {
    // NUL, line feed, carriage return, Ctrl-Z, the double quote and the comma. A tab (9) and a
    // blank (32) are allowed.
    if (c == 0 || c == 10 || c == 13 || c == 26 || c == 34 || c == 44) return true;
  }
  return false;
}

TEST(FlightDate, PacksTheExamples) {
  EXPECT_EQ(encodeFlightDate(9, 10, 0), std::string("\x09\x40"));    // a tab first; 10 becomes 64
  // The bytes fit month + 13 x (year mod 13) and day + 32 x (year / 13): 89 is 6 x 13 + 11, so 10
  // + 143 = 153 and 10 + 192 = 202.
  EXPECT_EQ(encodeFlightDate(10, 10, 89), std::string("\x99\xCA"));  // 153, 202
  EXPECT_EQ(decodeFlightDate("\x09\x40").text, "09-10-00");
  EXPECT_EQ(decodeFlightDate("\x99\xCA").text, "10-10-89");
}

TEST(FlightDate, EveryDateRoundTripsWithoutASeparatorByte) {
  for (int year = 0; year <= 99; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const std::string code = encodeFlightDate(month, day, year);
        ASSERT_FALSE(holdsForbiddenByte(code)) << month << "-" << day << "-" << year;
        ASSERT_NE(code[0], ' ');
        const FlightDate date = decodeFlightDate(code);
        ASSERT_EQ(date.month * 10000 + date.day * 100 + date.year, month * 10000 + day * 100 + year);
      }
    }
  }
}

TEST(FlightDate, DecodesAnyBytes) {
  EXPECT_EQ(decodeFlightDate("").text, "00-00-00");
  EXPECT_EQ(decodeFlightDate("\xFF\xFF").text, "08-31-10");  // year 13 x 7 + 19 = 110
}

TEST(Tenths, PacksTheExamples) {
  struct Case {
    float hours;
    std::string code;
    int tenths;
  };
  // The tenths are split as high x 250 + low, so 62499 = 249 x 250 + 249 is the largest value the
  // two bytes take.
  const Case cases[] = {
      {3.2F, "\xFA\x20", 32},    // 0 becomes 250; a blank last
      {25.0F, "\x01\xFA", 250},  // low 0 becomes 250
      {4.4F, "\xFA\xFF", 44},    // 44 (a comma) becomes 255
      {1.55F, "\xFA\x0F", 15},   // digits after the first decimal dropped
      {0.0F, "\xFA\xFA", 0},    {6249.9F, "\xF9\xF9", 62499},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeTenths(c.hours), c.code) << c.hours;
    EXPECT_EQ(decodeTenths(c.code), c.tenths) << c.hours;
  }
  EXPECT_EQ(decodeTenths("\x01"), 0);
  EXPECT_EQ(decodeTenths("\x01\x02\x03"), 0);
}

TEST(Tenths, EveryTenthRoundTripsWithoutASeparatorByte) {
  for (int tenths = 0; tenths <= 62499; ++tenths) {
    const std::string code = encodeTenths(static_cast<float>(tenths) / 10.0F);
    ASSERT_FALSE(holdsForbiddenByte(code)) << tenths;
    ASSERT_EQ(decodeTenths(code), tenths);
  }
}

TEST(Tenths, FiguresBeyondTheFieldDoNotFit) {
  EXPECT_TRUE(fitsPackedField(6249.9F));
  EXPECT_TRUE(fitsPackedField(6249.95F));  // packs as 6249.9
  EXPECT_FALSE(fitsPackedField(6250.0F));
  EXPECT_FALSE(fitsPackedField(50000.0F));
  // A figure that does not fit is packed as the largest one without any sign of it, so callers
  // have to ask fitsPackedField first.
  EXPECT_EQ(encodeTenths(50000.0F), encodeTenths(6249.9F));
}

TEST(FlightCode, PacksDateAircraftAndSixFigures) {
  FlightHours flight;
  flight.figures = {0.0F, 1.2F, 0.0F, 1.2F, 0.0F, 0.7F, 0.5F, 3.2F, 0.0F};
  flight.flightTotal = 1.2F;
  const std::string code = flightCode("10-10-89", 2, flight);
  // The figures packed are SEL, MEL, OTHER, DAY, VFR and PIC. NIGHT, IFR and DUAL are left out, as
  // each is the rest of its pair.
  EXPECT_EQ(code, std::string("\x99\xCA\x34"
                              "\xFA\xFA\xFA\x0C\xFA\xFA"
                              "\xFA\x0C\xFA\x07\xFA\x20"));
  EXPECT_EQ(code.size(), 15U);
}

}  // namespace
}  // namespace logbook
