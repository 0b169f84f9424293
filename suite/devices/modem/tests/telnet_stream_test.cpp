/*
 * Feeds a TelnetStream the bytes of a far end and of a terminal, and checks three outputs: what is
 * shown, what is answered and what goes on the wire. The stream keeps its state between calls, so
 * the tests split sequences over several reads. The outputs are appended to, not replaced, so
 * expected texts grow from call to call unless a test clears them. A stream starts as telnet or
 * decides from the first bytes it receives.
 */
#include "suite/devices/modem/telnet_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::modem {
namespace {

// Telnet's commands and the options the tests use, as bytes.
constexpr char kIac = '\xff', kWill = '\xfb', kWont = '\xfc', kDo = '\xfd', kDont = '\xfe', kSb = '\xfa',
               kSe = '\xf0';
constexpr char kEcho = 1, kSga = 3, kBinary = 0, kTtype = 24, kNaws = 31, kLinemode = 34, kNewEnviron = 39,
               kCompress2 = 86;

// Built from a list of characters, so option 0 (binary) stays a real byte and does not end the
// string.
std::string command(char verb, char option) { return {kIac, verb, option}; }
std::string bytes(std::initializer_list<char> list) { return std::string(list); }

std::string everyByte() {
  std::string bytes;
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
  stream.fromFarEnd(command(kWill, kEcho) + command(kWill, kSga) + command(kDo, kTtype) +
                        command(kDo, kNaws) + command(kDo, kLinemode) + command(kDo, kNewEnviron) +
                        command(kWill, kBinary) + command(kDo, kBinary) + command(kWill, kCompress2) +
                        "Hello",
                    shown, answers);
  EXPECT_EQ(shown, "Hello");
  // The answers come in the order of the requests. Agreeing to send the window size is followed at
  // once by the size itself: 0, 80, 0, 24 stands for 80 columns and 24 rows, two bytes for each
  // number.
  EXPECT_EQ(answers, command(kDo, kEcho) + command(kDo, kSga) + command(kWill, kTtype) +
                         command(kWill, kNaws) + bytes({kIac, kSb, kNaws, 0, 80, 0, 24, kIac, kSe}) +
                         command(kWont, kLinemode) + command(kWont, kNewEnviron) + command(kDo, kBinary) +
                         command(kWill, kBinary) + command(kDont, kCompress2));
  answers.clear();
  // The terminal type asked for, split over two reads, and every byte value.
  const std::string ask{kIac, kSb, kTtype, 1, kIac, kSe};
  // The first read ends after the option byte, so the parser has to remember the open
  // subnegotiation until the second read brings the rest.
  stream.fromFarEnd(ask.substr(0, 3), shown, answers);
  stream.fromFarEnd(ask.substr(3) + escaped(everyByte()), shown, answers);
  // In the terminal type exchange 1 asks for the name and 0 comes before the name in the answer.
  EXPECT_EQ(answers, bytes({kIac, kSb, kTtype, 0}) + "DUMB" + bytes({kIac, kSe}));
  EXPECT_EQ(shown, "Hello" + everyByte());

  std::string wire;
  stream.fromTerminal(everyByte(), wire);
  EXPECT_EQ(wire, escaped(everyByte())) << "binary: CR goes as it is, IAC doubled";
}

// A far end that goes past the protocol: a subnegotiation longer than the
// parser holds (16384 bytes) ends the connection and shows nothing of it,
// terminated or not; a compressed stream begun though compression was
// refused arrives as it was sent, never inflated. The wire comes in pieces
// as the modem reads it.
TEST(TelnetStream, NoSubnegotiationReachesTheTerminalAndNothingIsInflated) {
  // "HELLO " 500 times, compressed by zlib (no IAC in it).
  const std::string compressed =
      bytes({0x78,   '\x9c', '\xf3', 0x70,   '\xf5', '\xf1', '\xf1', 0x57,   '\xf0', 0x18, 0x25,   0x47,
             '\xc9', 0x51,   0x72,   '\x94', 0x1c,   0x25,   0x47,   '\xc9', 0x51,   0x72, '\x94', 0x1c,
             0x25,   0x47,   '\xc9', 0x51,   0x72,   0x10,   '\x93', 0x00,   '\xb5', 0x12, 0x15,   0x3e});
  const auto subnegotiation = [](char option, std::size_t length) {
    return bytes({kIac, kSb, option}) + std::string(length, 'x') + bytes({kIac, kSe});
  };
  struct Case {
    const char* why;
    std::string wire;
    std::size_t piece;
    std::string shown;
    bool broken;
  };
  // The limit counts the bytes after the option: 16384 still pass and the "B" behind them is
  // shown, while 16385 break the stream and the "B" is lost. The compressed bytes must come out
  // the same whether read 4096 at a time or singly.
  const Case cases[] = {
      {"a subnegotiation at the parser's limit", "A" + subnegotiation('\xc8', 16384) + "B", 4096, "AB",
       false},
      {"one byte past it", "A" + subnegotiation('\xc8', 16385) + "B", 4096, "A", true},
      {"a megabyte's terminal type", "A" + subnegotiation(kTtype, 1000000) + "B", 4096, "A", true},
      {"a megabyte never ended", "A" + bytes({kIac, kSb, kTtype}) + std::string(1000000, 'x'), 4096, "A",
       true},
      {"compression begun", "A" + subnegotiation(kCompress2, 0) + compressed + "AFTER", 4096,
       "A" + compressed + "AFTER", false},
      {"compression begun, a byte a read", "A" + subnegotiation(kCompress2, 0) + compressed + "AFTER", 1,
       "A" + compressed + "AFTER", false},
  };
  for (const Case& c : cases) {
    TelnetStream stream(TelnetStream::Start::telnet);
    std::string shown;
    std::string answers;
    for (std::size_t start = 0; start < c.wire.size(); start += c.piece)
      stream.fromFarEnd(c.wire.substr(start, c.piece), shown, answers);
    // Sizes are compared first and the texts with EXPECT_TRUE, which does not print them; a
    // failing EXPECT_EQ would print both long strings.
    EXPECT_EQ(shown.size(), c.shown.size()) << c.why;
    EXPECT_TRUE(shown == c.shown) << c.why;
    EXPECT_EQ(stream.broken(), c.broken) << c.why;
  }
}

TEST(TelnetStream, WithoutBinaryACarriageReturnTravelsAsCrNul) {
  TelnetStream stream(TelnetStream::Start::telnet);
  std::string shown;
  std::string answers;
  stream.fromFarEnd("LINE\r", shown, answers);
  // The NUL that starts this read belongs to the CR that ended the last one and is dropped. The
  // final NUL follows a line feed, so it is data and is kept: 5 + 4 + 2 + 1 = 12 bytes.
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
  // A first byte other than IAC settles on raw, so a later negotiation is shown as data. After a
  // first IAC the second byte decides: 'x' makes both bytes data, a WILL makes the stream telnet.
  const Case cases[] = {
      {"plain text", "Hi" + command(kDo, kTtype), false, "Hi" + command(kDo, kTtype)},
      {"an IAC that is data", std::string{kIac, 'x'}, false, std::string{kIac, 'x'}},
      {"a negotiation", command(kWill, kEcho) + "Hi", true, "Hi"},
  };
  for (const Case& c : cases) {
    TelnetStream stream(TelnetStream::Start::rawUnlessNegotiated);
    std::string shown;
    std::string answers;
    stream.fromFarEnd(c.first.substr(0, 1), shown, answers);
    // A lone IAC can be shown only once the next byte has told what it is, so nothing appears yet.
    EXPECT_EQ(shown, c.first[0] == kIac ? "" : c.first.substr(0, 1)) << c.why << ": a first IAC waits";
    stream.fromFarEnd(c.first.substr(1), shown, answers);
    EXPECT_EQ(stream.telnet(), c.telnet) << c.why;
    EXPECT_EQ(shown, c.shown) << c.why;
    std::string wire;
    stream.fromTerminal(std::string{kIac}, wire);
    // Typing byte 255 shows the decision from the other side: telnet doubles it, raw sends it
    // once.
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
