// The DUAT flood from a program of the built-in modem's phone book, and its
// table against the flood through modem:tcp and the pseudo-terminal.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/flood_bench.h"
#include "bench/flood_table.h"
#include "bench/ratio_table.h"
#include "bench/summary_rows.h"
#include "duat/model/capture_file.h"
#include "duat/model/settings_file.h"
#include "duat/tests/duat_terminal.h"
#include "suite/host/io/named_pipe.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::testing::fileSize;
using suite::testing::waitUntil;

// Family names as FloodTable keys its floods by them. Finalize looks for the same text as kProgram
// before it calls printProgramTable, so the two must change together.
constexpr const char* kProgram = "flood/avduat_program";
constexpr const char* kModem = "flood/avduat_modem";
constexpr const char* kPty = "flood/avduat";
constexpr const char* kCatOnPty = "flood/cat_on_pty";
constexpr const char* kNumber = "555-0200";
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kFloodLimit = std::chrono::seconds(120);

// How long cat is given to open its pipe before the floor's clock starts.
constexpr auto kCatSettle = std::chrono::milliseconds(200);

// A named pipe in the place of the flood's file: the program that reads it
// is started and waiting before the clock starts, as the TCP service is
// connected before it sends, and the flood goes in as fast as it is taken.
class FloodFeed {
 public:
  // The pipe has to exist before cat is started on its path, so it is made here and not in send.
  explicit FloodFeed(const fs::path& directory) : path_((directory / "flood.fifo").string()) {
    suite::host::makeNamedPipe(path_);
  }
  std::string path() const { return path_; }
  // Writes the flood and closes the pipe, which ends cat: "" or why not.
  std::string send(const std::string& flood) const { return suite::host::feedNamedPipe(path_, flood); }

 private:
  std::string path_;
};

}  // namespace

FloodResult FloodBench::receiveFromAProgram() const {
  const suite::testing::TempDirectory files;
  const FloodFeed feed(files.path());
  duat::StoredSettings settings;
  duat::entryOf(settings.dialingDirectory, 1).telephone = duat::fitted(kNumber, duat::kTelephoneWidth);
  // sh -c takes the path after the script as its $0. stty makes the program's terminal raw and
  // without echo, so that the flood's bytes are not translated; exec puts cat in the shell's
  // place, so the program ends when cat does.
  const std::string book =
      std::string(kNumber) + " exec:sh -c 'stty raw -echo; exec cat \"$0\"' '" + feed.path() + "'\n";
  suite::testing::DuatTerminal duat(duatProgram_, duat::settingsFileBytes(settings), {"AV_COM1=modem:tcp"},
                                    book);
  // What the capture holds once the call is up: the dial command and the modem's answer, 29 bytes
  // for this number. Nothing is measured before it is there in full.
  const std::string answered = "ATDT" + std::string(kNumber) + "\r\r\nCONNECT 1200\r\n";
  if (!waitUntil([&] { return duat.captured() == answered; }, kStartLimit))
    throw std::runtime_error("no CONNECT in the capture: " + duat.captured());

  FloodResult result;
  const int pid = duat.program().pid();
  // The idle cost is taken over one second in which nothing has been written to the pipe yet.
  double before = suite::host::cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  result.idleCpuSeconds = suite::host::cpuSeconds(pid) - before;
  // The file's size includes the capture's header, while captured() is compared without it. A
  // flood of 1,000,000 bytes is therefore complete at the header's size plus 1,000,029.
  const std::uintmax_t header = duat::captureHeader({}).size();
  before = suite::host::cpuSeconds(pid);
  const Clock::time_point start = Clock::now();
  std::string failure;
  // The pipe is fed on a thread of its own, because a write into it waits whenever the reader
  // falls behind, and this thread has to watch the capture grow.
  std::thread sender([&] { failure = feed.send(flood_); });
  const bool whole = waitUntil(
      [&] { return fileSize(duat.capturePath()) >= header + answered.size() + flood_.size(); }, kFloodLimit);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Joined before the throw below: a std::thread destroyed while still joinable ends the process,
  // and failure may be read only once the writer is done with it.
  sender.join();
  if (!whole)
    throw std::runtime_error("duat.tmp holds " + std::to_string(fileSize(duat.capturePath())) + " bytes; " +
                             failure);
  result.floodCpuSeconds = suite::host::cpuSeconds(pid) - before;
  // The program's end, once it has read the pipe to its end, follows the
  // flood; it is waited for, not timed.
  const std::string expected = answered + flood_ + "\r\nNO CARRIER\r\n";
  // The outcome of this wait is not looked at: if the closing lines are still missing, the
  // comparison for exact below comes out false.
  waitUntil([&] { return fileSize(duat.capturePath()) >= header + expected.size(); }, kStartLimit);
  // The expected rows are laid out from what follows the CONNECT line, NO CARRIER included, since
  // its line breaks move the flood's last lines too.
  const std::vector<std::u32string> lastWindow =
      suite::testing::windowAfter(expected.substr(answered.size()));
  // The screen may still be catching up when the capture is complete, so it gets five seconds
  // more, outside the measured time.
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow); }, std::chrono::seconds(5));
  result.exact = duat.captured() == expected;
  return result;
}

FloodResult FloodBench::receiveFromCatOnAPty() const {
  const suite::testing::TempDirectory files;
  const FloodFeed feed(files.path());
  suite::host::PseudoTerminal line;
  // Raw before cat starts, or the terminal would translate the line feeds in its output and the
  // bytes would differ from the flood.
  line.makeRaw();
  const int pid =
      suite::host::startOnTerminal("/bin/cat", {"cat", feed.path()}, {}, files.path(), line.devicePath());
  if (pid < 0) throw std::runtime_error("cat could not be started");
  std::this_thread::sleep_for(kCatSettle);
  std::string received;
  // Reserved before the clock starts, so that growing the string is not counted as time of the
  // pseudo-terminal.
  received.reserve(flood_.size());
  const Clock::time_point start = Clock::now();
  std::string failure;
  std::thread sender([&] { failure = feed.send(flood_); });
  while (received.size() < flood_.size() && line.waitReadable(5000)) received += line.take();
  FloodResult result;
  // The loop above ends with the last byte or after 5 s without any. A shortfall is thrown only
  // further down, once the thread is joined and cat has been waited for.
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  sender.join();
  suite::host::waitForChild(pid);
  if (received.size() < flood_.size())
    throw std::runtime_error("the pseudo-terminal gave " + std::to_string(received.size()) + " bytes; " +
                             failure);
  // Bytes beyond the flood's length pass the check above and show up here as not exact.
  result.exact = received == flood_;
  return result;
}

void FloodTable::printProgramTable(std::ostream& out) const {
  // at() throws for a missing family; Finalize calls this only when the family has an entry.
  const Flood& program = floods_.at(kProgram);
  // 0 stands for a family that did not run or failed; it leaves the ratio at 0 and turns the
  // column into a dash.
  const auto rateOf = [this](const char* family) {
    const auto flood = floods_.find(family);
    return flood == floods_.end() || flood->second.failed ? 0.0 : flood->second.megabytesPerSecond;
  };
  const double rate = program.failed ? 0 : program.megabytesPerSecond;
  const double tcp = rateOf(kModem);
  const double pty = rateOf(kPty);
  const double overTcp = rate > 0 && tcp > 0 ? rate / tcp : 0;
  const double overPty = rate > 0 && pty > 0 ? rate / pty : 0;
  const double cat = rateOf(kCatOnPty);
  const double overCat = rate > 0 && cat > 0 ? rate / cat : 0;
  // Only modem:tcp decides the goal; the ratios to the pty and to cat are printed for comparison.
  // 90 MB/s against 75 gives 1.20 and can hold, while without a modem:tcp rate the ratio is 0 and
  // cannot.
  const bool holds = overTcp >= kProgramGoal && program.exact && program.screenShown && !program.failed;
  const auto column = [](double value, const char* format) {
    return value > 0 ? formatted(format, value) : std::string(13, ' ') + "-";
  };
  out << "\n   exec: MB/s modem:tcp MB/s      pty MB/s  cat pty MB/s   exec:/tcp   exec:/pty   exec:/cat"
         "    goal  holds  byte-exact  screen      idle CPU s  flood CPU s\n"
      << column(rate, "%14.1f") << column(tcp, "%14.1f") << column(pty, "%14.1f") << column(cat, "%14.1f")
      << column(overTcp, "%12.2f") << column(overPty, "%12.2f") << column(overCat, "%12.2f")
      << formatted("  >= %.1f", kProgramGoal) << "  " << (holds ? "yes  " : "no   ")
      << (program.exact && !program.failed ? "  yes       " : "  no        ")
      << (program.screenShown && !program.failed ? "last lines" : "not shown ")
      << formatted("%14.3f", program.idleCpuSeconds) << formatted("%13.2f", program.floodCpuSeconds) << '\n';
  addSummaryRows({{"DUAT receive rate from a phone-book program (exec:cat), byte-exact",
                   formatted("%.1f MB/s", rate) + formatted(", idle %.3f s", program.idleCpuSeconds),
                   formatted("modem:tcp %.1f MB/s", tcp) + formatted(" (pseudo-terminal %.1f MB/s,", pty) +
                       formatted(" cat on one %.1f MB/s)", cat),
                   overTcp, formatted(">= %.1f x modem:tcp", kProgramGoal), holds}});
}

}  // namespace bench
