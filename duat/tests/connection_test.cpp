/*
 * Runs whole connections against a scripted terminal and modem and checks the screen, the bytes
 * sent and the capture file. A test first stores settings, then queues keys, waits, modem bytes
 * and checks in the order they are to happen, and runDuat plays that queue. What is queued with
 * check looks at the state in the middle of the run, and the expectations after runDuat at what
 * remains. The scripts end with Esc on the dial screen, because its key loop would otherwise go on
 * waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "duat/model/capture_file.h"
#include "duat/model/service_numbers.h"
#include "duat/tests/duat_fixture.h"
#include "testing/doubles/tiny_filesystem.h"

namespace duat {
namespace {

using suite::Key;
using suite::testing::ScriptedModem;
using Write = ScriptedModem::Write;
namespace keys = suite::keys;

constexpr Key kAltH = Key::extended(suite::scan::kAltH);
constexpr Key kAltC = Key::extended(suite::scan::kAltC);
// Capture files are compared byte by byte, so the expected content of a new capture begins with
// this header.
const std::string kHeader = captureHeader({1989, 12, 25, 10, 30, 0});
// What the terminal takes from the line at one read.
constexpr std::size_t kChunkBytes = 4096;

class ConnectionTest : public DuatTest {
 protected:
  // The modem sends bytes and the line wakes the wait.
  void modemSends(std::string bytes) {
    // The bytes are captured by value because the step runs later, when this call's argument is
    // gone.
    tp.terminal.then([this, bytes] { modem.send(bytes); });
    lineReadable(bytes.size());
  }
  // The line wakes the wait with bytes of it waiting; no key is typed while
  // the terminal takes them (it looks for one after each read, and a read
  // may take less than a chunk).
  void lineReadable(std::size_t bytes) {
    // Two idle polls for each full chunk and two more: 14 bytes give 2, and 12288 bytes give 2 * 3
    // + 2 = 8.
    tp.terminal.readable(ScriptedModem::kLine).idlePolls(static_cast<int>(2 * (bytes / kChunkBytes) + 2));
  }
  // Alt-H with its two pauses, then N at the print question.
  void hangUpAndDecline() { tp.terminal.key(kAltH).wait(4000).type("n"); }

  std::string trimmedRow(int row) const {
    std::string text = tp.row(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::vector<std::string> writtenBytes() const {
    std::vector<std::string> bytes;
    for (const Write& write : modem.writes()) bytes.push_back(write.bytes);
    return bytes;
  }
};

TEST_F(ConnectionTest, ADialTheKeysAndTheHangUpGoToTheModemAndEverythingReceivedIsCaptured) {
  writeSettings(StoredSettings{});
  // The line gets settings of its own before the run, so that the last expectation can tell
  // whether they were put back when the port closed.
  modem.line().useTerminalSettings();
  const std::string lineBefore = modem.line().settings();
  std::int64_t altHAt = 0;
  tp.terminal.key(keys::kEnter);
  check([&] {
    EXPECT_EQ(trimmedRow(1), "Dialing Lockheed DataPlan . . .");
    EXPECT_EQ(modem.lastLine(), (suite::SerialLine{1, 1200, 'E', 7, 1}));
    EXPECT_EQ(modem.line().speed(), 1200);
    EXPECT_TRUE(modem.line().raw());
    EXPECT_EQ(tp.readFile("duat.tmp"), kHeader);
  });
  modemSends("CONNECT 1200\r\n");
  // Backspace, Ctrl-C, Esc and Enter must reach the modem as they are, one write for each key;
  // here Esc does not leave the terminal.
  tp.terminal.type("ab\b\x03\x1b\r");
  // The backspace takes B off the screen, so the row reads AC, while the capture keeps all the
  // bytes.
  modemSends("AB\bC\r\n");
  // A NUL that arrives alone is expected neither on the screen nor in the capture, but the one
  // inside the next bytes stays in both.
  modemSends(std::string(1, '\0'));
  modemSends(std::string("x\0y", 3));
  tp.terminal.keys({suite::Key::extended(suite::scan::kF1), keys::kUp});
  check([&] {
    EXPECT_EQ(trimmedRow(2), "CONNECT 1200");
    EXPECT_EQ(trimmedRow(3), "AC");
    EXPECT_EQ(trimmedRow(4), std::string("x\0y", 3));
    EXPECT_EQ(tp.platform.console.cursorRow(), 4);
    EXPECT_EQ(tp.platform.console.cursorColumn(), 4);
    EXPECT_TRUE(tp.platform.console.cursorVisible());
    EXPECT_EQ(tp.platform.console.cursorStart(), 6);
    EXPECT_EQ(tp.platform.console.cursorStop(), 7);
    EXPECT_EQ(tp.text(25, 8, 64), "Alt-H (Hang up/return to dial screen)       Alt-C (Clear screen)");
    // No wait is scripted between here and Alt-H, so this time is the starting point of the two
    // pauses.
    altHAt = tp.terminal.steadyMs();
  });
  // The waits of 1000, 1500 and 1500 ms add up to the two pauses of 2000 ms. What the modem sends
  // during them is still captured, but the z typed in the first pause must not be sent.
  tp.terminal.key(kAltH).wait(1000);
  check([&] { EXPECT_EQ(tp.text(25, 20, 40), "Disconnecting . . .                     "); });
  modemSends("NO CARRIER\r\n");
  tp.terminal.key(Key::character('z')).wait(1500);
  modemSends("OK\r\n");
  tp.terminal.wait(1500).then([&] {
    EXPECT_EQ(tp.text(10, 20, 41), "Do you wish to print a DUAT report (Y/N)?");
    EXPECT_FALSE(tp.platform.console.cursorVisible());
  });
  tp.terminal.type("n").key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);

  const std::string dial = "ATDT" + std::string(kFirstServiceTelephone) + "\r\r";
  EXPECT_EQ(writtenBytes(),
            (std::vector<std::string>{dial, "a", "b", "\b", "\x03", "\x1b", "\r", "+++", "ATH0\r"}));
  // Write 7 is the +++ and write 8 the hang-up command, each sent after a full pause of 2000 ms.
  EXPECT_EQ(modem.writes()[7].atMs, altHAt + 2000);
  EXPECT_EQ(modem.writes()[8].atMs, altHAt + 4000);
  EXPECT_EQ(modem.received(), dial + "ab\b\x03\x1b\r+++ATH0\r");
  EXPECT_EQ(tp.terminal.tones(), (std::vector<std::pair<int, int>>{{5000, 3}, {5000, 3}}));
  EXPECT_EQ(tp.readFile("duat.tmp"),
            kHeader + "CONNECT 1200\r\nAB\bC\r\n" + std::string("x\0y", 3) + "NO CARRIER\r\nOK\r\n");
  EXPECT_FALSE(modem.portOpen());
  EXPECT_EQ(modem.line().settings(), lineBefore);
}

TEST_F(ConnectionTest, TheCaptureHeaderIsAllOfAConnectionThatReceivedNothing) {
  writeSettings(StoredSettings{});
  tp.terminal.key(keys::kEnter);
  hangUpAndDecline();
  tp.terminal.key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader);
  // kHeader comes from captureHeader itself, so its text is spelled out here to check that
  // function too.
  EXPECT_EQ(kHeader, "Aviscribe DUAT Weather Briefing\r\n12-25-1989     10:30:00\r\n" + std::string(79, '-') +
                         "\r\n \r\n");
}

TEST_F(ConnectionTest, DialingTypeAndCodeComeBeforeTheNumber) {
  struct Case {
    const char* type;
    const char* code;
    const char* dial;
  };
  for (const Case& c : {Case{"T", "", "ATDT555-0100\r\r"}, Case{"P", "9W", "ATDP9W555-0100\r\r"}}) {
    StoredSettings stored;
    stored.dialSettings.dialingType = c.type;
    stored.dialSettings.dialingCode = fitted(c.code, kDialingCodeWidth);
    entryOf(stored.dialingDirectory, 1).telephone = fitted("555-0100", kTelephoneWidth);
    writeSettings(stored);
    tp.terminal.key(keys::kEnter);
    hangUpAndDecline();
    tp.terminal.key(keys::kEsc);
    runDuat();
    ASSERT_FALSE(modem.writes().empty());
    EXPECT_EQ(modem.writes().back().bytes, "ATH0\r");
    // The hang-up adds two writes after the dial command, which makes the dial command the third
    // from the end; counting from the end holds even if an earlier case left writes in the list.
    EXPECT_EQ(modem.writes()[modem.writes().size() - 3].bytes, c.dial) << c.type;
  }
}

TEST_F(ConnectionTest, TheWindowWrapsScrollsAndAltCClearsItWhileTheCaptureGoesOn) {
  StoredSettings stored;
  // Entry 10 is a manual one, so only typed keys and the hang-up reach the modem.
  stored.selectedEntry = 10;
  writeSettings(stored);
  tp.terminal.key(keys::kEnter);
  check([&] {
    EXPECT_EQ(modem.lastLine(), (suite::SerialLine{1, 1200, 'N', 8, 1}));
    EXPECT_TRUE(modem.writes().empty()) << "manual mode sends nothing until the user types";
    EXPECT_EQ(trimmedRow(1), "");
  });
  std::string lines;
  for (int line = 1; line <= 30; ++line) lines += "line " + std::to_string(line) + "\r\n";
  const std::string wrapped(85, 'w');
  modemSends(lines + wrapped);
  check([&] {
    EXPECT_EQ(trimmedRow(1), "line 9");
    EXPECT_EQ(trimmedRow(22), "line 30");
    EXPECT_EQ(trimmedRow(23), std::string(80, 'w'));
    EXPECT_EQ(trimmedRow(24), "wwwww");
    EXPECT_EQ(tp.text(25, 8, 5), "Alt-H");
    EXPECT_EQ(tp.attr(24, 1), normal());
  });
  tp.terminal.key(kAltC);
  check([&] {
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(trimmedRow(row), "") << row;
    EXPECT_EQ(tp.platform.console.cursorRow(), 1);
    EXPECT_EQ(tp.platform.console.cursorColumn(), 1);
    EXPECT_EQ(tp.text(25, 8, 5), "Alt-H");
  });
  modemSends("after\r\n");
  check([&] { EXPECT_EQ(trimmedRow(1), "after"); });
  tp.terminal.type("ATDT5550100\r");
  hangUpAndDecline();
  tp.terminal.key(keys::kEsc);
  runDuat();
  // Neither scrolling nor Alt-C may take anything from the capture.
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader + lines + wrapped + "after\r\n");
  EXPECT_EQ(modem.received(), "ATDT5550100\r+++ATH0\r");
}

TEST_F(ConnectionTest, AFloodIsTakenAChunkAtATimeAndShownOnceWhenTheLineRunsDry) {
  StoredSettings stored;
  stored.selectedEntry = 10;
  writeSettings(stored);
  std::string flood;
  for (int line = 1; flood.size() < 12000; ++line) flood += "FLOOD " + std::to_string(line) + "\r\n";
  int rendersBefore = 0;
  tp.terminal.key(keys::kEnter);
  check([&] { rendersBefore = tp.terminal.renders(); });
  modemSends(flood);
  check([&] {
    EXPECT_EQ(tp.terminal.renders() - rendersBefore, 1);
    // The last line end puts the cursor on row 24, so the last numbered line stands on row 23.
    EXPECT_EQ(trimmedRow(23), "FLOOD " + std::to_string(std::count(flood.begin(), flood.end(), '\n')));
  });
  hangUpAndDecline();
  tp.terminal.key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader + flood);
}

// Keys go first: a key typed while a flood comes is sent before the next
// chunk is taken in, whatever is still waiting on the line.
TEST_F(ConnectionTest, AKeyTypedUnderAFloodGoesOutBeforeTheNextChunk) {
  StoredSettings stored;
  stored.selectedEntry = 10;
  writeSettings(stored);
  const std::string flood(3 * kChunkBytes, 'F');
  tp.terminal.key(keys::kEnter);
  // The key is queued right after the line wakes, without the idle polls of modemSends, so it is
  // there while most of the flood still waits.
  tp.terminal.then([this, flood] { modem.send(flood); }).readable(ScriptedModem::kLine).type("k");
  check([&] {
    EXPECT_TRUE(modem.waitForReceived("k"));
    const std::size_t captured = tp.readFile("duat.tmp").size() - kHeader.size();
    EXPECT_GT(captured, 0U);
    EXPECT_LE(captured, kChunkBytes) << "the key waited for more of the flood";
  });
  // The flood has already been sent; this only wakes the terminal for what is left and keeps keys
  // away meanwhile.
  lineReadable(flood.size());
  hangUpAndDecline();
  tp.terminal.key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader + flood);
}

TEST_F(ConnectionTest, YesAtThePrintQuestionPrintsTheCapture) {
  writeSettings(StoredSettings{});
  tp.terminal.key(keys::kEnter);
  modemSends("BRIEFING\r\n");
  // The idle polls cover the Esc checks between printed lines; without them the Esc meant for the
  // dial screen would stop the report.
  tp.terminal.key(kAltH).wait(4000).type("y").idlePolls(100).key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.printers.printer().paper, ".\r\n" + kHeader + "BRIEFING\r\n\f\r\n");
}

TEST_F(ConnectionTest, APortThatCannotBeHadKeepsTheLastCaptureAndTheSelection) {
  struct Case {
    const char* why;
    const char* port;
    bool locked;
  };
  // Both failures must come before the capture file is touched, so the old text put there has to
  // survive.
  for (const Case& c : {Case{"no such device", "2", false}, Case{"locked by another program", "1", true}}) {
    tp.writeFile("duat.tmp", "the last briefing");
    StoredSettings stored;
    stored.dialSettings.serialPort = c.port;
    stored.selectedEntry = 2;
    writeSettings(stored);
    if (c.locked) modem.line().lock();
    tp.terminal.resetBeeps();
    const std::int64_t start = tp.terminal.steadyMs();
    tp.terminal.key(keys::kEnter);
    check([&] {
      EXPECT_EQ(tp.row(8).substr(0, 51), "         Device unavailable - unable to communicate") << c.why;
      EXPECT_EQ(tp.terminal.beeps(), 1) << c.why;
      EXPECT_FALSE(tp.platform.console.cursorVisible()) << c.why;
    });
    // This is one second more than the message lasts, so the next check sees the dial screen.
    tp.terminal.wait(6000);
    check([&] {
      EXPECT_EQ(tp.terminal.steadyMs() - start, 6000);
      EXPECT_EQ(tp.attr(11, 40), highlight()) << c.why << ": entry 2 still selected";
      EXPECT_EQ(tp.text(1, 23, 7), "D U A T") << c.why;
    });
    tp.terminal.key(keys::kEsc);
    runDuat();
    EXPECT_EQ(tp.readFile("duat.tmp"), "the last briefing") << c.why;
    EXPECT_TRUE(modem.writes().empty()) << c.why;
    modem.line().unlock();
  }
}

TEST_F(ConnectionTest, LineParametersTheLineDoesNotHaveAreADeviceFault) {
  struct Case {
    const char* why;
    std::string baudRate;
    std::string serialPort;
    std::string stopBits;
    const char* message;
  };
  const Case cases[] = {
      {"a speed of the file's own", "9999", "1", "1", "Device fault - unable to communicate"},
      {"stop bits of 3", "1200", "1", "3", "Device fault - unable to communicate"},
      {"serial port 5", "1200", "5", "1", "Device unavailable - unable to communicate"},
  };
  for (const Case& c : cases) {
    StoredSettings stored;
    stored.dialSettings.baudRate = c.baudRate;
    stored.dialSettings.serialPort = c.serialPort;
    // Entry 9 is manual, and decideDial returns for it before repairLineParameters, so the stop
    // bits of 3 reach the port unrepaired.
    stored.selectedEntry = 9;
    entryOf(stored.dialingDirectory, 9).stopBits = c.stopBits;
    writeSettings(stored);
    tp.terminal.key(keys::kEnter);
    check([&] { EXPECT_EQ(tp.text(8, 10, std::string(c.message).size()), c.message) << c.why; });
    tp.terminal.wait(5000).key(keys::kEsc);
    runDuat();
    EXPECT_FALSE(tp.exists("duat.tmp")) << c.why;
    EXPECT_FALSE(modem.portOpen()) << c.why;
  }
}

TEST_F(ConnectionTest, AControlCharacterInTheDialingCodeOrNumberIsADeviceFaultAndNothingIsSent) {
  struct Case {
    const char* why;
    std::string code;
    std::string telephone;
  };
  const Case cases[] = {
      {"carriage returns in the number", "", "555\rATS0=1;ATH1\r999"},
      {"a tab in the dialing code", "9\t", "555-0100"},
      {"a NUL at the number's end", "", std::string("555-0100\0", 9)},
  };
  for (const Case& c : cases) {
    tp.writeFile("duat.tmp", "the last briefing");
    StoredSettings stored;
    stored.dialSettings.dialingCode = fitted(c.code, kDialingCodeWidth);
    entryOf(stored.dialingDirectory, 1).telephone = fitted(c.telephone, kTelephoneWidth);
    writeSettings(stored);
    tp.terminal.key(keys::kEnter);
    check([&] { EXPECT_EQ(tp.text(8, 10, 36), "Device fault - unable to communicate") << c.why; });
    tp.terminal.wait(5000).key(keys::kEsc);
    runDuat();
    EXPECT_TRUE(modem.writes().empty()) << c.why;
    EXPECT_FALSE(modem.lastLine().has_value()) << c.why << ": the line was not even opened";
    EXPECT_EQ(tp.readFile("duat.tmp"), "the last briefing") << c.why;
  }
}

TEST_F(ConnectionTest, AFarEndThatClosesIsAnIoErrorAndTheCaptureKeepsWhatCame) {
  StoredSettings stored;
  stored.selectedEntry = 9;
  writeSettings(stored);
  tp.terminal.key(keys::kEnter);
  modemSends("hello\r\n");
  tp.terminal.then([&] { modem.hangUp(); }).readable(ScriptedModem::kLine);
  check([&] {
    EXPECT_EQ(tp.text(8, 10, 40), "Device I/O error - unable to communicate");
    EXPECT_FALSE(modem.portOpen());
  });
  tp.terminal.wait(5000).key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader + "hello\r\n");
  // The failure leaves the terminal by an exception, so the hang-up commands must not be sent.
  EXPECT_TRUE(modem.writes().empty()) << "no modem command on the way out";
}

TEST_F(ConnectionTest, ACaptureFileThatCannotBeCreatedIsAProgramErrorAndTheLineIsClosed) {
  writeSettings(StoredSettings{});
  // A directory under the capture file's name makes its creation fail after the port is open and
  // before anything is dialed.
  std::filesystem::create_directory(tp.dir() / "DUAT.TMP");
  tp.terminal.key(keys::kEnter);
  check([&] {
    // The blank after 70 is compared too, so a longer number would not pass.
    EXPECT_EQ(tp.text(8, 10, 17), "Program error 70 ");
    EXPECT_FALSE(modem.portOpen());
  });
  tp.terminal.wait(5000).key(keys::kEsc);
  runDuat();
  EXPECT_TRUE(modem.writes().empty());
}

// The disk fills in the middle of a briefing: what was captured stays, the
// failure is a program error that closes the line, and the next connection,
// with room again, captures from the start.
TEST_F(ConnectionTest, ADiskThatFillsMidBriefingKeepsTheCaptureSoFarAndClosesTheLine) {
  suite::testing::TinyFilesystem tiny(tp.dir(), 64);
  if (!tiny.mounted()) GTEST_SKIP() << "a tiny file system to fill needs root to be mounted";
  writeSettings(StoredSettings{});
  const std::string briefing(4000, 'W');
  tp.terminal.key(keys::kEnter);
  modemSends("CONNECT 1200\r\n");
  // The disk is filled only after the first line has come in, which gives the checks below a known
  // minimum.
  tp.terminal.then([&] { tiny.fill(); });
  modemSends(briefing);
  check([&] {
    EXPECT_EQ(tp.text(8, 10, 17), "Program error 61 ");
    EXPECT_FALSE(modem.portOpen());
    const std::string captured = tp.readFile("duat.tmp");
    const std::string received = kHeader + "CONNECT 1200\r\n" + briefing;
    // The 14 bytes are CONNECT 1200 and its line end; beyond them the capture may be cut at any
    // point, but it must be an exact beginning of what was received.
    EXPECT_GE(captured.size(), kHeader.size() + 14);
    EXPECT_LT(captured.size(), received.size());
    EXPECT_EQ(captured, received.substr(0, captured.size()));
    // Room is made inside the check, before the second connection creates its capture.
    tiny.makeRoom();
  });
  tp.terminal.wait(5000).key(keys::kEnter);
  modemSends("CONNECT 2400\r\n");
  hangUpAndDecline();
  tp.terminal.key(keys::kEsc);
  runDuat();
  EXPECT_EQ(tp.readFile("duat.tmp"), kHeader + "CONNECT 2400\r\n");
}

}  // namespace
}  // namespace duat
