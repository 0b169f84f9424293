/*
 * Fits published names and region codes into the narrow fields of the libraries. libraryText first
 * makes a text storable; shortenedName then works on those capitals, splitting them into words,
 * replacing words by table and cutting as the last resort. The helpers treat a text as words
 * separated by single blanks, which wordsOf and joinedWords restore after each change. No state is
 * kept between calls.
 */
#include "tools/avlib/published_texts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "suite/text/cp437_transliteration.h"

namespace avlib {
namespace {

// The blank added at the end closes the last word; runs of blanks and blanks at the ends yield no
// empty words.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + ' ') {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is emptied before the next word is
      // collected.
      word.clear();
    }
  }
  return words;
}

std::string joinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Each word (or run of words) and its short form.
std::string replacedWords(std::string text, const std::vector<std::pair<std::string, std::string>>& forms) {
  // Blanks around the text let its first and last words match like the others, and only whole
  // words match: FIELD is not found inside AIRFIELD.
  text = " " + text + " ";
  for (const auto& [word, form] : forms) {
    const std::string from = " " + word + " ";
    // The search goes on one character later, at a place where the blank behind the new form can
    // open the next match; so both words of "COUNTY COUNTY" are replaced.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, from.size(), " " + form + " ");
  }
  return joinedWords(wordsOf(text));
}

// Applied in this order: ARMY AIR FIELD has to come before FIELD, which would otherwise make it
// ARMY AIR FLD and hide it.
const std::vector<std::pair<std::string, std::string>> kAbbreviations = {
    {"AIR FORCE BASE", "AFB"}, {"NAVAL AIR STATION", "NAS"},
    {"ARMY AIR FIELD", "AAF"}, {"INTERNATIONAL", "INTL"},
    {"REGIONAL", "RGNL"},      {"MUNICIPAL", "MUNI"},
    {"COUNTY", "CO"},          {"MEMORIAL", "MEML"},
    {"FIELD", "FLD"},          {"AIRFIELD", "AFLD"},
    {"EXECUTIVE", "EXEC"},     {"METROPOLITAN", "METRO"},
    {"AIRPORT", ""},           {"AIRSTRIP", ""},
};
const std::vector<std::pair<std::string, std::string>> kPlaceWords = {
    {"FORT", "FT"}, {"SAINT", "ST"}, {"MOUNTAIN", "MTN"}, {"MOUNT", "MT"}};

// The kinds of airport, dropped from the end of a name that is still too long.
const std::vector<std::string> kFacilityWords = {"INTL", "RGNL", "MUNI", "CO",   "MEML",
                                                 "FLD",  "AFLD", "EXEC", "METRO"};

// The part of a name before " / ", " - " or " AT ".
std::string firstPart(std::string name) {
  // Each divider is sought in what the one before it left: "A - B / C" becomes "A - B", then "A".
  for (std::string_view divider : {" / ", " - ", " AT "}) {
    const std::size_t at = name.find(divider);
    if (at != std::string::npos && at > 0) name.resize(at);
  }
  return name;
}

}  // namespace

std::string cutText(std::string text, std::size_t longest) {
  // Cut first, trimmed after, so the result can be shorter than the limit: "SAN LUIS OBISPO" cut
  // to 9 is "SAN LUIS " and ends as "SAN LUIS". Leading blanks count towards the limit.
  if (text.size() > longest) text.resize(longest);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

LibraryText libraryText(std::string_view utf8) {
  LibraryText result;
  std::u32string characters;
  for (char32_t code : suite::utf8CharactersReplacing(utf8, result.utf8)) {
    if (code == ',') break;
    if (code == '"') continue;
    // Tabs and line breaks inside a quoted field become blanks here, so they still separate words.
    characters += code < 0x20 || code == 0x7F ? U' ' : code;
  }
  suite::Cp437Text text = suite::transliteratedToCp437(characters, true);
  // A transliteration can bring what the export's lines cannot hold (the low
  // double quote is ",,").
  std::erase_if(text.bytes, [](char c) { return c == ',' || c == '"'; });
  result.text = std::move(text.bytes);
  result.unmatched = text.unmatched;
  return result;
}

std::string shortenedName(std::string_view original, std::string capitals) {
  constexpr std::size_t kLongest = 12;
  // Asked of the original, since the capitals no longer show the case. Only ASCII small letters
  // count.
  const bool inCapitals = original.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
  if (inCapitals && capitals.size() <= kLongest) return cutText(capitals, kLongest);
  std::string name = replacedWords(firstPart(joinedWords(wordsOf(capitals))), kAbbreviations);
  if (name.size() > kLongest) name = replacedWords(name, kPlaceWords);
  std::vector<std::string> words = wordsOf(name);
  // Walks from the last word back to the second and stops once the name fits; the first word
  // stays, so a name is never emptied here. "Northern Colorado Regional Airport" is NORTHERN
  // COLORADO RGNL by now, loses RGNL, is still 17 long and is cut to NORTHERN COL.
  for (std::size_t i = words.size(); i-- > 1 && joinedWords(words).size() > kLongest;) {
    if (std::find(kFacilityWords.begin(), kFacilityWords.end(), words[i]) != kFacilityWords.end())
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return cutText(joinedWords(words), kLongest);
}

std::string stateOfRegion(std::string_view isoRegion) {
  const std::size_t dash = isoRegion.find('-');
  const std::string_view code = dash == std::string_view::npos ? isoRegion : isoRegion.substr(dash + 1);
  std::string state;
  for (char c : code) {
    // The cast matters: isalnum is undefined for a negative char.
    if (state.size() < 2 && std::isalnum(static_cast<unsigned char>(c))) state += c;
  }
  // The result has exactly two characters, even for an empty region, which gives two blanks.
  state.resize(2, ' ');
  return state;
}

}  // namespace avlib
