#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace suite::modem {

// Where a dial goes on the network.
struct DialTarget {
  std::string host;  // a name or an address, without brackets
  int port = 23;
  bool operator==(const DialTarget&) const = default;
};

// A program a phone-book entry starts instead of a connection.
struct ProgramCall {
  std::vector<std::string> words;  // the program (a name or a path), then its arguments
  // Why the entry cannot be used (its words do not split), with its line
  // number; empty when it can. Nothing is started for such an entry.
  std::string refusal;
  bool operator==(const ProgramCall&) const = default;
};

// The words of the text after "exec:". Blanks (space, tab, CR) separate
// words; inside '...' every character stands for itself; inside "..." too,
// except that a backslash before " or \ stands for that character; outside
// quotes a backslash takes the next character as it is. Quoted and unquoted
// parts next to each other make one word, and '' or "" an empty one.
// Nothing is expanded: $, ~, *, ?, ; and the like are characters of their
// word, and no shell runs unless the words name one. Refused, with the
// reason: an unterminated quote, a backslash at the end, a NUL byte, no
// words at all.
ProgramCall splitProgramWords(std::string_view text);

// The phone book of the built-in modem: telephone numbers, by their digits,
// and the host or the program each stands for. Its text is one entry a
// line, the number and then, after blanks, HOST[:PORT]
// ("555-0100 bbs.example.org:2323") or "exec:" and the program's words to
// the end of the line ("555-0200 exec:ssh -t user@bbs.example.org", split as
// splitProgramWords says). Blank lines and lines starting with '#' are
// skipped, and so is a line that does not have that shape; an exec: entry
// whose words do not split is kept with its refusal. The first entry of a
// number counts.
class PhoneBook {
 public:
  using Entry = std::variant<DialTarget, ProgramCall>;
  PhoneBook() = default;
  static PhoneBook fromText(std::string_view text);

  // The entry of a number given by its digits, if the book has it.
  std::optional<Entry> find(std::string_view digits) const;

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

// What a dial string names.
struct DialLookup {
  enum class Outcome { host, program, notInPhoneBook, bad };
  Outcome outcome = Outcome::bad;
  DialTarget target;    // for host
  ProgramCall program;  // for program
};

// The host of the characters after ATD. A first T or P is the kind of
// dialing and is always dropped (so a host after a bare ATD must not begin
// with one: ATDT is what the program sends). Blanks and a closing ';' are
// dropped; a leading run of dialing characters (it starts with a digit, '*'
// or '#' and holds only those, '-', '(', ')' and the pause and wait
// modifiers ',', 'W', '@', '!') that ends in a pause or wait is the dialing
// code of the local telephone system and is dropped too; but the W's that
// end it after another pause or wait, before something other than a
// telephone number, begin a host name ("9,WX.EXAMPLE.ORG" and
// "9WWX.EXAMPLE.ORG" dial WX.EXAMPLE.ORG). What remains is
// HOST, HOST:PORT or [ADDRESS]:PORT (port 1 to 65535, 23 when none; a host
// of letters, digits, '.', '-' and '_'), or a telephone number made of
// digits, '-', '(' and ')', looked up in the phone book by its digits: a
// host, or a program (only the phone book names programs).
DialLookup lookUpDialString(std::string_view dialString, const PhoneBook& book);

}  // namespace suite::modem
