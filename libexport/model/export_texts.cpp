/*
 * Turns stored numeric codes and flags into the short texts of an export record. Both number
 * formatters let the suite's number routines produce digits, then adjust the string by its length
 * and last characters, so they depend on the exact shape of that text.
 */
#include "libexport/model/export_texts.h"

#include <cmath>

#include "suite/text/number_text.h"

namespace libexport {
namespace {

std::string withoutLeadingBlanks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The minutes text of formatCoordinate, made to the form MM.mm. It is the
// fixed form: minutes below 0.1 would take an exponent in the short form
// (9.100001E-02), which these cuts would read as 9 minutes.
std::string minutesField(std::string m) {
  // Cuts to two decimals without rounding; formatCoordinate has already rounded.
  if (const std::size_t point = m.find('.'); point != std::string::npos && m.size() > point + 3) {
    m.erase(point + 3);
  }
  if (m == "0") m = "00.00";
  if (m.size() == 1) m = "0" + m + ".00";
  // Must precede the length tests: ".5" becomes "00.5" here and "00.50" below, whereas the
  // two-character rule would make it ".5.00".
  if (!m.empty() && m[0] == '.') m = "00" + m;
  if (m.size() == 2) m += ".00";
  if (m.size() == 3) m = "0" + m + "0";
  if (m.size() == 4 && m[1] == '.') m = "0" + m;
  if (m.size() == 4) m += "0";
  return m.substr(0, 5);
}

}  // namespace

std::string formatFrequency(std::int16_t code) {
  const float megahertz = static_cast<float>(code) / 100.0F + 100.0F;
  std::string text = suite::numberText(megahertz);
  // The sign blank still counts here, so seven characters mean two decimals: " 118.32" gains a 5,
  // " 110.2" does not.
  if (text.size() >= 7 && (text.back() == '2' || text.back() == '7')) text += '5';
  text = withoutLeadingBlanks(text);
  return text == "0" ? std::string() : text;
}

std::string formatCoordinate(float degrees) {
  const float whole = std::trunc(degrees);
  const float magnitude = std::fabs(degrees);
  float minutes = (magnitude - std::floor(magnitude)) * 60.0F;
  minutes = std::floor(minutes * 100.0F + 0.5F) / 100.0F;
  std::string d = withoutLeadingBlanks(suite::numberText(std::fabs(whole)));
  if (d.size() == 1) d = "0" + d;
  // The added 0.001 keeps a single just under its hundredth from being cut one too low: 45.15 is
  // passed as 45.151 and cut back to 45.15.
  const std::string m =
      degrees == whole ? "00.00" : minutesField(suite::fixedNumberText(minutes + 0.001F).substr(1));
  // The sign comes from the full value, since the whole part of -0.5 has lost it: the result is
  // -00.30.00.
  return (degrees < 0.0F ? "-" : "") + d + "." + m;
}

std::string flagText(int digit) {
  switch (digit) {
    case 1: return "YES";
    case 2: return "NO";
    default: return "UKN";
  }
}

std::string dmeText(char dme) {
  if (dme == 'Y' || dme == 'y') return "YES";
  if (dme == 'N' || dme == 'n') return "NO";
  return "UNK";
}

}  // namespace libexport
