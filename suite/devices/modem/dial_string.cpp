/*
 * Turns a modem dial string into the place to connect to: a host and port, or a program to run.
 * PhoneBook::fromText reads the book line by line and files each usable entry under the bare
 * digits of its number. lookUpDialString strips the dialing prefix and any outside-line code from
 * the string; what remains is looked up in the book if it is a telephone number and read as a host
 * otherwise. Both sides reduce numbers with digitsOf, so punctuation makes no difference, and both
 * read hosts with hostAndPort.
 */
#include "suite/devices/modem/dial_string.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace suite::modem {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isPauseOrWait(char c) { return c == ',' || c == 'W' || c == 'w' || c == '@' || c == '!'; }
bool isNumberCharacter(char c) { return isDigit(c) || c == '-' || c == '(' || c == ')'; }
bool isDialingCharacter(char c) { return isNumberCharacter(c) || c == '*' || c == '#' || isPauseOrWait(c); }
bool isHostCharacter(char c) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char above
  // 127 can have.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

// Gives the key of the phone book: 555-1212 and (555)1212 both become 5551212.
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
  // A code has to begin with a digit, * or #, so a host name that starts with W is not taken for a
  // wait.
  if (text.empty() || !(isDigit(text[0]) || text[0] == '*' || text[0] == '#')) return 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size() && isDialingCharacter(text[at]); ++at) {
    // Remembers the last pause seen, not the first: 9,5551212 gives 2, 9,1W555 gives 4, and a
    // number without a pause gives 0.
    if (isPauseOrWait(text[at])) length = at + 1;
  }
  return length;
}

std::optional<int> portNumber(std::string_view text) {
  int port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  // Reading must stop at the very end, so 80x is refused; a number too large for int comes back as
  // an error, and a minus sign falls to the lower bound.
  if (text.empty() || error != std::errc{} || stop != end || port < 1 || port > 65535) return std::nullopt;
  return port;
}

// HOST, HOST:PORT, [ADDRESS] or [ADDRESS]:PORT.
std::optional<DialTarget> hostAndPort(std::string_view text) {
  std::string_view host = text;
  std::string_view port;
  // An address in brackets may contain colons itself, so the port is looked for only after the
  // closing bracket.
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
    if (rest == ":") return std::nullopt;
    // Checks the characters alone, not whether they form a valid address.
    const bool address = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
    });
    if (!address) return std::nullopt;
  } else {
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      // The split is at the first colon; a second one ends up in the port text and makes
      // portNumber refuse it.
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter)) return std::nullopt;
  }
  // Port 23 stands when the text names none.
  DialTarget target{std::string(host), 23};
  if (!port.empty()) {
    const std::optional<int> number = portNumber(port);
    if (!number) return std::nullopt;
    target.port = *number;
  }
  return target;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr std::string_view kProgramPrefix = "exec:";

}  // namespace

// Splits a command into words with quotes and backslashes much as a shell does, but expands
// nothing. On failure the words are empty and the refusal says why.
ProgramCall splitProgramWords(std::string_view text) {
  ProgramCall call;
  std::string word;
  bool inWord = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\0') return {{}, "a NUL byte"};
    if (isBlank(c)) {
      if (inWord) call.words.push_back(std::exchange(word, std::string()));
      inWord = false;
      continue;
    }
    // Set before the quotes are looked at, so that '' yields an empty word instead of none. Quoted
    // and plain pieces without a blank between them join into one word.
    inWord = true;
    if (c == '\\') {
      if (++at == text.size()) return {{}, "a backslash at the end"};
      word += text[at];
    } else if (c == '\'' || c == '"') {
      for (++at; at < text.size() && text[at] != c; ++at) {
        if (text[at] == '\0') return {{}, "a NUL byte"};
        // Inside double quotes a backslash is dropped only before a double quote or another
        // backslash; elsewhere it stays in the word. Single quotes have no escapes.
        if (c == '"' && text[at] == '\\' && at + 1 < text.size() &&
            (text[at + 1] == '"' || text[at + 1] == '\\'))
          ++at;
        word += text[at];
      }
      if (at == text.size()) return {{}, std::string("an unterminated quote (") + c + ")"};
    } else {
      word += c;
    }
  }
  if (inWord) call.words.push_back(word);
  if (call.words.empty()) return {{}, "no program named"};
  return call;
}

PhoneBook PhoneBook::fromText(std::string_view text) {
  PhoneBook book;
  // The count goes up for skipped lines too, so a refusal names the line as an editor shows it.
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may lack its line feed; the limit keeps the cut within the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto skipBlanks = [&line] {
      while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    };
    // Takes the next word off the front of line, so successive calls walk along it. Whatever
    // follows the host word is ignored.
    const auto word = [&line, &skipBlanks] {
      skipBlanks();
      std::size_t length = 0;
      while (length < line.size() && !isBlank(line[length])) ++length;
      const std::string_view found = line.substr(0, length);
      line.remove_prefix(length);
      return found;
    };
    const std::string_view number = word();
    if (number.empty() || number.starts_with('#') ||
        !std::all_of(number.begin(), number.end(), isNumberCharacter))
      continue;
    const std::string digits = digitsOf(number);
    // A word such as -- passes the character test but has no digit to be filed under.
    if (digits.empty()) continue;
    skipBlanks();
    if (line.starts_with(kProgramPrefix)) {
      ProgramCall call = splitProgramWords(line.substr(kProgramPrefix.size()));
      // A faulty program line is still entered, with its refusal, so that dialing the number can
      // report the cause. A faulty host line is left out, and its number counts as not in the
      // book.
      if (!call.refusal.empty()) call.refusal = "line " + std::to_string(lineNumber) + ": " + call.refusal;
      book.entries_.emplace(digits, std::move(call));
      continue;
    }
    if (const std::optional<DialTarget> target = hostAndPort(word())) book.entries_.emplace(digits, *target);
  }
  return book;
}

std::optional<PhoneBook::Entry> PhoneBook::find(std::string_view digits) const {
  const auto found = entries_.find(digits);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

DialLookup lookUpDialString(std::string_view dialString, const PhoneBook& book) {
  std::string text;
  for (const char c : dialString) {
    if (c != ' ') text += c;
  }
  // The prefix must go before the code is measured: in T9,5551212 the leading T would make the
  // code length 0.
  if (!text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'P' || text[0] == 'p'))
    text.erase(0, 1);
  // Left in place, the semicolon would keep the rest from passing as a telephone number.
  if (text.ends_with(';')) text.pop_back();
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
  DialLookup lookup;
  // Comes before the host test because digits and hyphens are host characters too, and 555-1212
  // would otherwise pass as a host name.
  if (isTelephoneNumber(text)) {
    const std::optional<PhoneBook::Entry> entry = book.find(digitsOf(text));
    if (!entry) {
      lookup.outcome = DialLookup::Outcome::notInPhoneBook;
    } else if (const auto* program = std::get_if<ProgramCall>(&*entry)) {
      lookup.outcome = DialLookup::Outcome::program;
      // The copied call may carry a refusal and no words, so the refusal has to be looked at
      // before the program is run.
      lookup.program = *program;
    } else {
      lookup.outcome = DialLookup::Outcome::host;
      lookup.target = std::get<DialTarget>(*entry);
    }
    return lookup;
  }
  if (const std::optional<DialTarget> target = hostAndPort(text)) {
    lookup.outcome = DialLookup::Outcome::host;
    lookup.target = *target;
  }
  // Text that is neither a number nor a host leaves the lookup with its default outcome.
  return lookup;
}

}  // namespace suite::modem
