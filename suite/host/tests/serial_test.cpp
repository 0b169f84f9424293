/*
 * Tests the serial ports on a pseudo-terminal pair: the port opens the device end, and the test
 * plays the far end through the pair object. The checks cover raw mode, bytes in both directions,
 * refused opens, timeouts, a hang-up and the return of the line's earlier settings. Port numbers
 * count from 1 through a list of four devices; in the fixture port 1 is the pair, port 2 a path
 * that does not exist, and ports 3 and 4 are empty.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "suite/host/io/posix_serial.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

using namespace failure;

constexpr SerialLine kLine{1, 2400, 'N', 8, 1};

// Every byte value once, as a line must carry them.
std::string everyByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// Reads from the port until count bytes have come (the pair delivers at once).
std::string readAll(SerialPort& port, std::size_t count) {
  std::string bytes;
  // Each read adds to what is there and gives 0 even when nothing has come, so the loop has to ask
  // again. After a failure or 1000 attempts the caller gets what arrived so far, and its
  // comparison shows what is missing.
  for (int attempt = 0; attempt < 1000 && bytes.size() < count; ++attempt) {
    if (port.read(bytes, 4096) != 0) break;
  }
  return bytes;
}

class SerialTest : public ::testing::Test {
 protected:
  SerialPorts::Opened open(const SerialLine& line = kLine) { return ports.open(line); }

  // Must stay ahead of ports, whose device list is built from this pair's path.
  PseudoTerminal pair;
  // The 300 is the write limit in milliseconds that the timeout test measures.
  PosixSerialPorts ports{SerialDevices{pair.devicePath(), "/nonexistent/ttyS1", "", ""}, 300};
};

TEST_F(SerialTest, AnOpenPortIsRawAtItsSpeedCarriesEveryByteAndCloseGivesTheLineBack) {
  pair.useTerminalSettings();
  // Noted before the open, because the open itself makes the line raw.
  const std::string before = pair.settings();
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr) << opened.failure;
  EXPECT_TRUE(pair.raw());
  EXPECT_EQ(pair.speed(), 2400);

  // Both ways unchanged: no CR/LF mapping, no stripping, no flow control bytes eaten.
  EXPECT_EQ(opened.port->write(everyByte()), 0);
  ASSERT_TRUE(pair.waitReadable(1000));
  EXPECT_EQ(pair.take(), everyByte());
  pair.send(everyByte());
  EXPECT_EQ(readAll(*opened.port, 256), everyByte());
  // An idle line is no failure: read gives 0 and adds nothing.
  std::string nothing;
  EXPECT_EQ(opened.port->read(nothing, 4096), 0);
  EXPECT_EQ(nothing, "");
  EXPECT_EQ(opened.port->drain(), 0);

  opened.port->close();
  EXPECT_EQ(pair.settings(), before);
  opened.port->close();  // a second close does nothing
  EXPECT_NE(open().port, nullptr) << "the lock went with the close";
}

TEST_F(SerialTest, WhatTheLineHeldBeforeTheOpenIsDiscarded) {
  pair.send("ATH0\r\r\nNO CARRIER\r\n");
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr) << opened.failure;
  std::string bytes;
  EXPECT_EQ(opened.port->read(bytes, 4096), 0);
  EXPECT_EQ(bytes, "") << "the last connection's late answer";
  pair.send("CONNECT 2400\r\n");
  // "CONNECT 2400\r\n" is 14 bytes. It came after the open, so it must get through where the
  // earlier text did not.
  EXPECT_EQ(readAll(*opened.port, 14), "CONNECT 2400\r\n");
}

TEST_F(SerialTest, APortThatCannotBeHadIsUnavailableAndATakenOneIsLeftAlone) {
  suite::testing::TempDirectory dir;
  std::ofstream(dir.path() / "plain") << "not a device";
  // Port 1 is the same pair the fixture's ports use, and port 4 is an ordinary file.
  PosixSerialPorts others{
      SerialDevices{pair.devicePath(), "/nonexistent/ttyS1", "", (dir.path() / "plain").string()}};
  struct Case {
    const char* why;
    SerialLine line;
  };
  // Ports 0 and 5 lie just outside the list of four, one on each side.
  const Case cases[] = {
      {"no such device", {2, 1200, 'N', 8, 1}},
      {"no device set", {3, 1200, 'N', 8, 1}},
      {"not a serial device", {4, 1200, 'N', 8, 1}},
      {"port 0", {0, 1200, 'N', 8, 1}},
      {"port 5", {5, 1200, 'N', 8, 1}},
  };
  for (const Case& c : cases) {
    const SerialPorts::Opened opened = others.open(c.line);
    EXPECT_EQ(opened.port, nullptr) << c.why;
    EXPECT_EQ(opened.failure, kDeviceUnavailable) << c.why;
  }

  pair.useTerminalSettings();
  const std::string before = pair.settings();
  pair.lock();
  EXPECT_EQ(open().failure, kDeviceUnavailable) << "locked by another program";
  EXPECT_EQ(pair.settings(), before);
  // Lives to the end of the test, so the port is still in use when the second open is tried.
  SerialPorts::Opened first;
  pair.unlock();
  first = open();
  ASSERT_NE(first.port, nullptr);
  EXPECT_EQ(open().failure, kDeviceUnavailable) << "the second open of a port in use";
  // Port 1 is still held by first, yet the answer is a fault and not unavailable, so the verdict
  // on the speed comes ahead of the one on the device being in use.
  EXPECT_EQ(others.open({1, 1234, 'N', 8, 1}).failure, kDeviceFault) << "a speed the line does not have";
}

TEST_F(SerialTest, APairKeepsItsOwnFrameAndTheRestIsSet) {
  // Linux pseudo-terminals hold on to eight data bits and no parity. Of the frame asked for here
  // (7 bits, even parity, 2 stop bits) only the stop bits show in the mode below, and the high bit
  // of \x8D still passes.
  SerialPorts::Opened opened = open({1, 1200, 'E', 7, 2});
  ASSERT_NE(opened.port, nullptr) << opened.failure;
  EXPECT_EQ(pair.speed(), 1200);
  EXPECT_TRUE(pair.raw());
  termios mode{};
  ASSERT_EQ(tcgetattr(pair.nearEnd(), &mode), 0);
  EXPECT_NE(mode.c_cflag & CSTOPB, 0U);
  EXPECT_NE(mode.c_cflag & HUPCL, 0U);
  // Every byte still passes both ways.
  pair.send("\x8D\r\n");
  EXPECT_EQ(readAll(*opened.port, 3), "\x8D\r\n");
}

TEST_F(SerialTest, AWriteTheFarEndNeverTakesTimesOutAndAFarEndThatGoesIsAnIoError) {
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr);
  const auto start = std::chrono::steady_clock::now();
  int failure = 0;
  const std::string block(4096, 'x');
  // Nobody reads the far end, so the pair's buffer fills up and a write has to wait. The limit of
  // 1000 blocks, about 4 MB, only ends the loop should no write ever fail.
  for (int written = 0; written < 1000 && failure == 0; ++written) failure = opened.port->write(block);
  EXPECT_EQ(failure, kDeviceTimeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  // The timeout must leave the port usable: what the far end sends next is still read, until the
  // hang-up turns both read and write into I/O errors.
  pair.take();
  pair.send("last words");
  EXPECT_EQ(readAll(*opened.port, 10), "last words");
  pair.hangUp();
  std::string bytes;
  EXPECT_EQ(opened.port->read(bytes, 4096), kDeviceIoError);
  EXPECT_EQ(opened.port->write("ATH0\r"), kDeviceIoError);
}

TEST_F(SerialTest, OneReadTakesAtMostTheChunkAndNothingIsLost) {
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr);
  std::string flood;
  // Running numbers make a lost, doubled or swapped piece visible in the final comparison. The
  // text is 13890 bytes long: 10890 digits and 3000 commas.
  for (int i = 0; i < 3000; ++i) flood += std::to_string(i) + ",";
  std::string got;
  // A piece of 2000 bytes is more than one read may give, so it takes at least two. Each piece is
  // read completely before the next is sent, so unread bytes do not pile up in the pair. The last
  // round starts at 12000 and sends the remaining 1890, which is why the target is capped at the
  // full size.
  for (std::size_t sent = 0; sent < flood.size(); sent += 2000) {
    pair.send(flood.substr(sent, 2000));
    for (int attempt = 0; attempt < 1000 && got.size() < std::min(sent + 2000, flood.size()); ++attempt) {
      std::string chunk;
      ASSERT_EQ(opened.port->read(chunk, 1500), 0);
      EXPECT_LE(chunk.size(), 1500U);
      got += chunk;
    }
  }
  EXPECT_EQ(got, flood);
}

TEST_F(SerialTest, ACrashWithThePortOpenGivesTheLineBack) {
  pair.useTerminalSettings();
  const std::string before = pair.settings();
  // The block runs in a child process. There std::abort skips the destructor of opened, so the
  // settings cannot come back through an ordinary close. Exit code 3 marks a port that did not
  // open or was not raw, which would make the comparison afterwards worthless.
  EXPECT_EXIT(
      {
        SerialPorts::Opened opened = open();
        if (opened.port == nullptr || !pair.raw()) std::exit(3);
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(pair.settings(), before);
}

}  // namespace
}  // namespace suite::host
