#include "logbook/csv/cp437_text.h"

#include <algorithm>
#include <utility>

#include "suite/screen/cp437.h"

namespace logbook::csv {
namespace {

constexpr std::size_t kRemarksLength = 40;

Transliteration& activeTransliteration() {
  static Transliteration transliteration = builtInTransliteration;
  return transliteration;
}

// The next code point of text from at, and where the one after it starts;
// nothing for a byte sequence that is not UTF-8.
std::optional<std::pair<char32_t, std::size_t>> nextCodePoint(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return std::pair{char32_t{lead}, at + 1};
  int length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07U;
  } else {
    return std::nullopt;
  }
  if (at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0U) != 0x80U) return std::nullopt;
    value = (value << 6U) | (next & 0x3FU);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, at + static_cast<std::size_t>(length)};
}

struct Spelling {
  char32_t codePoint;
  const char* ascii;
};

// Latin letters, punctuation and signs of today's logbooks that code page 437
// lacks, by the letter without its accent or the usual ASCII form.
constexpr Spelling kSpellings[] = {
    {U'\u00A0', " "},   {U'\u00C0', "A"},   {U'\u00C1', "A"},   {U'\u00C2', "A"},   {U'\u00C3', "A"},
    {U'\u00C8', "E"},   {U'\u00CA', "E"},   {U'\u00CB', "E"},   {U'\u00CC', "I"},   {U'\u00CD', "I"},
    {U'\u00CE', "I"},   {U'\u00CF', "I"},   {U'\u00D0', "D"},   {U'\u00D2', "O"},   {U'\u00D3', "O"},
    {U'\u00D4', "O"},   {U'\u00D5', "O"},   {U'\u00D7', "x"},   {U'\u00D8', "O"},   {U'\u00D9', "U"},
    {U'\u00DA', "U"},   {U'\u00DB', "U"},   {U'\u00DD', "Y"},   {U'\u00DE', "TH"},  {U'\u00E3', "a"},
    {U'\u00F0', "d"},   {U'\u00F5', "o"},   {U'\u00F8', "o"},   {U'\u00FD', "y"},   {U'\u00FE', "th"},
    {U'\u0100', "A"},   {U'\u0101', "a"},   {U'\u0102', "A"},   {U'\u0103', "a"},   {U'\u0104', "A"},
    {U'\u0105', "a"},   {U'\u0106', "C"},   {U'\u0107', "c"},   {U'\u010C', "C"},   {U'\u010D', "c"},
    {U'\u010E', "D"},   {U'\u010F', "d"},   {U'\u0110', "D"},   {U'\u0111', "d"},   {U'\u0112', "E"},
    {U'\u0113', "e"},   {U'\u0118', "E"},   {U'\u0119', "e"},   {U'\u011A', "E"},   {U'\u011B', "e"},
    {U'\u011E', "G"},   {U'\u011F', "g"},   {U'\u012A', "I"},   {U'\u012B', "i"},   {U'\u0130', "I"},
    {U'\u0131', "i"},   {U'\u0141', "L"},   {U'\u0142', "l"},   {U'\u0143', "N"},   {U'\u0144', "n"},
    {U'\u0147', "N"},   {U'\u0148', "n"},   {U'\u0150', "O"},   {U'\u0151', "o"},   {U'\u0152', "OE"},
    {U'\u0153', "oe"},  {U'\u0158', "R"},   {U'\u0159', "r"},   {U'\u015A', "S"},   {U'\u015B', "s"},
    {U'\u015E', "S"},   {U'\u015F', "s"},   {U'\u0160', "S"},   {U'\u0161', "s"},   {U'\u0162', "T"},
    {U'\u0163', "t"},   {U'\u0164', "T"},   {U'\u0165', "t"},   {U'\u016A', "U"},   {U'\u016B', "u"},
    {U'\u016E', "U"},   {U'\u016F', "u"},   {U'\u0170', "U"},   {U'\u0171', "u"},   {U'\u0178', "Y"},
    {U'\u0179', "Z"},   {U'\u017A', "z"},   {U'\u017B', "Z"},   {U'\u017C', "z"},   {U'\u017D', "Z"},
    {U'\u017E', "z"},   {U'\u2010', "-"},   {U'\u2011', "-"},   {U'\u2012', "-"},   {U'\u2013', "-"},
    {U'\u2014', "-"},   {U'\u2018', "'"},   {U'\u2019', "'"},   {U'\u201A', "'"},   {U'\u201C', "\""},
    {U'\u201D', "\""},  {U'\u201E', "\""},  {U'\u2026', "..."}, {U'\u20AC', "EUR"}, {U'\u2122', "TM"},
    {U'\u00A9', "(C)"}, {U'\u00AE', "(R)"},
};

}  // namespace

std::string builtInTransliteration(char32_t codePoint) {
  const auto* found =
      std::find_if(std::begin(kSpellings), std::end(kSpellings),
                   [codePoint](const Spelling& spelling) { return spelling.codePoint == codePoint; });
  return found == std::end(kSpellings) ? std::string() : std::string(found->ascii);
}

void setTransliteration(Transliteration transliteration) {
  activeTransliteration() = transliteration != nullptr ? transliteration : builtInTransliteration;
}

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto next = nextCodePoint(utf8, at);
    if (!next) return std::nullopt;
    at = next->second;
    if (const std::optional<std::uint8_t> byte = suite::cp437FromUnicode(next->first)) {
      bytes += static_cast<char>(*byte);
      continue;
    }
    const std::string spelled = activeTransliteration()(next->first);
    bytes += spelled.empty() ? "?" : spelled;
  }
  return bytes;
}

LoggedRemarks loggedRemarks(std::string_view cp437) {
  LoggedRemarks remarks;
  remarks.text.reserve(std::min(cp437.size(), kRemarksLength));
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    remarks.text += (c == ',' || c == '"' || byte < 0x20) ? ' ' : c;
  }
  // The log's reader skips the blanks an item begins with.
  remarks.text.erase(0, std::min(remarks.text.find_first_not_of(' '), remarks.text.size()));
  if (remarks.text.size() > kRemarksLength) {
    remarks.text.resize(kRemarksLength);
    remarks.cut = true;
  }
  return remarks;
}

}  // namespace logbook::csv
