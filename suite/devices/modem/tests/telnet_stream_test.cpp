/*
 * Drives a TelnetStream from both ends and compares exact bytes. fromFarEnd takes what was
 * received and appends text for the screen to one string and protocol replies to another, while
 * fromTerminal appends typed bytes in wire form to a third. The strings are not emptied between
 * calls, so later expectations include earlier output unless a test clears them. Each connection
 * gets its own stream, because what was negotiated shapes how later bytes are treated.
 */
#include "suite/devices/modem/telnet_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::modem {
namespace {

// Telnet's commands and the options the tests use, as bytes.
constexpr char kIac = '\xff', kWill = '\xfb', kWont = '\xfc', kDo = '\xfd', kDont = '\xfe', kSb = '\xfa',
               kSe = '\xf0';
constexpr char kEcho = 1, kSga = 3, kBinary = 0, kTtype = 24, kNaws = 31, kLinemode = 34, kNewEnviron = 39;

std::string command(char verb, char option) { return {kIac, verb, option}; }
// Built from a list so that zero bytes count; a plain literal would end at the first one.
std::string bytes(std::initializer_list<char> list) { return std::string(list); }

std::string everyByte() {
  std::string bytes;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// The bytes doubled where telnet doubles them.
std::string escaped(const std::string& bytes) {
  std::string wire;
  for (const char byte : bytes) {
    wire += byte;
    if (byte == kIac) wire += kIac;
  }
  return wire;
}

TEST(TelnetStream, TheOptionsAreAnsweredAndNothingOfTheProtocolReachesTheTerminal) {
  TelnetStream stream(TelnetStream::Start::telnet);
  std::string shown;
  std::string answers;
  // Binary is agreed in both directions here, and the every-byte checks further down depend on it.
  stream.fromFarEnd(command(kWill, kEcho) + command(kWill, kSga) + command(kDo, kTtype) +
                        command(kDo, kNaws) + command(kDo, kLinemode) + command(kDo, kNewEnviron) +
                        command(kWill, kBinary) + command(kDo, kBinary) + "Hello",
                    shown, answers);
  EXPECT_EQ(shown, "Hello");
  // Replies come in the order of the requests. Accepting the window size is followed at once by
  // the size itself, 80 by 24, each as two bytes with the high one first.
  EXPECT_EQ(answers, command(kDo, kEcho) + command(kDo, kSga) + command(kWill, kTtype) +
                         command(kWill, kNaws) + bytes({kIac, kSb, kNaws, 0, 80, 0, 24, kIac, kSe}) +
                         command(kWont, kLinemode) + command(kWont, kNewEnviron) + command(kDo, kBinary) +
                         command(kWill, kBinary));
  answers.clear();
  // The terminal type asked for, split over two reads, and every byte value.
  const std::string ask{kIac, kSb, kTtype, 1, kIac, kSe};
  // The first read stops after IAC, SB and the option, so the stream must hold an unfinished
  // subnegotiation between calls.
  stream.fromFarEnd(ask.substr(0, 3), shown, answers);
  stream.fromFarEnd(ask.substr(3) + escaped(everyByte()), shown, answers);
  EXPECT_EQ(answers, bytes({kIac, kSb, kTtype, 0}) + "DUMB" + bytes({kIac, kSe}));
  EXPECT_EQ(shown, "Hello" + everyByte());

  std::string wire;
  stream.fromTerminal(everyByte(), wire);
  EXPECT_EQ(wire, escaped(everyByte())) << "binary: CR goes as it is, IAC doubled";
}

TEST(TelnetStream, WithoutBinaryACarriageReturnTravelsAsCrNul) {
  TelnetStream stream(TelnetStream::Start::telnet);
  std::string shown;
  std::string answers;
  stream.fromFarEnd("LINE\r", shown, answers);
  // The length 8 keeps both NULs. The first completes the CR that ended the previous read and is
  // dropped; the last follows LF, so it is data and is shown.
  stream.fromFarEnd(std::string("\0NEXT\r\n\0", 8), shown, answers);
  EXPECT_EQ(shown, std::string("LINE\rNEXT\r\n\0", 12));
  std::string wire;
  stream.fromTerminal("GO\r", wire);
  EXPECT_EQ(wire, std::string("GO\r\0", 4));
}

TEST(TelnetStream, AnotherPortIsRawUnlessTheFarEndOpensWithANegotiation) {
  struct Case {
    const char* why;
    std::string first;
    bool telnet;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "Hi" + command(kDo, kTtype), false, "Hi" + command(kDo, kTtype)},
      {"an IAC that is data", std::string{kIac, 'x'}, false, std::string{kIac, 'x'}},
      {"a negotiation", command(kWill, kEcho) + "Hi", true, "Hi"},
  };
  for (const Case& c : cases) {
    TelnetStream stream(TelnetStream::Start::rawUnlessNegotiated);
    std::string shown;
    std::string answers;
    // Cutting after one byte leaves a leading IAC undecided: WILL next makes the stream telnet,
    // while 'x' releases both bytes as data.
    stream.fromFarEnd(c.first.substr(0, 1), shown, answers);
    EXPECT_EQ(shown, c.first[0] == kIac ? "" : c.first.substr(0, 1)) << c.why << ": a first IAC waits";
    stream.fromFarEnd(c.first.substr(1), shown, answers);
    EXPECT_EQ(stream.telnet(), c.telnet) << c.why;
    EXPECT_EQ(shown, c.shown) << c.why;
    std::string wire;
    // A lone IAC reveals the mode: two bytes on the wire for telnet, one for raw.
    stream.fromTerminal(std::string{kIac}, wire);
    EXPECT_EQ(wire, c.telnet ? escaped(std::string{kIac}) : std::string{kIac}) << c.why;
  }
  TelnetStream plain(TelnetStream::Start::rawUnlessNegotiated);
  std::string shown;
  std::string answers;
  plain.fromFarEnd("x", shown, answers);
  plain.fromFarEnd(command(kDo, kTtype), shown, answers);
  EXPECT_EQ(shown, "x" + command(kDo, kTtype)) << "decided by the first byte";
  EXPECT_EQ(answers, "");
  (void)kDont;
}

}  // namespace
}  // namespace suite::modem
