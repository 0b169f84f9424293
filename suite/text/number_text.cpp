#include "suite/text/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace suite {
namespace {

constexpr int kDigits = 7;

// The value's 7 significant digits without trailing zeros, and the decimal
// exponent of the first of them.
struct Decimal {
  std::string digits;
  int exponent = 0;
  bool operator==(const Decimal&) const = default;
};

// Expects a finite magnitude, not negative. Zero would lose all its digits to the trimming, so
// callers deal with it first. 1200 gives digits "12" and exponent 3.
Decimal decimalOf(double magnitude) {
  // As printf's "%.6e", without its cost.
  char buffer[32];
  // One byte is held back for the terminator, which to_chars does not write and strchr and atoi
  // need.
  const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude,
                                                 std::chars_format::scientific, kDigits - 1);
  *end.ptr = 0;
  Decimal decimal;
  for (const char* c = buffer; *c != 0 && *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') decimal.digits += *c;
  }
  decimal.exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  return decimal;
}

// NaN becomes 0 and an infinity the largest float of its sign, so neither reaches the digit code
// or a caller of valueOf.
float finite(float value) {
  if (std::isnan(value)) return 0.0F;
  if (std::isinf(value)) return value > 0 ? FLT_MAX : -FLT_MAX;
  return value;
}

// The exponent places the point: digits "5" with exponent -2 give ".05", "12" with 3 gives "1200",
// and "125" with 1 gives "12.5".
std::string fixedForm(const Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  if (count <= d.exponent + 1)
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
         d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

// Counts the digits fixedForm would write, including zeros it fills in. 0.0123456 needs 7 and
// stays fixed; 0.01234567 needs 8 and goes to exponentForm.
int digitPlaces(const Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return -d.exponent - 1 + count;
  return std::max(count, d.exponent + 1);
}

std::string exponentForm(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

// The single-precision value of a number read: the nearest one, unless that
// is written (to 7 digits) as another number than the one read and its
// neighbour towards the number is written as it. Just below a power of ten
// the nearest value can lie on the other side of it (1E+28 is nearest to
// 9.999999E+27), and a file read and written back would change.
float singleOf(double number) {
  const auto nearest = static_cast<float>(number);
  if (static_cast<double>(nearest) == number || !std::isfinite(nearest)) return nearest;
  const Decimal read = decimalOf(std::fabs(number));
  if (decimalOf(std::fabs(nearest)) == read) return nearest;
  // Steps one float from the nearest value towards the number read. FLT_MAX only gives the
  // direction.
  const float neighbour = std::nextafter(nearest, number > nearest ? FLT_MAX : -FLT_MAX);
  return decimalOf(std::fabs(neighbour)) == read ? neighbour : nearest;
}

// The sign position and the digits, in fixed form or, when that needs more
// than 7 digit places and an exponent is allowed, with an exponent.
std::string decimalText(float value, bool exponentAllowed) {
  value = finite(value);
  if (value == 0.0F) return " 0";
  const Decimal d = decimalOf(std::fabs(value));
  const std::string body = !exponentAllowed || digitPlaces(d) <= kDigits ? fixedForm(d) : exponentForm(d);
  return (value < 0 ? "-" : " ") + body;
}

}  // namespace

std::string numberText(float value) { return decimalText(value, true); }

std::string fixedNumberText(float value) { return decimalText(value, false); }

std::string numberForm(float value) { return numberText(value) + " "; }

float valueOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  auto digits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t mantissaStart = i;
  digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits();
  }
  // No digit was read, only a sign, a lone point or nothing at all.
  if (i == mantissaStart || (i == mantissaStart + 1 && text[mantissaStart] == '.')) return 0.0F;
  std::string number(text.substr(start, i - start));
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const std::size_t exponentDigits = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    // The exponent counts only when it has digits, so "12E+" reads as 12. A D is rewritten as e
    // because strtod does not take it as an exponent letter.
    if (j > exponentDigits) number += "e" + std::string(text.substr(i + 1, j - i - 1));
  }
  // An exponent too large, as in 1E400, makes strtod return infinity, which finite brings down to
  // FLT_MAX.
  return finite(singleOf(std::strtod(number.c_str(), nullptr)));
}

// Stricter than valueOf, which would read 12 from "12E" or "12 x"; both are refused here because
// the exponent needs digits and nothing but blanks may follow.
bool spellsNumber(std::string_view text) {
  std::size_t i = 0;
  const auto skip = [&](auto accepts) {
    const std::size_t from = i;
    while (i < text.size() && accepts(text[i])) ++i;
    return i - from;
  };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isBlank = [](char c) { return c == ' '; };
  const auto isSign = [](char c) { return c == '-' || c == '+'; };
  skip(isBlank);
  if (i < text.size() && isSign(text[i])) ++i;
  // Digits on both sides of the point are added up, so "5." and ".5" pass and "." does not.
  std::size_t digits = skip(isDigit);
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += skip(isDigit);
  }
  if (digits == 0) return false;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    if (i < text.size() && isSign(text[i])) ++i;
    if (skip(isDigit) == 0) return false;
  }
  skip(isBlank);
  return i == text.size();
}

}  // namespace suite
