#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace suite::modem {

// Where a dial goes on the network.
struct DialTarget {
  std::string host;  // a name or an address, without brackets
  int port = 23;
  bool operator==(const DialTarget&) const = default;
};

// The phone book of the built-in modem: telephone numbers, by their digits,
// and the host each stands for. Its text is one entry a line, the number
// and HOST[:PORT] separated by blanks ("555-0100 bbs.example.org:2323");
// blank lines and lines starting with '#' are skipped, and so is a line that
// does not have that shape.
class PhoneBook {
 public:
  PhoneBook() = default;
  static PhoneBook fromText(std::string_view text);

  // The host of a number given by its digits, if the book has it.
  std::optional<DialTarget> find(std::string_view digits) const;

 private:
  std::map<std::string, DialTarget, std::less<>> entries_;
};

// What a dial string names.
struct DialLookup {
  enum class Outcome { host, notInPhoneBook, bad };
  Outcome outcome = Outcome::bad;
  DialTarget target;  // for host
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
// digits, '-', '(' and ')', looked up in the phone book by its digits.
DialLookup lookUpDialString(std::string_view dialString, const PhoneBook& book);

}  // namespace suite::modem
