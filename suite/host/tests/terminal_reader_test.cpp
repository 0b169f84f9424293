/*
 * Checks a reader that drains a terminal into a buffer of its own and offers the bytes through
 * take, with a descriptor to poll. The fixture opens a pseudo-terminal, gives the far end to the
 * reader and writes to the near end as a program would. The tests cover order and completeness
 * under a flood, the end of the terminal, and what stays available after stop.
 */
#include "suite/host/io/terminal_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace suite::host {
namespace {

// A pseudo-terminal whose near end passes every byte as written.
class TerminalReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    far = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(far, 0);
    ASSERT_EQ(::grantpt(far), 0);
    ASSERT_EQ(::unlockpt(far), 0);
    near = ::open(::ptsname(far), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(near, 0);
    // Raw mode is needed for the comparisons: otherwise the terminal would turn each line feed
    // written into a carriage return and a line feed.
    termios mode{};
    ASSERT_EQ(::tcgetattr(near, &mode), 0);
    ::cfmakeraw(&mode);
    ASSERT_EQ(::tcsetattr(near, TCSANOW, &mode), 0);
    reader = TerminalReader::start(far);
    ASSERT_NE(reader, nullptr);
  }
  void TearDown() override {
    // The reader goes first, since it works on the far descriptor closed below.
    reader.reset();
    if (near >= 0) ::close(near);
    if (far >= 0) ::close(far);
  }
  void write(const std::string& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t wrote = ::write(near, bytes.data() + sent, bytes.size() - sent);
      if (wrote < 0 && errno == EINTR) continue;
      ASSERT_GT(wrote, 0);
      // A terminal may accept only part of a write, so the rest is sent from where it stopped.
      sent += static_cast<std::size_t>(wrote);
    }
  }
  bool readable(int timeoutMs) const {
    pollfd wait{reader->readable(), POLLIN, 0};
    return ::poll(&wait, 1, timeoutMs) == 1;
  }
  // An empty string covers both no bytes yet and the end; tests that must tell them apart call the
  // reader's take and look at errno.
  std::string take(std::size_t size) const {
    std::string bytes(size, '\0');
    const ssize_t got = reader->take(bytes.data(), size);
    return got > 0 ? bytes.substr(0, static_cast<std::size_t>(got)) : std::string();
  }

  int far = -1;
  int near = -1;
  std::unique_ptr<TerminalReader> reader;
};

TEST_F(TerminalReaderTest, EveryByteComesInOrderThroughAFullBufferAndTheEndAfterThem) {
  std::string flood;
  // The values run 0, 7, 14 and so on, and repeat only every 251 bytes. A lost 4096-byte block
  // would shift the pattern by 80 places and show in the comparison.
  for (std::size_t i = 0; i < 3 * 1000 * 1000; ++i) flood.push_back(static_cast<char>(i * 7 % 251));
  // Writing needs its own thread, as the terminal holds far less than the flood. Closing the near
  // end produces the end the reader must report; the exchange leaves -1 so that TearDown does not
  // close it again.
  std::thread program([&] {
    write(flood);
    ::close(std::exchange(near, -1));
  });
  // Pieces smaller and larger than the buffer, with pauses in which it fills.
  constexpr std::array<std::size_t, 5> kPieces = {1, 100, 4096, TerminalReader::kBuffered + 1, 3};
  std::string taken;
  ssize_t got = 0;
  int error = 0;
  for (int turn = 0; readable(5000); ++turn) {
    if (turn % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string piece(kPieces[turn % kPieces.size()], '\0');
    got = reader->take(piece.data(), piece.size());
    // Saved at once, because later calls such as append may change errno.
    error = errno;
    if (got > 0) taken.append(piece, 0, static_cast<std::size_t>(got));
    if (got == 0 || (got < 0 && error != EAGAIN)) break;
  }
  program.join();
  EXPECT_EQ(got, -1);
  EXPECT_EQ(error, EIO) << "the terminal's end, once every process let go of it";
  // A plain truth check, so a failure prints two sizes and not millions of bytes.
  EXPECT_TRUE(taken == flood) << taken.size() << " of " << flood.size() << " bytes";
  char byte = 0;
  EXPECT_EQ(reader->take(&byte, 1), -1) << "the end is told again";
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(readable(0));
}

TEST_F(TerminalReaderTest, ItsDescriptorIsReadableExactlyWhileBytesWait) {
  EXPECT_FALSE(readable(50));
  write("abc");
  ASSERT_TRUE(readable(5000));
  EXPECT_EQ(take(2), "ab");
  EXPECT_TRUE(readable(0));
  EXPECT_EQ(take(10), "c");
  EXPECT_FALSE(readable(0));
  char byte = 0;
  EXPECT_EQ(reader->take(&byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
  write("d");
  ASSERT_TRUE(readable(5000));
  // The descriptor was readable, so the d is already in the reader's buffer when it stops; the e
  // written later stays in the terminal.
  reader->stop();
  EXPECT_TRUE(reader->stopped());
  EXPECT_EQ(take(10), "d") << "what was read before the stop is kept";
  write("e");
  EXPECT_EQ(reader->take(&byte, 1), -1) << "nothing is read after the stop";
  EXPECT_EQ(errno, EAGAIN);
}

}  // namespace
}  // namespace suite::host
