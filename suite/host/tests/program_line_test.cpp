/*
 * Dials programs through the modem port: a phone book entry ties a number to an exec: command, and
 * the tests compare the modem's answer, the notes left, and the processes and descriptors that
 * remain. A dialling test first writes the book into the fixture's temporary directory, then opens
 * a port on it, writes an ATDT command and collects the answer with readUntil. The ports a test
 * opens share one list of notes, so messages add up from dial to dial. One test does not dial and
 * reads the book directly, to see which files are refused.
 */
#include "suite/host/io/program_line.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "suite/host/io/phone_book_file.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/tcp_modem.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

namespace fs = std::filesystem;

constexpr SerialLine kLine{1, 2400, 'N', 8, 1};

// The directory iterator holds a descriptor of its own while it counts, so the number is one too
// high each time. Only the difference between two calls means anything.
int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// What the port gives until it holds text, waiting on its descriptor alone.
std::string readUntil(SerialPort& port, std::string_view text) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // When the time runs out the bytes gathered so far are returned, so the caller's comparison
  // shows what was missing. The short poll below lets the deadline be checked even if nothing
  // arrives.
  while (bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{port.descriptor(), POLLIN, 0};
    if (::poll(&wait, 1, 100) == 1 && port.read(bytes, 4096) != 0) ADD_FAILURE() << "a read failed";
  }
  return bytes;
}

class ProgramLineTest : public ::testing::Test {
 protected:
  void writeBook(const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // its permissions are set.
    std::ofstream(book()) << text;
    fs::permissions(book(), perms);
  }
  fs::path book() const { return dir.path() / "avphone.dat"; }
  SerialPorts::Opened open() { return openTcpModem(kLine, book(), 500, &notes); }
  // Open ports hold a pointer to this list, so it must outlive them; the tests keep their ports in
  // local variables, which go first.
  std::vector<std::string> notes;
  suite::testing::TempDirectory dir;
};

TEST_F(ProgramLineTest, APhoneBookOthersMayChangeIsNotUsed) {
  using fs::perms;
  const std::string entry = "555-0100 exec:true\n";
  struct Case {
    perms mode;
    std::string refusal;
  };
  const std::string writable = "avphone.dat is not used: its group or others may write to it (chmod go-w ";
  const Case cases[] = {
      {perms::owner_read | perms::owner_write, ""},
      {perms::owner_read | perms::group_read | perms::others_read, ""},
      {perms::owner_all | perms::group_write, writable},
      {perms::owner_read | perms::others_write, writable},
  };
  for (const Case& c : cases) {
    writeBook(entry, c.mode);
    const PhoneBookFile read = readPhoneBookFile(book());
    // Every text starts with the empty string, so for the accepted modes this check passes by
    // itself and the next one decides.
    EXPECT_TRUE(
        read.refusal.starts_with(c.refusal.empty() ? "" : book().parent_path().string() + "/" + c.refusal))
        << read.refusal;
    EXPECT_EQ(read.refusal.empty(), c.refusal.empty()) << read.refusal;
    // The book is written with 555-0100 but looked up by its digits alone.
    EXPECT_EQ(read.book.find("5550100").has_value(), c.refusal.empty())
        << "a refused book is none of it used";
  }
  // Only root may give a file away, so this part runs for root alone. The book is rewritten with
  // its default mode first, which leaves the owner as the only reason to refuse it.
  if (::geteuid() == 0) {
    writeBook(entry);
    ASSERT_EQ(::chown(book().c_str(), 12345, 12345), 0);
    EXPECT_NE(readPhoneBookFile(book()).refusal.find("it belongs to another user (uid 12345)"),
              std::string::npos);
  }
  fs::remove(book());
  fs::create_directory(book());
  EXPECT_NE(readPhoneBookFile(book()).refusal.find("it is not a regular file"), std::string::npos);
  fs::remove(book());
  const PhoneBookFile none = readPhoneBookFile(book());
  EXPECT_EQ(none.refusal, "") << "no phone book is an empty one";
}

TEST_F(ProgramLineTest, WhatAProgramWroteBeforeItEndedComesBeforeNoCarrier) {
  // LAST has no line end: the \r\n before NO CARRIER in the expected text is the modem's own, as
  // it is in the answer to a failed dial. Exit status 3 makes no note.
  writeBook("555-0100 exec:sh -c 'printf \"FIRST\\nLAST\"; exit 3'\n");
  const int descriptorsBefore = openDescriptors();
  // Output and exit come close together, so an ending that overtakes the last bytes may show only
  // in some runs; hence the repeats.
  for (int run = 0; run < 20; ++run) {
    SerialPorts::Opened opened = open();
    ASSERT_NE(opened.port, nullptr);
    ASSERT_EQ(opened.port->write("ATDT555-0100\r"), 0);
    EXPECT_EQ(readUntil(*opened.port, "NO CARRIER\r\n"),
              "ATDT555-0100\r\r\nCONNECT 2400\r\nFIRST\r\nLAST\r\nNO CARRIER\r\n")
        << "run " << run;
    // The ended program must already have been waited for when NO CARRIER can be read, though the
    // port is still open.
    EXPECT_EQ(zombieChildrenOf(processId()), std::vector<int>{}) << "run " << run;
  }
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
  EXPECT_EQ(notes, std::vector<std::string>{});
}

TEST_F(ProgramLineTest, AHangUpEndsTheWholeGroupEvenWhereSigHupIsIgnored) {
  // The program runs in the current directory, which is not the test's.
  const std::string group = (dir.path() / "group").string();
  // $$ is the shell's process id, which the test then uses as the group's id. In the second entry
  // the shell ignores SIGHUP and its sleeps inherit that, so a hang-up signal alone would end none
  // of the three.
  writeBook("555-0100 exec:sh -c 'echo $$ >" + group + "; sleep 1000 & sleep 1000'\n" +
            "555-0101 exec:sh -c 'trap \"\" HUP; echo $$ >" + group + "; sleep 1000 & sleep 1000'\n");
  const int descriptorsBefore = openDescriptors();
  for (const std::string number : {"555-0100", "555-0101"}) {
    // Without this the wait below would be satisfied at once by the file of the previous number,
    // and an old id would be read.
    fs::remove(group);
    SerialPorts::Opened opened = open();
    ASSERT_NE(opened.port, nullptr);
    ASSERT_EQ(opened.port->write("ATDT" + number + "\r"), 0);
    readUntil(*opened.port, "CONNECT");
    const auto started = std::chrono::steady_clock::now();
    while (!fs::exists(group) && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before echo fills it and starts the sleeps only afterwards, so
    // the file's existence is not enough to go on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int leader = 0;
    std::ifstream(group) >> leader;
    ASSERT_GT(leader, 0);
    ASSERT_EQ(runningProcessesOfGroup(leader).size(), 3U) << number << ": the shell and its two sleeps";
    opened.port->close();
    EXPECT_TRUE(suite::testing::waitUntil([&] { return runningProcessesOfGroup(leader).empty(); },
                                          std::chrono::seconds(2)))
        << number;
    EXPECT_EQ(zombieChildrenOf(processId()), std::vector<int>{}) << number;
  }
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST_F(ProgramLineTest, AProgramThatCannotStartIsNoCarrierWithItsReason) {
  // The second entry names the book itself, which exists but has no execute permission; the third
  // leaves its quote open. Entry 0, 1 or 2 is dialled as 555-0100, 555-0101 or 555-0102.
  writeBook("555-0100 exec:no-such-program-here\n555-0101 exec:" + book().string() +
            "\n555-0102 exec:say 'open\n");
  const std::string noted[] = {"avphone.dat: no-such-program-here: not found on the PATH",
                               "avphone.dat: " + book().string() + ": not a program this user may run",
                               "avphone.dat line 3: an unterminated quote ('): nothing is started"};
  for (int entry = 0; entry < 3; ++entry) {
    SerialPorts::Opened opened = open();
    ASSERT_NE(opened.port, nullptr);
    const std::string dial = "ATDT555-010" + std::to_string(entry) + "\r";
    ASSERT_EQ(opened.port->write(dial), 0);
    EXPECT_EQ(readUntil(*opened.port, "NO CARRIER\r\n"), dial + "\r\nNO CARRIER\r\n") << noted[entry];
    // The list is not cleared between dials, so it must grow by exactly one note each time.
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(entry + 1));
    EXPECT_EQ(notes.back(), noted[entry]);
  }
}

}  // namespace
}  // namespace suite::host
