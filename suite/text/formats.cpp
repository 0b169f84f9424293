/*
 * Lays out numbers and texts in columns of fixed width. The hour formats round through
 * roundedText, which works on decimal digits in integers rather than on the binary fraction, and
 * pass the result to fitted for padding or the overflow mark. Only textField cuts what is too
 * long; a number keeps all its digits and pushes the row wider.
 */
#include "suite/text/formats.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "suite/text/number_text.h"

namespace suite {
namespace {

// A value rounded half away from zero to the given decimals, taken from its
// 7 significant digits as the system prints them (so 1.55 rounds to 1.6).
std::string roundedText(float value, int decimals) {
  // Such values skip the integer arithmetic and take the short form, less its leading blank. Below
  // 1e15 the scaled mantissa fits in 64 bits.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15F) return numberText(value).substr(value < 0 ? 0 : 1);
  // As printf's "%.6e" writes it, without its cost.
  char buffer[32];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(std::fabs(value)),
                    std::chars_format::scientific, 6);
  std::int64_t mantissa = 0;
  const char* c = buffer;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
  }
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over.
  std::from_chars(c[1] == '+' ? c + 2 : c + 1, end.ptr, exponent);
  const int shift = exponent - 6 + decimals;
  std::int64_t units = mantissa;
  if (shift >= 0) {
    for (int i = 0; i < shift; ++i) units *= 10;
  } else if (shift < -8) {
    // The mantissa has 7 digits, so it rounds to 0 here, and a divisor for a tiny value would
    // overflow.
    units = 0;
  } else {
    std::int64_t divisor = 1;
    for (int i = 0; i < -shift; ++i) divisor *= 10;
    // For 1.55 to one decimal the mantissa is 1550000 and shift is -5, so (1550000 + 50000) /
    // 100000 gives 16, written 1.6.
    units = (mantissa + divisor / 2) / divisor;
  }
  std::string digits = std::to_string(units);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    digits.insert(whole, 1, '.');
  }
  // A value that rounds to nothing loses its sign: -0.04 gives 0.0.
  if (value < 0 && units != 0) digits.insert(0, 1, '-');
  return digits;
}

std::string fitted(const std::string& text, std::size_t width) {
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string formatHours(float value) { return fitted(roundedText(value, 1), 7); }

std::string formatShortHours(float value) { return fitted(roundedText(value, 1), 4); }

std::string formatIndex(int value) { return fitted(std::to_string(value), 2); }

std::string textField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

}  // namespace suite
