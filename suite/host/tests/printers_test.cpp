/*
 * Runs HostPrinters against real destinations in temporary directories: plain files, devices,
 * shell commands, a named pipe and a pseudo-terminal. Text goes in through printerWrite or
 * straight through a port's send, and the checks read back the count, the status bits, the notes
 * and the bytes that arrived. A report stays open across writes until endReport, so the tests end
 * it before they read the output or expect a failed printer to start afresh. The last tests cover
 * the AV_LPT settings, which live in the environment the whole process shares, and the system
 * clock.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "suite/host/io/host_printers.h"
#include "suite/host/io/system_clock.h"
#include "suite/host/io/write_signals.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;
using suite::testing::TempDirectory;

using suite::testing::fileBytes;

// The count and status of one write, both starting at -1 so that a field left unfilled does not
// equal the 0 of a clean result.
struct Written {
  std::int16_t bytes = -1;
  std::int16_t status = -1;
};

// Writes to printer 1 and leaves the report open: calls in a row belong to one report until the
// test itself calls endReport.
Written print(Printers& printers, std::string_view text) {
  const PrinterWritten written = printerWrite(printers, 1, text);
  return {written.bytesWritten, written.printStatus};
}

// Every byte value over and over: more than a pipe or a terminal holds at once.
std::string bigReport(std::size_t size) {
  std::string report(size, 0);
  // 7 shares no factor with 256, so 256 bytes in a row hold every value once: 0, 7, 14, up to 252
  // at index 36, then 259 % 256 = 3. A lost or doubled byte shifts the pattern, and the comparison
  // with what arrived fails.
  for (std::size_t i = 0; i < size; ++i) report[i] = static_cast<char>(i * 7 % 256);
  return report;
}

// As the program runner does for every program.
class WriteSignalsIgnored : public ::testing::Environment {
 public:
  // By default SIGPIPE ends a process that writes to a pipe nobody reads. The tests whose command
  // stops reading need the write to return an error instead.
  void SetUp() override { ignoreWriteSignals(); }
};
// Registered while globals are initialised, before the tests run; googletest owns the object and
// deletes it, so nothing here may.
const ::testing::Environment* const kWriteSignalsIgnored =
    ::testing::AddGlobalTestEnvironment(new WriteSignalsIgnored);

TEST(HostPrinters, FileTakesTheProbeAndAppends) {
  TempDirectory dir;
  std::ofstream(dir.path() / "out.prn") << "old ";
  HostPrinters printers({"out.prn", "", ""}, dir.path());
  const Written written = print(printers, ".\r\n");
  EXPECT_EQ(written.bytes, 3);
  EXPECT_EQ(written.status, 0);
  printers.port(1)->endReport();
  // The old text is still in front, so the printer appends and does not truncate.
  EXPECT_EQ(fileBytes(dir.path() / "out.prn"), "old .\r\n");
}

TEST(HostPrinters, DestinationThatCannotOpenTimesOut) {
  TempDirectory dir;
  HostPrinters printers({"missing/out.prn", "", ""}, dir.path());
  const Written written = print(printers, ".\r\n");
  EXPECT_EQ(written.bytes, 0);
  EXPECT_NE(written.status & printer_status::kTimeOut, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  // The same failure a second time must add no second note: the list below is compared whole.
  print(printers, ".\r\n");
  EXPECT_EQ(printers.notes(), std::vector<std::string>{"printer 1 (missing/out.prn): " +
                                                       (dir.path() / "missing/out.prn").string() +
                                                       " cannot be opened: No such file or directory"});
}

TEST(HostPrinters, FullDeviceIsOutOfPaper) {
  TempDirectory dir;
  // /dev/full opens like any device but refuses every write with "no space left", so the status
  // comes from the write and not from the open.
  HostPrinters printers({"/dev/full", "", ""}, dir.path());
  const Written written = print(printers, ".\r\n");
  EXPECT_EQ(written.bytes, 0);
  EXPECT_NE(written.status & printer_status::kOutOfPaper, 0);
  // Out of paper it stays until the report ends.
  EXPECT_NE(print(printers, ".").status & printer_status::kOutOfPaper, 0);
}

TEST(HostPrinters, CommandReceivesTheReport) {
  TempDirectory dir;
  HostPrinters printers({"|cat > piped.txt", "", ""}, dir.path());
  EXPECT_EQ(print(printers, ".\r\n").status, 0);
  // Goes to the command already running. A second start would truncate piped.txt through the
  // shell's > and lose the first text.
  EXPECT_EQ(print(printers, "page\f").status, 0);
  printers.port(1)->endReport();
  EXPECT_EQ(fileBytes(dir.path() / "piped.txt"), ".\r\npage\f");
  // The next report starts the command again.
  EXPECT_EQ(print(printers, "two").status, 0);
  printers.port(1)->endReport();
  EXPECT_EQ(fileBytes(dir.path() / "piped.txt"), "two");
}

TEST(HostPrinters, CommandThatStopsReadingIsAnIoError) {
  TempDirectory dir;
  // A Linux pipe holds 65536 bytes by default. A short text could fit in it whole and seem to
  // succeed although the command never reads.
  HostPrinters printers({"|exec true", "", ""}, dir.path());
  // More than a pipe holds: the writes must reach the closed end.
  const std::string report(200000, 'x');
  const Written written = print(printers, report);
  EXPECT_LT(written.bytes, 200000);
  EXPECT_NE(written.status & printer_status::kIoError, 0);
  EXPECT_EQ(printers.notes(),
            std::vector<std::string>{"printer 1 (|exec true): a write failed: Broken pipe"});
}

TEST(HostPrinters, FileAndCommandTakeABigTextWholeByteForByte) {
  const std::string report = bigReport(1 << 20);
  for (const char* destination : {"out.prn", "|cat > out.prn"}) {
    // A new directory for each destination, since the file printer would otherwise add to an
    // out.prn already there.
    TempDirectory dir;
    HostPrinters printers({destination, "", ""}, dir.path());
    EXPECT_EQ(print(printers, report).status, 0) << destination;
    printers.port(1)->endReport();
    EXPECT_EQ(fileBytes(dir.path() / "out.prn"), report) << destination;
  }
}

TEST(HostPrinters, CommandThatEndsMidReportIsAnIoErrorUntilTheReportEnds) {
  TempDirectory dir;
  HostPrinters printers({"|head -c 100 > head.txt", "", ""}, dir.path());
  const std::string report = bigReport(300000);
  EXPECT_NE(print(printers, report).status & printer_status::kIoError, 0);
  // The failure holds for the rest of the report; even one byte is refused until endReport.
  EXPECT_NE(print(printers, ".").status & printer_status::kIoError, 0);
  printers.port(1)->endReport();
  EXPECT_EQ(fileBytes(dir.path() / "head.txt"), report.substr(0, 100));
  // Shorter than the 100 bytes head asks for, so head ends only when endReport closes its input.
  EXPECT_EQ(print(printers, "two").status, 0);
  printers.port(1)->endReport();
  EXPECT_EQ(fileBytes(dir.path() / "head.txt"), "two");
}

// A pseudo-terminal is a character device that takes a big text a part at a
// time while its reader, slower than the program, empties it.
// A named pipe is a printer while a reader has it open: without one it is
// not ready at once, with one it takes the report as its reader goes.
TEST(HostPrinters, NamedPipeTakesWhatItsReaderTakes) {
  TempDirectory dir;
  const fs::path pipe = dir.path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  HostPrinters printers({"printer.fifo", "", ""}, dir.path());
  EXPECT_NE(print(printers, ".\r\n").status & printer_status::kTimeOut, 0);
  // Ends the failed report, so that the send further down tries the pipe again.
  printers.port(1)->endReport();
  EXPECT_EQ(printers.notes(), std::vector<std::string>{
                                  "printer 1 (printer.fifo): nothing reads the named pipe " + pipe.string()});

  // O_NONBLOCK lets this open return with no writer yet. A blocking open would wait for one that
  // only this same thread opens later.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string report = bigReport(300000);
  std::string received;
  std::thread slowReader([&] {
    char piece[1000];
    for (;;) {
      pollfd ready{reader, POLLIN, 0};
      // Five seconds of silence ends the thread, so a printer that stalls fails the test and does
      // not hang it.
      if (::poll(&ready, 1, 5000) <= 0) break;
      const ssize_t got = ::read(reader, piece, sizeof piece);
      if (got <= 0) break;
      received.append(piece, static_cast<std::size_t>(got));
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  // Calls send directly because its count holds 300000, which the 16 bits of Written cannot.
  const PrinterSent sent = printers.port(1)->send(report);
  // Must come before the join: closing the write end is what gives the reader its end of file.
  printers.port(1)->endReport();
  slowReader.join();
  ::close(reader);
  EXPECT_EQ(failingStatus(sent.status), 0);
  EXPECT_EQ(sent.bytes, report.size());
  EXPECT_TRUE(received == report) << received.size() << " of " << report.size() << " bytes";
}

// A program asked to end is not held up by a printer command that takes
// nothing: the send comes back with what went, reporting no failure that did
// not happen, and the report's end leaves the command to finish on its own.
TEST(HostPrinters, AnEndRequestCutsThePrinterWaitsShort) {
  TempDirectory dir;
  // Atomic because the asker thread sets it while the send on the main thread polls it.
  std::atomic<bool> endAsked{false};
  HostPrinters printers({"|sleep 3; touch finished", "", ""}, dir.path(), [&] { return endAsked.load(); });
  std::thread asker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    endAsked = true;
  });
  // The command never reads, so the pipe fills and the send waits. The flag comes after 300 ms,
  // and the count is then what the pipe took: more than 0, less than the whole.
  const PrinterSent sent = printers.port(1)->send(bigReport(300000));
  asker.join();
  EXPECT_EQ(failingStatus(sent.status), 0);
  EXPECT_GT(sent.bytes, 0U);
  EXPECT_LT(sent.bytes, 300000U);
  printers.port(1)->endReport();
  // The command makes this file after three seconds, so it can be there only if endReport waited.
  EXPECT_FALSE(fs::exists(dir.path() / "finished")) << "the end of the report waited for the command";
}

TEST(HostPrinters, DeviceTakesABigTextInPartsAsItsReaderGoes) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string device = ::ptsname(master);
  // Raw, so that the line discipline passes every byte as it is.
  const int terminal = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  // Kept open until the reader is done: on Linux, reading the master fails once the last terminal
  // side closes.
  ASSERT_GE(terminal, 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
  ::cfmakeraw(&raw);
  // Without this, output processing would turn each line feed into a carriage return and a line
  // feed, and the bytes would not match.
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);

  const std::string report = bigReport(300000);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    pollfd waiting{master, POLLIN, 0};
    // The printer has given up when nothing comes for a while.
    while (received.size() < report.size() && ::poll(&waiting, 1, 2000) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  TempDirectory dir;
  HostPrinters printers({device, "", ""}, dir.path());
  const Written written = print(printers, report);
  printers.port(1)->endReport();
  reader.join();
  ::close(terminal);
  ::close(master);
  EXPECT_EQ(written.status, 0);
  // The count has 16 bits, so the expected size is narrowed the same way: 300000 - 4 * 65536 =
  // 37856, which reads as -27680.
  EXPECT_EQ(written.bytes, static_cast<std::int16_t>(report.size()));
  EXPECT_TRUE(received == report) << received.size() << " of " << report.size() << " bytes arrived";
}

TEST(HostPrinters, EmptyTextTouchesNothing) {
  TempDirectory dir;
  HostPrinters printers({"out.prn", "|touch started", ""}, dir.path());
  const Written written = print(printers, "");
  EXPECT_EQ(written.bytes, 0);
  EXPECT_EQ(written.status, 0);
  printerWrite(printers, 2, "");
  // Had the empty text started the command, ending the report would give it time to leave its
  // file.
  printers.port(2)->endReport();
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(HostPrinters, OnlyPrintersOneToThree) {
  HostPrinters printers({"a", "b", "c"}, fs::temp_directory_path());
  EXPECT_EQ(printers.port(0), nullptr);
  EXPECT_NE(printers.port(3), nullptr);
  EXPECT_EQ(printers.port(4), nullptr);
}

TEST(HostPrinters, SettingsNameTheDestinations) {
  ::setenv("AV_LPT1", "|lp -d office", 1);
  ::unsetenv("AV_LPT2");
  ::setenv("AV_LPT3", "", 1);
  const std::array<std::string, 3> destinations = printerDestinationsFromEnvironment();
  ::unsetenv("AV_LPT1");
  ::unsetenv("AV_LPT3");
  EXPECT_EQ(destinations[0], "|lp -d office");
  EXPECT_EQ(destinations[1], "lpt2.prn");
  // A setting that is present but empty counts as not set and gives the default name.
  EXPECT_EQ(destinations[2], "lpt3.prn");
  EXPECT_EQ(printerDestinationsFromEnvironment()[0], "lpt1.prn");
}

TEST(HostPrinters, ADestinationAnchoredIsTheSamePrinterFromAnyDirectory) {
  // Relative paths are joined to the directory and tidied as text, so out need not exist for
  // out/.. to vanish. A pdf: prefix stays in front of its path; commands and the empty setting
  // pass unchanged.
  const struct {
    std::string destination;
    std::string anchored;
  } cases[] = {
      {"lpt1.prn", "/home/pilot/lpt1.prn"},
      {"out/../reports/lpt1.prn", "/home/pilot/reports/lpt1.prn"},
      {"/var/spool/lpt1.prn", "/var/spool/lpt1.prn"},
      {"/dev/usb/lp0", "/dev/usb/lp0"},
      {"pdf:reports", "pdf:/home/pilot/reports"},
      {"pdf:", "pdf:/home/pilot/"},
      {"pdf:/srv/reports", "pdf:/srv/reports"},
      {"|lp -d office", "|lp -d office"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(anchoredDestination(c.destination, "/home/pilot"), c.anchored);

  ::setenv("AV_LPT1", "pdf:out", 1);
  ::setenv("AV_LPT2", "", 1);
  ::unsetenv("AV_LPT3");
  anchorPrinterSettings("/home/pilot");
  EXPECT_STREQ(::getenv("AV_LPT1"), "pdf:/home/pilot/out");
  // Empty and unset settings stay as they are, so the default names still apply to them.
  EXPECT_STREQ(::getenv("AV_LPT2"), "");
  EXPECT_EQ(::getenv("AV_LPT3"), nullptr);
  ::unsetenv("AV_LPT1");
  ::unsetenv("AV_LPT2");
}

TEST(SystemClock, GivesTheLocalTime) {
  SystemClock clock;
  // Read once, so the fields belong to one moment even if midnight passes during the checks.
  const CalendarTime now = clock.now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
}  // namespace suite::host
