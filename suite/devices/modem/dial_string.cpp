/*
 * Turns what was typed after ATD into a host and port. PhoneBook::fromText reads the book's text
 * into a map keyed by bare digits; lookUpDialString peels a dial string in a fixed order (blanks,
 * the T or P, a closing ';', the dialing code) and takes what is left as a telephone number for
 * the book or as a host. Book entries and typed hosts go through the same hostAndPort, so one rule
 * for names, addresses and ports holds for both. Text that does not fit comes back as an empty
 * optional or as Outcome::bad.
 */
#include "suite/devices/modem/dial_string.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace suite::modem {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isPauseOrWait(char c) { return c == ',' || c == 'W' || c == 'w' || c == '@' || c == '!'; }
bool isNumberCharacter(char c) { return isDigit(c) || c == '-' || c == '(' || c == ')'; }
bool isDialingCharacter(char c) { return isNumberCharacter(c) || c == '*' || c == '#' || isPauseOrWait(c); }
bool isHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

// Reduces a number to its book key, so "555-0100" and "(555)0100" both become "5550100".
std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (isDigit(c)) digits += c;
  }
  return digits;
}

// The dialing code's length: the longest leading run of dialing characters
// that ends in a pause or wait, or 0.
std::size_t dialingCodeLength(std::string_view text) {
  // A code cannot open with a pause, so "W1AW.ORG" gives 0 and keeps its W.
  if (text.empty() || !(isDigit(text[0]) || text[0] == '*' || text[0] == '#')) return 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size() && isDialingCharacter(text[at]); ++at) {
    if (isPauseOrWait(text[at])) length = at + 1;
  }
  return length;
}

std::optional<int> portNumber(std::string_view text) {
  int port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  // from_chars takes a leading minus and stops at the first other character: "-5" falls to the
  // range check, "23x" to stop != end.
  if (text.empty() || error != std::errc{} || stop != end || port < 1 || port > 65535) return std::nullopt;
  return port;
}

// HOST, HOST:PORT, [ADDRESS] or [ADDRESS]:PORT.
std::optional<DialTarget> hostAndPort(std::string_view text) {
  std::string_view host = text;
  std::string_view port;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
    // An empty port means 23 further down, so "[::1]:" has to be refused here.
    if (rest == ":") return std::nullopt;
    const bool address = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
    });
    if (!address) return std::nullopt;
  } else {
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter)) return std::nullopt;
  }
  DialTarget target{std::string(host), 23};
  if (!port.empty()) {
    const std::optional<int> number = portNumber(port);
    if (!number) return std::nullopt;
    target.port = *number;
  }
  return target;
}

}  // namespace

PhoneBook PhoneBook::fromText(std::string_view text) {
  PhoneBook book;
  while (!text.empty()) {
    // Without a final newline find gives npos, which min turns into the rest of the text; the
    // clamp two lines on keeps remove_prefix within it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    const auto word = [&line, &blank] {
      while (!line.empty() && blank(line.front())) line.remove_prefix(1);
      std::size_t length = 0;
      while (length < line.size() && !blank(line[length])) ++length;
      const std::string_view found = line.substr(0, length);
      line.remove_prefix(length);
      return found;
    };
    const std::string_view number = word();
    const std::string_view host = word();
    if (number.empty() || number.starts_with('#') ||
        !std::all_of(number.begin(), number.end(), isNumberCharacter))
      continue;
    const std::string digits = digitsOf(number);
    const std::optional<DialTarget> target = hostAndPort(host);
    // "--" passes as a number but has no digits to be found by. emplace leaves an existing key
    // alone, so the first of two entries with the same digits counts.
    if (!digits.empty() && target) book.entries_.emplace(digits, *target);
  }
  return book;
}

std::optional<DialTarget> PhoneBook::find(std::string_view digits) const {
  const auto found = entries_.find(digits);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

DialLookup lookUpDialString(std::string_view dialString, const PhoneBook& book) {
  std::string text;
  for (const char c : dialString) {
    if (c != ' ') text += c;
  }
  if (!text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'P' || text[0] == 'p'))
    text.erase(0, 1);
  if (text.ends_with(';')) text.pop_back();
  // In "9WWX.EXAMPLE.ORG" the run gives 3; the loop below steps back to 2, because a W follows a
  // W, and stops there, because '9' is no pause, leaving "WX.EXAMPLE.ORG". In "9,W" the code is
  // the whole text, so the loop does not run and nothing is left to dial.
  std::size_t code = dialingCodeLength(text);
  const auto isTelephoneNumber = [](std::string_view rest) {
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), isNumberCharacter);
  };
  // The W's that close the code after another pause or wait, before
  // something other than a telephone number, begin the host:
  // "9,WEATHER.EXAMPLE.NET" dials WEATHER.EXAMPLE.NET, "9Wwww.example.org"
  // www.example.org.
  while (code >= 2 && code < text.size() && (text[code - 1] == 'W' || text[code - 1] == 'w') &&
         isPauseOrWait(text[code - 2]) && !isTelephoneNumber(std::string_view(text).substr(code)))
    --code;
  text.erase(0, code);
  if (text.empty()) return {};
  // Tested before the host, since "5550100" would also pass as a host name.
  if (isTelephoneNumber(text)) {
    const std::optional<DialTarget> target = book.find(digitsOf(text));
    if (!target) return {DialLookup::Outcome::notInPhoneBook, {}};
    return {DialLookup::Outcome::host, *target};
  }
  const std::optional<DialTarget> target = hostAndPort(text);
  if (!target) return {};
  return {DialLookup::Outcome::host, *target};
}

}  // namespace suite::modem
