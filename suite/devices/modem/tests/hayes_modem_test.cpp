/*
 * Drives a HayesModem with typed bytes, far-end bytes and made-up clock times, then compares what
 * the terminal is shown and what reaches the network. FakeNetwork only records the modem's
 * requests, so a test plays the network's part itself: it types a dial command, then reports
 * connected, dialFailed or farEndClosed. Times are millisecond values passed in with the calls, so
 * a deadline is checked by calling timePasses just before it and then at it. Output gathers in the
 * modem until takeForTerminal removes it, so what one step shows must be taken before the next
 * step is checked.
 */
#include "suite/devices/modem/hayes_modem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace suite::modem {
namespace {

constexpr int kSpeed = 2400;

// Nothing here calls back into the modem. A dial stays open after connect or startProgram until
// the test reports its result, which lets the tests place that result before, at or after a
// deadline.
struct FakeNetwork : ModemNetwork {
  void connect(const DialTarget& target) override { dialed.push_back(target); }
  void startProgram(const ProgramCall& call) override { programs.push_back(call); }
  void send(std::string_view bytes) override { sent += bytes; }
  void close() override { ++closes; }
  std::optional<std::int64_t> stalledSinceMs() const override { return stalled; }
  std::vector<DialTarget> dialed;
  std::vector<ProgramCall> programs;
  std::string sent;
  int closes = 0;
  // Set by the test, not by a modem call. The modem reads it through stalledSinceMs; empty means
  // that nothing is waiting for the far end.
  std::optional<std::int64_t> stalled;
};

// Mixes CRLF and LF line ends, a comment, a blank line, and a space or a tab between the fields.
// The last entry has a malformed address, so dialing 5550102 must answer as a number that is not
// in the book.
const PhoneBook kBook = PhoneBook::fromText(
    "# numbers of the modem\r\n"
    "555-0100 bbs.example.org:2323\r\n"
    "\n"
    "5550101\tweather.example.net\n"
    "not-a-number host.example\n"
    "5550102 bad:host:1\n");

class HayesModemTest : public ::testing::Test {
 protected:
  // What the terminal gets for bytes typed at atMs.
  std::string type(std::string_view bytes, std::int64_t atMs = 0) {
    // The take empties the output, so the result holds the echo and answers since the last take. A
    // test that leaves output behind would find it at the front of the next result.
    modem.fromTerminal(bytes, atMs);
    return modem.takeForTerminal(100000);
  }
  std::string later(std::int64_t atMs) {
    modem.timePasses(atMs);
    return modem.takeForTerminal(100000);
  }
  // Dials a raw service and connects at 0.
  void goOnline() {
    // The second CR arrives while the modem is dialing and must not give up the dial. type also
    // takes the echo away, so the check below sees the CONNECT message alone.
    type("ATDT bbs.example.org:2323\r\r");
    modem.connected(0);
    // A failing ASSERT_EQ leaves only this helper; the test that called it goes on.
    ASSERT_EQ(modem.takeForTerminal(1000), "\r\nCONNECT 2400\r\n");
  }

  FakeNetwork network;
  HayesModem modem{network, kBook, kSpeed};
};

TEST_F(HayesModemTest, CommandsAnswerInWordsWithTheirEcho) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> typedAndShown;
  };
  // The pairs of one case share a modem, so settings carry over from one to the next. After ATE0
  // the following lines show no echo, ATZ itself included, and the AT after ATZ is echoed again.
  // "AX\bT" counts as AT because the backspace removes the X, and "A/" repeats the last command
  // line without waiting for a CR.
  const std::vector<Case> cases = {
      {{{"AT\r", "AT\r\r\nOK\r\n"}}},
      {{{"at\r", "at\r\r\nOK\r\n"}}},
      {{{"ATE0\r", "ATE0\r\r\nOK\r\n"},
        {"AT\r", "\r\nOK\r\n"},
        {"ATZ\r", "\r\nOK\r\n"},
        {"AT\r", "AT\r\r\nOK\r\n"}}},
      {{{"ATI\r", "ATI\r\r\nAV TCP MODEM\r\n\r\nOK\r\n"}}},
      {{{"ATS7=10 S7?\r", "ATS7=10 S7?\r\r\n010\r\n\r\nOK\r\n"},
        {"ATS2?S12?\r", "ATS2?S12?\r\r\n043\r\n\r\n050\r\n\r\nOK\r\n"}}},
      {{{"ATS300=1\r", "ATS300=1\r\r\nERROR\r\n"},
        {"ATS7=256\r", "ATS7=256\r\r\nERROR\r\n"},
        {"ATS-100?\r", "ATS-100?\r\r\nERROR\r\n"}}},
      {{{"ATK\r", "ATK\r\r\nERROR\r\n"}, {"ATE1J\r", "ATE1J\r\r\nERROR\r\n"}}},
      {{{"ATX4V1Q0&C1&D2\\N0%C0L1M0\r", "ATX4V1Q0&C1&D2\\N0%C0L1M0\r\r\nOK\r\n"}}},
      {{{"ATH0\r", "ATH0\r\r\nOK\r\n"}, {"ATH\r", "ATH\r\r\nOK\r\n"}, {"ATO\r", "ATO\r\r\nNO CARRIER\r\n"}}},
      {{{"ATA\r", "ATA\r\r\nNO CARRIER\r\n"}}},
      {{{"hello\r", "hello\r"}, {"\n", "\n"}}},
      {{{"AX\bT\r", "AX\bT\r\r\nOK\r\n"},
        {"ATI\r", "ATI\r\r\nAV TCP MODEM\r\n\r\nOK\r\n"},
        {"A/", "A/\r\r\nAV TCP MODEM\r\n\r\nOK\r\n"}}},
      {{{"ATDT\r", "ATDT\r\r\nERROR\r\n"}, {"ATDT555-0199\r", "ATDT555-0199\r\r\nNO CARRIER\r\n"}}},
  };
  for (const Case& c : cases) {
    FakeNetwork net;
    HayesModem fresh(net, kBook, kSpeed);
    for (const auto& [typed, shown] : c.typedAndShown) {
      fresh.fromTerminal(typed, 0);
      EXPECT_EQ(fresh.takeForTerminal(100000), shown) << "typed " << typed;
    }
    // Holds for every case, also for ATDT555-0199: a number missing from the phone book is
    // answered without asking the network for anything.
    EXPECT_TRUE(net.dialed.empty()) << c.typedAndShown.front().first;
    EXPECT_EQ(net.sent, "");
  }
}

// Z gives every register its default back; a register and its value go
// from 0 to 255; the command line keeps its first 255 characters.
TEST_F(HayesModemTest, TheRegistersHaveTheirDefaultsAndTheirLimits) {
  // S3 is left out because it holds the character that ends a command line (13); with another
  // value the CRs typed below would no longer end one.
  type("ATS0=9S1=9S2=9S6=9S7=9S8=9S9=9S10=9S11=9S12=9S13=9S255=9\r");
  // S4 is the line feed character of the answers. The new value 7 already shows in the answer to
  // the line that sets it, so "\a" stands where "\n" was; the ATZ below answers with "\n" again.
  EXPECT_EQ(type("ATS4=7S5=7\r"), "ATS4=7S5=7\r\r\aOK\r\a");
  EXPECT_EQ(type("ATZ\r"), "ATZ\r\r\nOK\r\n");
  const std::pair<int, const char*> defaults[] = {
      {0, "000"}, {1, "000"}, {2, "043"},  {3, "013"},  {4, "010"},  {5, "008"},  {6, "002"},  {7, "030"},
      {8, "002"}, {9, "006"}, {10, "014"}, {11, "095"}, {12, "050"}, {13, "000"}, {255, "000"}};
  for (const auto& [number, shown] : defaults) {
    const std::string ask = "ATS" + std::to_string(number) + "?\r";
    EXPECT_EQ(type(ask), ask + "\r\n" + shown + "\r\n\r\nOK\r\n") << "S" << number;
  }

  // The order matters: S2 is set to 255, then 256 is refused, and the last row reads 255 back, so
  // a refused value leaves the register as it was.
  const std::pair<const char*, const char*> limits[] = {
      {"ATS2=255\r", "OK"}, {"ATS2=256\r", "ERROR"}, {"ATS255=1\r", "OK"}, {"ATS256=1\r", "ERROR"},
      {"ATS255?\r", "001"}, {"ATS256?\r", "ERROR"},  {"ATS2?\r", "255"}};
  for (const auto& [typed, answer] : limits) {
    const std::string shown = type(typed);
    // The first '\n' comes after the echo and opens the answer. For "ATS2?\r" the text after it
    // starts "255", and only as many characters as the expected answer has are compared.
    EXPECT_EQ(shown.substr(shown.find('\n') + 1, std::string_view(answer).size()), answer) << typed;
  }

  // 300 characters: what is kept ends "S7=1", the 2 after it is not.
  const std::string line = "AT" + std::string(249, ' ') + "S7=12" + std::string(44, ' ');
  // "AT" and 249 blanks make 251 characters, "S7=1" fills places 252 to 255, and the 2 is
  // character 256. The echo still shows all 300, since the limit applies to what is kept and not
  // to what is echoed.
  ASSERT_EQ(line.size(), 300U);
  EXPECT_EQ(type(line + "\r"), line + "\r\r\nOK\r\n");
  EXPECT_EQ(type("ATS7?\r"), "ATS7?\r\r\n001\r\n\r\nOK\r\n");
}

TEST_F(HayesModemTest, DialStringsNameTheirHosts) {
  using Outcome = DialLookup::Outcome;
  struct Case {
    const char* dialString;
    Outcome outcome;
    DialTarget target;
  };
  const Case cases[] = {
      {"T555-0100", Outcome::host, {"bbs.example.org", 2323}},
      {"T9,555-0100", Outcome::host, {"bbs.example.org", 2323}},
      {"P 5550101", Outcome::host, {"weather.example.net", 23}},
      {"T9,BBS.EXAMPLE.ORG", Outcome::host, {"BBS.EXAMPLE.ORG", 23}},
      {"T*70,9W BBS.EXAMPLE.ORG:2323;", Outcome::host, {"BBS.EXAMPLE.ORG", 2323}},
      {"T9@!MY-BBS.EXAMPLE.ORG", Outcome::host, {"MY-BBS.EXAMPLE.ORG", 23}},
      {"T127.0.0.1:8023", Outcome::host, {"127.0.0.1", 8023}},
      {"T10.0.0.1", Outcome::host, {"10.0.0.1", 23}},
      {"T[::1]:2323", Outcome::host, {"::1", 2323}},
      {"TW1AW.ORG", Outcome::host, {"W1AW.ORG", 23}},
      {"T9,WEATHER.EXAMPLE.NET", Outcome::host, {"WEATHER.EXAMPLE.NET", 23}},
      {"T9WWX.EXAMPLE.ORG:2323", Outcome::host, {"WX.EXAMPLE.ORG", 2323}},
      {"T9,W555-0100", Outcome::host, {"bbs.example.org", 2323}},
      {"T9WBBS.EXAMPLE.ORG", Outcome::host, {"BBS.EXAMPLE.ORG", 23}},
      {"T9,www.example.org", Outcome::host, {"www.example.org", 23}},
      {"T9Wwww.example.org", Outcome::host, {"www.example.org", 23}},
      {"T9,W", Outcome::bad, {}},
      {"T555-0199", Outcome::notInPhoneBook, {}},
      {"T5550102", Outcome::notInPhoneBook, {}},
      {"T", Outcome::bad, {}},
      {"T9,", Outcome::bad, {}},
      {"THOST:0", Outcome::bad, {}},
      {"THOST:65536", Outcome::bad, {}},
      {"THOST:", Outcome::bad, {}},
      {"THO$T", Outcome::bad, {}},
      {"T[::1", Outcome::bad, {}},
      {"T[HOST]:23", Outcome::bad, {}},
  };
  for (const Case& c : cases) {
    const DialLookup lookup = lookUpDialString(c.dialString, kBook);
    EXPECT_EQ(lookup.outcome, c.outcome) << c.dialString;
    if (c.outcome == Outcome::host) {
      EXPECT_EQ(lookup.target, c.target) << c.dialString;
    }
  }
}

TEST_F(HayesModemTest, ADialConnectsOrAnswersByItsCause) {
  struct Case {
    const char* why;
    std::optional<DialFailure> failure;  // nothing: the time runs out
    const char* shown;
  };
  const Case cases[] = {
      {"refused", DialFailure::refused, "\r\nBUSY\r\n"},
      {"unreachable", DialFailure::unreachable, "\r\nNO CARRIER\r\n"},
      {"no such name", DialFailure::nameNotFound, "\r\nNO CARRIER\r\n"},
      {"no answer in S7 seconds", std::nullopt, "\r\nNO ANSWER\r\n"},
  };
  for (const Case& c : cases) {
    FakeNetwork net;
    HayesModem fresh(net, kBook, kSpeed);
    // The dial starts at 1000 with S7=5, so its time runs out at 1000 + 5 * 1000 = 6000.
    fresh.fromTerminal("ATS7=5\rATDT555-0100\r\r", 1000);
    EXPECT_EQ(fresh.takeForTerminal(1000), "ATS7=5\r\r\nOK\r\nATDT555-0100\r")
        << c.why << ": the line end after the dial command does not give it up";
    ASSERT_EQ(net.dialed, (std::vector<DialTarget>{{"bbs.example.org", 2323}})) << c.why;
    EXPECT_EQ(fresh.nextDeadlineMs(), 6000) << c.why;
    fresh.timePasses(5999);
    EXPECT_TRUE(fresh.dialing()) << c.why;
    if (c.failure) {
      fresh.dialFailed(*c.failure, 3000);
    } else {
      fresh.timePasses(6000);
      // When the time runs out the network is still trying, so the modem has to close the attempt
      // itself.
      EXPECT_EQ(net.closes, 1) << c.why;
    }
    EXPECT_EQ(fresh.takeForTerminal(1000), c.shown) << c.why;
    EXPECT_FALSE(fresh.dialing()) << c.why;
    EXPECT_EQ(fresh.nextDeadlineMs(), std::nullopt) << c.why;
    // The dial is already over, so a connection reported now must not put the modem online.
    fresh.connected(7000);
    EXPECT_FALSE(fresh.online()) << c.why << ": a late connection is not taken";
  }

  type("ATDTbbs.example.org:2323\r");
  // Unlike the CR after the dial command, another key ends the attempt. The key is not echoed, and
  // the network is told to close.
  EXPECT_EQ(type("x"), "\r\nNO CARRIER\r\n") << "a key gives up the dial";
  EXPECT_EQ(network.closes, 1);
  EXPECT_FALSE(modem.dialing());
}

TEST_F(HayesModemTest, OnlineEveryByteGoesBothWaysUntilTheFarEndCloses) {
  // The bytes sent below start with 0 and not 255, so no telnet negotiation opens the connection
  // and even byte 255 passes unchanged both ways.
  goOnline();
  std::string every;
  for (int value = 0; value < 256; ++value) every += static_cast<char>(value);
  modem.fromFarEnd(every, 10);
  // Taking fewer bytes than are waiting leaves the rest queued in order for the next take.
  EXPECT_EQ(modem.takeForTerminal(100), every.substr(0, 100));
  EXPECT_EQ(modem.takeForTerminal(1000), every.substr(100));
  EXPECT_EQ(type(every, 20), "") << "no echo online";
  EXPECT_EQ(network.sent, every);
  // The line has been quiet since 20, longer than the guard time, so this "+" may begin an escape
  // and is held back instead of being sent.
  type("+", 2000);
  modem.farEndClosed(2030);
  EXPECT_EQ(network.sent, every) << "a held escape character does not go to a far end that has gone";
  EXPECT_EQ(modem.takeForTerminal(1000), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(network.closes, 1);
  EXPECT_EQ(type("AT\r", 2040), "AT\r\r\nOK\r\n");
}

// A far end that breaks the telnet protocol, or takes none of what waits
// for it for S7 seconds (online or with the connection kept in command
// mode), is hung up on with NO CARRIER.
TEST_F(HayesModemTest, AFarEndThatBreaksItsProtocolOrTakesNothingIsHungUpOn) {
  goOnline();
  // The connection opens with a negotiation, so it is read as telnet. The subnegotiation begun
  // after "HI" never ends and runs past the 16384 bytes the parser holds, so neither its bytes nor
  // "LOST" may be shown.
  modem.fromFarEnd(std::string("\xff\xfb\x01HI\xff\xfa\xc8", 7) + std::string(20000, 'x') + "LOST", 10);
  EXPECT_EQ(modem.takeForTerminal(100000), "HI\r\nNO CARRIER\r\n");
  EXPECT_EQ(network.closes, 1);
  EXPECT_FALSE(modem.online());

  struct Case {
    const char* why;
    std::string before;  // typed before the dial
    std::int64_t stalledSinceMs;
    bool escaped;  // in command mode with the connection kept
    std::int64_t deadlineMs;
  };
  // The deadline is the start of the stall plus S7 seconds: 1000 + 30 * 1000 = 31000 at the
  // default, 500 + 5 * 1000 = 5500 with S7=5, and the start itself with S7=0.
  const Case cases[] = {
      {"online, S7 at its default", "", 1000, false, 31000},
      {"S7=5", "ATS7=5\r", 500, false, 5500},
      {"S7=0", "ATS7=0\r", 500, false, 500},
      {"with the connection kept", "", 1000, true, 31000},
  };
  for (const Case& c : cases) {
    FakeNetwork net;
    HayesModem fresh(net, kBook, kSpeed);
    fresh.fromTerminal(c.before + "ATDT bbs.example.org:2323\r", 0);
    // Reported with no timePasses in between, so the dial's own S7 limit cannot end the S7=0 case
    // first.
    fresh.connected(0);
    if (c.escaped) {
      fresh.fromTerminal("+++", 2000);
      fresh.timePasses(3000);
    }
    fresh.takeForTerminal(1000);
    EXPECT_EQ(fresh.nextDeadlineMs(), std::nullopt) << c.why << ": nothing waits";
    // No event tells the modem of a stall. It asks the network again when nextDeadlineMs or
    // timePasses is called, so the deadline appears at once.
    net.stalled = c.stalledSinceMs;
    EXPECT_EQ(fresh.nextDeadlineMs(), c.deadlineMs) << c.why;
    fresh.timePasses(c.deadlineMs - 1);
    EXPECT_EQ(net.closes, 0) << c.why;
    fresh.timePasses(c.deadlineMs);
    EXPECT_EQ(fresh.takeForTerminal(1000), "\r\nNO CARRIER\r\n") << c.why;
    EXPECT_EQ(net.closes, 1) << c.why;
    EXPECT_FALSE(fresh.online()) << c.why;
  }
}

TEST_F(HayesModemTest, TheEscapeNeedsItsGuardTimesAndIsNeverSent) {
  struct Case {
    const char* why;
    std::vector<std::pair<std::int64_t, std::string>> typed;  // at ms, bytes
    std::int64_t endMs;
    std::string sent;
    bool online;
  };
  // The guard time is S12 fiftieths of a second, so the default 50 means 1000 ms. "+++" at 2000
  // escapes at 3000. An "x" only 500 ms before it, or an "a" 500 ms after it, makes it plain data,
  // and held characters then go out in their order. Two "+" that are 1000 ms apart are too slow to
  // belong to one escape.
  const Case cases[] = {
      {"quiet before and after", {{2000, "+++"}}, 3000, "", false},
      {"one at a time", {{2000, "+"}, {2300, "+"}, {2600, "+"}}, 3600, "", false},
      {"not quiet before", {{1000, "x"}, {1500, "+++"}}, 5000, "x+++", true},
      {"a byte after it", {{2000, "+++"}, {2500, "a"}}, 5000, "+++a", true},
      {"too slow", {{2000, "+"}, {3000, "+"}}, 9000, "++", true},
      {"four", {{2000, "++++"}}, 5000, "++++", true},
      {"in the middle of text", {{2000, "a+++b"}}, 5000, "a+++b", true},
  };
  for (const Case& c : cases) {
    FakeNetwork net;
    HayesModem fresh(net, kBook, kSpeed);
    fresh.fromTerminal("ATDT bbs.example.org:2323\r", 0);
    fresh.connected(0);
    fresh.takeForTerminal(1000);
    for (const auto& [atMs, bytes] : c.typed) fresh.fromTerminal(bytes, atMs);
    if (c.online) {
      EXPECT_EQ(fresh.takeForTerminal(1000), "") << c.why;
    }
    fresh.timePasses(c.endMs);
    EXPECT_EQ(net.sent, c.sent) << c.why;
    EXPECT_EQ(fresh.online(), c.online) << c.why;
    if (!c.online) {
      EXPECT_EQ(fresh.takeForTerminal(1000), "\r\nOK\r\n") << c.why;
    }
    // The escape only changes to command mode; the connection stays open.
    EXPECT_EQ(net.closes, 0) << c.why;
  }

  goOnline();
  modem.fromFarEnd("before", 100);
  EXPECT_EQ(modem.takeForTerminal(1000), "before");
  type("+++", 2000);
  EXPECT_EQ(modem.nextDeadlineMs(), 3000);
  EXPECT_EQ(later(3000), "\r\nOK\r\n");
  // ATO goes back to the connection kept by the escape, and what is typed next is sent again.
  // After ATH0 has closed it, the same command answers NO CARRIER.
  EXPECT_EQ(type("ATO\r", 4000), "ATO\r\r\nCONNECT 2400\r\n");
  EXPECT_EQ(type("back", 4100), "");
  EXPECT_EQ(network.sent, "back");
  type("+++", 6000);
  EXPECT_EQ(later(7000), "\r\nOK\r\n");
  EXPECT_EQ(type("ATH0\r", 8000), "ATH0\r\r\nOK\r\n");
  EXPECT_EQ(network.closes, 1);
  EXPECT_EQ(type("ATO\r", 9000), "ATO\r\r\nNO CARRIER\r\n");

  FakeNetwork net;
  HayesModem other(net, kBook, kSpeed);
  // 42 is the character '*'. Several commands share one line, and the D after S12=0 ends the
  // number and starts the dial.
  other.fromTerminal("ATS2=42S12=0DT bbs.example.org:2323\r", 0);
  other.connected(0);
  // The first three "+" are ordinary data now. With no guard time "***" escapes within this call,
  // without timePasses.
  other.fromTerminal("a+++***", 10);
  EXPECT_FALSE(other.online()) << "S2 names the escape, S12=0 needs no quiet";
  EXPECT_EQ(net.sent, "a+++");
}

TEST_F(HayesModemTest, APhoneBookProgramIsAFarEndOfRawBytesNeverTelnet) {
  const PhoneBook book = PhoneBook::fromText("555-0201 exec: ssh -t user@bbs.example.org\n");
  HayesModem caller(network, book, 2400);
  caller.fromTerminal("ATDT555-0201\r", 0);
  // A program entry goes to startProgram with its words already split; connect must not be called
  // for it.
  ASSERT_EQ(network.programs, (std::vector<ProgramCall>{{{"ssh", "-t", "user@bbs.example.org"}, ""}}));
  EXPECT_TRUE(network.dialed.empty());
  caller.connected(10);
  EXPECT_EQ(caller.takeForTerminal(1000), "ATDT555-0201\r\r\nCONNECT 2400\r\n");
  // What would open a telnet negotiation, and the byte 255 typed: unchanged.
  const std::string negotiation = "\xff\xfd\x01\xff\xfb\x03login: ";
  // On a connection to a host these first bytes would switch the modem to telnet and draw answers.
  // From a program they are shown as they came.
  caller.fromFarEnd(negotiation, 20);
  EXPECT_EQ(caller.takeForTerminal(1000), negotiation);
  caller.fromTerminal("\xff\r", 30);
  EXPECT_EQ(network.sent, "\xff\r");
  caller.farEndClosed(40);
  EXPECT_EQ(caller.takeForTerminal(1000), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(network.closes, 1);
}

}  // namespace
}  // namespace suite::modem
