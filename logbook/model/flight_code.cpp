/*
 * Packs a flight's date, aircraft and six hour figures into bytes that fit the comma-separated
 * log. Dates and tenths of hours each become two small numbers; packed swaps a number that would
 * clash with a reserved character, and unpacked swaps it back through the same table. A change to
 * a table therefore changes how stored logs read.
 */
#include "logbook/model/flight_code.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "logbook/model/dates.h"

namespace logbook {
namespace {

using Swap = std::pair<int, int>;  // a code no packing may hold, and its stand-in

// 32 is swapped here because ItemReader skips blanks before an item and this byte opens the
// record. 39 and 52 are free since they would mean month 0; 200 and 201 lie above the largest
// code, 13 * 12 + 12 = 168.
constexpr Swap kDateFirstSwaps[] = {{10, 39}, {32, 52}, {34, 200}, {44, 201}};
constexpr Swap kDateSecondSwaps[] = {{10, 64}, {13, 96}, {26, 128}, {34, 160}, {44, 192}};
constexpr Swap kTenthsSwaps[] = {{0, 250}, {10, 251}, {13, 252}, {26, 253}, {34, 254}, {44, 255}};
constexpr long kMaxTenths = 62499;

template <std::size_t N>
char packed(int code, const Swap (&swaps)[N]) {
  for (const Swap& swap : swaps) {
    if (code == swap.first) return static_cast<char>(swap.second);
  }
  return static_cast<char>(code);
}

template <std::size_t N>
int unpacked(std::string_view code, std::size_t at, const Swap (&swaps)[N]) {
  const int value = at < code.size() ? static_cast<unsigned char>(code[at]) : 0;
  for (const Swap& swap : swaps) {
    if (value == swap.second) return swap.first;
  }
  return value;
}

// The added 0.1 lifts a product that float rounding left just under a whole tenth; 1.25 still
// gives floor(12.6) = 12.
long tenthsOf(float hours) { return std::lround(std::floor(hours * 10.0F + 0.1F)); }

}  // namespace

std::string encodeFlightDate(int month, int day, int year) {
  const int yearHigh = year / 13;
  const int yearLow = year - 13 * yearHigh;
  // Month 8 of year 2 gives 13 * 2 + 8 = 34, stored as 200; decoding turns 200 back into 34, then
  // 34 % 13 = 8 and 34 / 13 = 2.
  return {packed(13 * yearLow + month, kDateFirstSwaps), packed(32 * yearHigh + day, kDateSecondSwaps)};
}

FlightDate decodeFlightDate(std::string_view code) {
  const int first = unpacked(code, 0, kDateFirstSwaps);
  const int second = unpacked(code, 1, kDateSecondSwaps);
  FlightDate date;
  date.month = first % 13;
  date.day = second % 32;
  date.year = 13 * (second / 32) + first / 13;
  date.text = twoDigits(date.month) + "-" + twoDigits(date.day) + "-" + twoDigits(date.year);
  return date;
}

bool fitsPackedField(float hours) {
  return std::isfinite(hours) && hours >= 0.0F && hours < 7000.0F && tenthsOf(hours) <= kMaxTenths;
}

std::string encodeTenths(float hours) {
  long tenths = 0;
  if (std::isfinite(hours) && hours > 0.0F)
    tenths = std::min(hours < 7000.0F ? tenthsOf(hours) : kMaxTenths, kMaxTenths);
  const int high = static_cast<int>(tenths / 250);
  const int low = static_cast<int>(tenths - 250L * high);
  return {packed(high, kTenthsSwaps), packed(low, kTenthsSwaps)};
}

int decodeTenths(std::string_view field) {
  if (field.size() != 2) return 0;
  return 250 * unpacked(field, 0, kTenthsSwaps) + unpacked(field, 1, kTenthsSwaps);
}

std::string flightCode(std::string_view dateText, int aircraftIndex, const FlightHours& flight) {
  const DateParts date = dateParts(dateText);
  std::string code =
      encodeFlightDate(static_cast<int>(date.month), static_cast<int>(date.day), static_cast<int>(date.year));
  code += static_cast<char>(aircraftIndex + 50);
  // NIGHT, IFR and DUAL are not stored: commitFigure keeps each as the total less its partner.
  for (int column : {kSel, kMel, kOther, kDay, kVfr, kPic}) {
    code += encodeTenths(flight.figures[static_cast<std::size_t>(column)]);
  }
  return code;
}

}  // namespace logbook
