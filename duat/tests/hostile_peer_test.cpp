#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "duat/model/settings_file.h"
#include "duat/tests/duat_terminal.h"
#include "suite/host/io/loopback_socket.h"
#include "suite/host/io/processes.h"
#include "testing/e2e/end_to_end.h"

namespace duat {
namespace {

using suite::testing::DuatTerminal;
using suite::testing::waitUntil;

const std::string kDuat = SUITE_BIN_DIR "/avduat";
constexpr std::size_t kFloodBytes = 10 * 1000 * 1000;
// The terminal reads the line in pieces of a few kilobytes, draws a screen
// of 80 x 25 cells and writes the capture as it comes; nothing in it grows
// with what was received. A program that kept the flood, or a screen's
// worth of it per pass, would hold megabytes more; 4 MiB leaves room for
// the allocator and the terminal library's buffers.
constexpr std::size_t kGrowthBound = 4 * 1024 * 1024;

// Every byte value, then what a terminal would obey: erase, a title, a
// cursor report, a device control string, the alternate screen left, the same
// as 8-bit controls, a reset, and NULs inside a longer chunk.
std::string hostileBytes() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  const std::string_view sequences[] = {"\x1b[2J",
                                        "\x1b]0;title\x07",
                                        "\x1b[6n",
                                        "\x1bP1$qm\x1b\\",
                                        "\x1b[?1049l",
                                        "\x9b"
                                        "2J",
                                        "\x9d"
                                        "0;title\x9c",
                                        "\x90q\x9c",
                                        "\x1b"
                                        "c",
                                        std::string_view("A\0B\0\0C", 6)};
  for (const std::string_view sequence : sequences) bytes += std::string(sequence) + "\r\n";
  return bytes;
}

// The sequences on the screen's line that only a peer could have put there:
// strings for the terminal itself (OSC, DCS, APC, PM, SOS), reports asked
// of it, 8-bit controls (as bytes or as UTF-8), and bytes that are not UTF-8.
std::vector<std::string> foreignSequences(std::string_view drawn) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < drawn.size(); ++at) {
    const auto byte = static_cast<unsigned char>(drawn[at]);
    const auto next = at + 1 < drawn.size() ? static_cast<unsigned char>(drawn[at + 1]) : 0;
    if (byte == 0x1b && std::string_view("]PX^_").find(static_cast<char>(next)) != std::string_view::npos)
      found.push_back("ESC " + std::string(1, static_cast<char>(next)) + " at " + std::to_string(at));
    if (byte == 0x1b && next == '[') {
      const std::size_t final =
          drawn.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", at + 2);
      if (final != std::string_view::npos && (drawn[final] == 'n' || drawn[final] == 'c'))
        found.push_back("a report asked at " + std::to_string(at));
    }
    if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) found.push_back("C1 as UTF-8 at " + std::to_string(at));
    if (byte >= 0x80) {
      const int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 0;
      bool valid = length > 0 && at + static_cast<std::size_t>(length) <= drawn.size();
      for (int follow = 1; valid && follow < length; ++follow)
        valid = (static_cast<unsigned char>(drawn[at + static_cast<std::size_t>(follow)]) & 0xc0) == 0x80;
      if (!valid) {
        found.push_back("not UTF-8 at " + std::to_string(at));
      } else {
        at += static_cast<std::size_t>(length - 1);
      }
    }
  }
  return found;
}

// A peer that sends every byte value, the sequences a terminal obeys and
// then ten megabytes: the real terminal gets only what the program drew
// (each received byte as its glyph), the capture keeps every byte, memory
// stays bounded, and a key typed in the middle of the flood reaches the
// modem while the flood still comes.
TEST(HostilePeer, EveryByteIsShownAsAGlyphAndCapturedWhileMemoryStaysBoundedAndKeysGoOut) {
  suite::testing::requireEndToEnd({kDuat});
  StoredSettings settings;
  settings.selectedEntry = kEntries;
  DuatTerminal duat(kDuat, settingsFileBytes(settings));
  const int pid = duat.program().pid();
  const std::size_t idle = suite::host::peakMemoryBytes(pid);
  ASSERT_GT(idle, 0U);
  duat.screen().keepBytes(true);
  const std::string hostile = hostileBytes();
  duat.line().send(hostile);
  EXPECT_TRUE(waitUntil([&] { return duat.screen().topRowsAre(suite::testing::windowAfter(hostile)); },
                        std::chrono::seconds(10)))
      << duat.screen().shown();
  EXPECT_TRUE(waitUntil([&] { return duat.captured() == hostile; }, std::chrono::seconds(10)));

  const std::string flood = suite::testing::pseudoRandomBytes(kFloodBytes);
  bool keyWentMidFlood = false;
  {
    suite::testing::LineFlood sender(duat.line(), flood);
    ASSERT_TRUE(waitUntil([&] { return sender.sentBytes() >= flood.size() / 4 || sender.done(); },
                          std::chrono::seconds(60)));
    duat.screen().type("x");
    std::string toModem;
    const bool arrived =
        waitUntil([&] { return (toModem += duat.line().take()).find('x') != std::string::npos; },
                  std::chrono::seconds(10));
    keyWentMidFlood = arrived && !sender.done();
    EXPECT_EQ(toModem, "x");
    ASSERT_TRUE(waitUntil([&] { return sender.done(); }, std::chrono::seconds(120))) << sender.failure();
    EXPECT_EQ(sender.failure(), "");
  }
  EXPECT_TRUE(keyWentMidFlood) << "the typed key waited for the flood to end";
  const std::string peer = hostile + flood;
  ASSERT_TRUE(waitUntil([&] { return duat.captured().size() >= peer.size(); }, std::chrono::seconds(60)))
      << duat.captured().size() << " of " << peer.size() << " bytes captured";
  EXPECT_TRUE(duat.captured() == peer) << "the capture differs from what came";
  EXPECT_LT(suite::host::peakMemoryBytes(pid) - idle, kGrowthBound)
      << "idle " << idle << " bytes, peak " << suite::host::peakMemoryBytes(pid);

  EXPECT_TRUE(waitUntil([&] { return duat.screen().topRowsAre(suite::testing::windowAfter(peer)); },
                        std::chrono::seconds(10)))
      << duat.screen().shown();
  EXPECT_TRUE(duat.screen().rowHolds(25, U"Alt-H (Hang up/return to dial screen)")) << duat.screen().shown();
  EXPECT_EQ(duat.screen().notUnderstood(), "");
  const std::string drawn = duat.screen().keptBytes();
  const std::vector<std::string> foreign = foreignSequences(drawn);
  EXPECT_TRUE(foreign.empty()) << foreign.size() << " foreign sequences, the first " << foreign.front();
  for (const std::string_view raw : {"\x1b]0;title", "\x1b[6n", "\x1bP1$qm",
                                     "\x1b"
                                     "c",
                                     "\x1b[?1049l"})
    EXPECT_EQ(drawn.find(raw), std::string::npos)
        << "the peer's " << raw.substr(1) << " reached the terminal";
}

// Telnet's commands as bytes.
constexpr char kIac = '\xff', kWill = '\xfb', kDo = '\xfd', kSb = '\xfa', kSe = '\xf0';
constexpr char kEcho = 1, kTtype = 24, kCompress2 = 86;
// What the modem adds to a capture when the program hangs up online (the
// escape answered, the hang-up echoed and answered) and in command mode
// (where the escape characters are echoed).
constexpr std::string_view kOnlineHangUp = "\r\nOK\r\nATH0\r\r\nOK\r\n";
constexpr std::string_view kCommandHangUp = "+++ATH0\r\r\nOK\r\n";
constexpr std::u32string_view kHangUpQuestion = U"Do you wish to print a DUAT report (Y/N)?";

std::string bytes(std::initializer_list<char> list) { return std::string(list); }

// A caller's far end that sends what it was given, then what it repeats over
// and over until the caller hangs up, and reads nothing; on a thread of its
// own from construction until destruction.
class HostileService {
 public:
  HostileService(suite::host::LoopbackConnection caller, std::string once, std::string repeated)
      : caller_(std::move(caller)), thread_([this, once = std::move(once), repeated = std::move(repeated)] {
          if (!caller_.send(once)) return;
          while (!repeated.empty() && !stopped_ && caller_.send(repeated)) {
          }
        }) {}
  ~HostileService() {
    stopped_ = true;
    caller_.shutdown();
    thread_.join();
  }
  HostileService(const HostileService&) = delete;
  HostileService& operator=(const HostileService&) = delete;

 private:
  suite::host::LoopbackConnection caller_;
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

// Telnet services that break the protocol, dialed by hand through the
// built-in modem with S7=2: nothing of the protocol reaches the capture (a
// subnegotiation past the parser's 16 KiB ends the call with NO CARRIER,
// whether or not it ends; compression begun though refused is not
// inflated), a service that sends without end and reads nothing is hung up
// on after S7 seconds, memory stays bounded, and Alt-H always comes to the
// hang-up question.
TEST(HostilePeer, ATelnetServiceThatBreaksTheProtocolGetsNothingShownAndIsHungUpOn) {
  suite::testing::requireEndToEnd({kDuat});
  // "HELLO " 500 times, compressed by zlib (no IAC in it).
  const std::string compressed =
      bytes({0x78,   '\x9c', '\xf3', 0x70,   '\xf5', '\xf1', '\xf1', 0x57,   '\xf0', 0x18, 0x25,   0x47,
             '\xc9', 0x51,   0x72,   '\x94', 0x1c,   0x25,   0x47,   '\xc9', 0x51,   0x72, '\x94', 0x1c,
             0x25,   0x47,   '\xc9', 0x51,   0x72,   0x10,   '\x93', 0x00,   '\xb5', 0x12, 0x15,   0x3e});
  std::string negotiations;
  for (int option = 40; option < 250; ++option) negotiations += bytes({kIac, kDo, static_cast<char>(option)});
  const std::string opening = bytes({kIac, kWill, kEcho}) + "BEFORE";
  const std::string megabyte(1000000, 'x');
  struct Case {
    const char* why;
    std::string once;
    std::string repeated;
    std::string shown;  // after the CONNECT
    bool online;        // still online when hung up
  };
  const Case cases[] = {
      {"a megabyte's subnegotiation",
       opening + bytes({kIac, kSb, kTtype}) + megabyte + bytes({kIac, kSe}) + "AFTER", "",
       "BEFORE\r\nNO CARRIER\r\n", false},
      {"a subnegotiation that never ends", opening + bytes({kIac, kSb, kTtype}), megabyte,
       "BEFORE\r\nNO CARRIER\r\n", false},
      {"compression never agreed",
       bytes({kIac, kWill, kCompress2}) + "BEFORE" + bytes({kIac, kSb, kCompress2, kIac, kSe}) + compressed +
           "AFTER",
       "", "BEFORE" + compressed + "AFTER", true},
      {"negotiations without end, nothing read", opening, negotiations, "BEFORE\r\nNO CARRIER\r\n", false},
  };
  for (const Case& c : cases) {
    suite::host::LoopbackListener listener;
    StoredSettings settings;
    settings.selectedEntry = kEntries;
    DuatTerminal duat(kDuat, settingsFileBytes(settings), {"AV_COM1=modem:tcp"});
    const std::string dial = "ATDT127.0.0.1:" + std::to_string(listener.port()) + "\r";
    const std::string connected = "ATS7=2\r\r\nOK\r\n" + dial + "\r\nCONNECT 1200\r\n";
    duat.screen().type("ATS7=2\r" + dial);
    std::optional<suite::host::LoopbackConnection> caller = listener.accept(10000);
    ASSERT_TRUE(caller) << c.why;
    ASSERT_TRUE(waitUntil([&] { return duat.captured() == connected; }, std::chrono::seconds(10)))
        << c.why << ": " << duat.captured();
    const int pid = duat.program().pid();
    const std::size_t idle = suite::host::peakMemoryBytes(pid);
    {
      const HostileService service(std::move(*caller), c.once, c.repeated);
      EXPECT_TRUE(waitUntil([&] { return duat.captured().size() >= connected.size() + c.shown.size(); },
                            std::chrono::seconds(20)))
          << c.why << ": " << duat.captured().size() - connected.size() << " bytes after the CONNECT";
      EXPECT_TRUE(duat.captured() == connected + c.shown) << c.why << ": " << duat.captured().substr(0, 300);
      EXPECT_LT(suite::host::peakMemoryBytes(pid) - idle, kGrowthBound) << c.why;
      duat.screen().type("\x1bh");
      EXPECT_TRUE(waitUntil([&] { return duat.screen().rowHolds(10, std::u32string(kHangUpQuestion)); },
                            std::chrono::seconds(15)))
          << c.why << ":\n"
          << duat.screen().shown();
    }
    EXPECT_TRUE(duat.captured() ==
                connected + c.shown + std::string(c.online ? kOnlineHangUp : kCommandHangUp))
        << c.why << ": " << duat.captured().substr(0, 300);
  }
}

}  // namespace
}  // namespace duat
