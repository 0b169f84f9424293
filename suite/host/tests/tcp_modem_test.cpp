/*
 * Tests the modem that takes AT commands through the serial port interface and carries its calls
 * over TCP. The tests write commands as a dialling program would, compare echoes and answers byte
 * for byte, and play the far end with a listener on the loopback address. Answers are awaited on
 * the port's descriptor, so the tests also hold it to being readable when there is something to
 * read and quiet otherwise. The last test reaches the modem through the host's device list and
 * checks the note on a device that may not be opened.
 */
#include "suite/host/io/tcp_modem.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "suite/host/io/host_serial_ports.h"
#include "suite/host/io/loopback_socket.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

// The speed comes back in the modem's answer to a connection, CONNECT 1200.
constexpr SerialLine kLine{1, 1200, 'N', 8, 1};

// The count includes the descriptor that the directory listing itself holds open. That adds the
// same one to each call, so two counts can be compared.
int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// poll reports a hang-up or an error even when not asked for, so true can also mean that the far
// end has gone. A timeout gives false.
bool readable(int descriptor, int timeoutMs) {
  pollfd wait{descriptor, POLLIN, 0};
  return ::poll(&wait, 1, timeoutMs) == 1;
}

// What the port gives until it holds text, waiting on its descriptor alone.
std::string readUntil(SerialPort& port, std::string_view text, std::chrono::milliseconds limit) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    // Waiting in steps of 100 ms lets the loop look at its deadline again on a silent port. At the
    // deadline the caller gets what has come so far, and its comparison fails with that text
    // shown.
    if (readable(port.descriptor(), 100) && port.read(bytes, 4096) != 0) ADD_FAILURE() << "a read failed";
  }
  return bytes;
}

class TcpModemTest : public ::testing::Test {
 protected:
  // The dialling test writes avphone.dat before it calls this; the other one opens the modem with
  // no such file in place.
  SerialPorts::Opened open() { return openTcpModem(kLine, dir.path() / "avphone.dat", 500); }
  suite::testing::TempDirectory dir;
  LoopbackListener service;
};

TEST_F(TcpModemTest, ADialConnectsCarriesEveryByteAndTheHangUpClosesTheSocket) {
  std::ofstream(dir.path() / "avphone.dat") << "555-0100 127.0.0.1:" << service.port() << "\n";
  // Counted when the listener already exists and the modem does not. The final count is taken
  // after both the peer and the port are closed, so one more than before means a descriptor was
  // left open.
  const int descriptorsBefore = openDescriptors();
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr) << opened.failure;
  SerialPort& port = *opened.port;
  EXPECT_FALSE(readable(port.descriptor(), 50)) << "nothing to say before a command";

  // The phone file lists 555-0100; the "9," in front must not keep that entry from being found.
  ASSERT_EQ(port.write("ATDT9,555-0100\r\r"), 0);
  EXPECT_NE(readUntil(port, "CONNECT 1200\r\n", std::chrono::seconds(5))
                .find("ATDT9,555-0100\r\r\nCONNECT 1200\r\n"),
            std::string::npos);
  std::optional<LoopbackConnection> peer = service.accept(5000);
  ASSERT_TRUE(peer.has_value());
  EXPECT_FALSE(readable(port.descriptor(), 200)) << "an idle connection wakes nobody";

  // Byte 255, which begins a command in the telnet protocol, is among them, so telnet handling in
  // either direction would change the data.
  std::string every;
  for (int value = 0; value < 256; ++value) every += static_cast<char>(value);
  ASSERT_TRUE(peer->send(every));
  EXPECT_EQ(readUntil(port, every, std::chrono::seconds(5)), every) << "a port other than 23 is raw";
  ASSERT_EQ(port.write(every), 0);
  std::string got;
  // The condition does the work, as receive adds to got. The loop ends when every byte is there,
  // when receive fails, or when a first wait brings nothing.
  while (got.size() < every.size() && peer->receive(got, 5000) && !got.empty()) {
  }
  EXPECT_EQ(got, every);

  // A Hayes modem takes +++ as its escape only after about a second without data. Without this
  // pause the three characters would count as data for the far end.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(port.write("+++"), 0);
  EXPECT_EQ(readUntil(port, "OK\r\n", std::chrono::seconds(3)), "\r\nOK\r\n");
  ASSERT_EQ(port.write("ATH0\r"), 0);
  EXPECT_EQ(readUntil(port, "OK\r\n", std::chrono::seconds(3)), "ATH0\r\r\nOK\r\n");
  std::string after;
  EXPECT_FALSE(peer->receive(after, 5000)) << "the far end saw the hang-up";
  EXPECT_EQ(after, "") << "and no escape";
  peer->close();
  port.close();
  EXPECT_EQ(openDescriptors(), descriptorsBefore) << "every descriptor closed";
}

TEST_F(TcpModemTest, ARefusedPortAnUnknownNameAndAFarEndThatClosesAnswerInWords) {
  SerialPorts::Opened opened = open();
  ASSERT_NE(opened.port, nullptr);
  SerialPort& port = *opened.port;
  const int closedPort = refusingLoopbackPort();
  // This command is still echoed, but those after it are not, so the answers below can be compared
  // without the command in front.
  ASSERT_EQ(port.write("ATE0\r"), 0);
  EXPECT_EQ(readUntil(port, "OK\r\n", std::chrono::seconds(2)), "ATE0\r\r\nOK\r\n");
  ASSERT_EQ(port.write("ATDT127.0.0.1:" + std::to_string(closedPort) + "\r"), 0);
  EXPECT_EQ(readUntil(port, "BUSY\r\n", std::chrono::seconds(5)), "\r\nBUSY\r\n");
  // Names ending in .INVALID are reserved and do not resolve. A name that is not found answers NO
  // CARRIER, while the refused connection above answers BUSY.
  ASSERT_EQ(port.write("ATDTNO-SUCH-HOST.INVALID\r"), 0);
  EXPECT_EQ(readUntil(port, "NO CARRIER\r\n", std::chrono::seconds(5)), "\r\nNO CARRIER\r\n");

  ASSERT_EQ(port.write("ATDT127.0.0.1:" + std::to_string(service.port()) + "\r"), 0);
  EXPECT_EQ(readUntil(port, "CONNECT 1200\r\n", std::chrono::seconds(5)), "\r\nCONNECT 1200\r\n");
  std::optional<LoopbackConnection> peer = service.accept(5000);
  ASSERT_TRUE(peer.has_value());
  // The far end closes right after sending, so the text and the end may reach the modem together.
  // The text has to come out first and NO CARRIER after it.
  ASSERT_TRUE(peer->send("last words"));
  peer->close();
  EXPECT_EQ(readUntil(port, "NO CARRIER\r\n", std::chrono::seconds(5)), "last words\r\nNO CARRIER\r\n");
  EXPECT_FALSE(readable(port.descriptor(), 100)) << "quiet after the far end went";
}

TEST(HostSerialPorts, ModemTcpIsTheBuiltInModemAndADeviceTheUserMayNotOpenIsNoted) {
  suite::testing::TempDirectory dir;
  const std::filesystem::path locked = dir.path() / "ttyLOCKED";
  std::ofstream(locked) << "";
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  HostSerialPorts ports(SerialDevices{std::string(kTcpModemDevice), locked.string(), "", ""});
  SerialPorts::Opened modem = ports.open(kLine);
  ASSERT_NE(modem.port, nullptr) << modem.failure;
  ASSERT_EQ(modem.port->write("AT\r"), 0);
  EXPECT_EQ(readUntil(*modem.port, "OK\r\n", std::chrono::seconds(2)), "AT\r\r\nOK\r\n");
  // The lambda opens port 2 itself and then wants exactly one note, so the modem opened before
  // must have left none. The note has to name the device and dialout, the group that owns serial
  // devices on many Linux systems.
  const auto noted = [&] {
    return ports.open({2, 1200, 'N', 8, 1}).failure == failure::kDeviceUnavailable &&
           ports.notes().size() == 1 &&
           ports.notes()[0].starts_with(locked.string() + ": this user may not open it") &&
           ports.notes()[0].find("dialout") != std::string::npos;
  };
  // Root's attempt runs in a child process because a user id given up with setuid cannot be taken
  // back; the test process itself stays root.
  if (::geteuid() != 0) {
    EXPECT_TRUE(noted()) << (ports.notes().empty() ? "no note" : ports.notes()[0]);
  } else {
    // Root may open any device: a user without the right tries it.
    EXPECT_EXIT(std::exit(::setuid(65534) == 0 && noted() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace suite::host
