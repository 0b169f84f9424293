// The DUAT flood from a program of the built-in modem's phone book, and its
// table against the flood through modem:tcp and the pseudo-terminal.
#include <chrono>
#include <fstream>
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
#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using suite::testing::fileSize;
using suite::testing::waitUntil;

constexpr const char* kProgram = "flood/avduat_program";
constexpr const char* kModem = "flood/avduat_modem";
constexpr const char* kPty = "flood/avduat";
constexpr const char* kNumber = "555-0200";
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kFloodLimit = std::chrono::seconds(120);

}  // namespace

FloodResult FloodBench::receiveFromAProgram() const {
  const suite::testing::TempDirectory files;
  const std::string floodFile = (files.path() / "flood.bin").string();
  std::ofstream(floodFile, std::ios::binary) << flood_;
  duat::StoredSettings settings;
  duat::entryOf(settings.dialingDirectory, 1).telephone = duat::fitted(kNumber, duat::kTelephoneWidth);
  // cat starts on the first key typed, so the flood is timed from there.
  const std::string book = std::string(kNumber) +
                           " exec:sh -c 'stty raw -echo; head -c 1 >/dev/null; exec cat \"$0\"' '" +
                           floodFile + "'\n";
  suite::testing::DuatTerminal duat(duatProgram_, duat::settingsFileBytes(settings), {"AV_COM1=modem:tcp"},
                                    book);
  const std::string answered = "ATDT" + std::string(kNumber) + "\r\r\nCONNECT 1200\r\n";
  if (!waitUntil([&] { return duat.captured() == answered; }, kStartLimit))
    throw std::runtime_error("no CONNECT in the capture: " + duat.captured());

  FloodResult result;
  const int pid = duat.program().pid();
  double before = suite::host::cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  result.idleCpuSeconds = suite::host::cpuSeconds(pid) - before;
  const std::string expected = answered + flood_ + "\r\nNO CARRIER\r\n";
  const std::uintmax_t whole = duat::captureHeader({}).size() + expected.size();
  before = suite::host::cpuSeconds(pid);
  const Clock::time_point start = Clock::now();
  duat.screen().type("\r");
  if (!waitUntil([&] { return fileSize(duat.capturePath()) >= whole; }, kFloodLimit))
    throw std::runtime_error("duat.tmp holds " + std::to_string(fileSize(duat.capturePath())) + " of " +
                             std::to_string(whole) + " bytes");
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.floodCpuSeconds = suite::host::cpuSeconds(pid) - before;
  const std::vector<std::u32string> lastWindow =
      suite::testing::windowAfter(expected.substr(answered.size()));
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow); }, std::chrono::seconds(5));
  result.exact = duat.captured() == expected;
  return result;
}

void FloodTable::printProgramTable(std::ostream& out) const {
  const Flood& program = floods_.at(kProgram);
  const auto rateOf = [this](const char* family) {
    const auto flood = floods_.find(family);
    return flood == floods_.end() || flood->second.failed ? 0.0 : flood->second.megabytesPerSecond;
  };
  const double rate = program.failed ? 0 : program.megabytesPerSecond;
  const double tcp = rateOf(kModem);
  const double pty = rateOf(kPty);
  const double overTcp = rate > 0 && tcp > 0 ? rate / tcp : 0;
  const double overPty = rate > 0 && pty > 0 ? rate / pty : 0;
  const bool holds = overTcp >= kProgramGoal && program.exact && program.screenShown && !program.failed;
  const auto column = [](double value, const char* format) {
    return value > 0 ? formatted(format, value) : std::string(13, ' ') + "-";
  };
  out << "\n   exec: MB/s modem:tcp MB/s      pty MB/s   exec:/tcp   exec:/pty    goal  holds  byte-exact"
         "  screen      idle CPU s  flood CPU s\n"
      << column(rate, "%14.1f") << column(tcp, "%14.1f") << column(pty, "%14.1f") << column(overTcp, "%12.2f")
      << column(overPty, "%12.2f") << formatted("  >= %.1f", kProgramGoal) << "  "
      << (holds ? "yes  " : "no   ") << (program.exact && !program.failed ? "  yes       " : "  no        ")
      << (program.screenShown && !program.failed ? "last lines" : "not shown ")
      << formatted("%14.3f", program.idleCpuSeconds) << formatted("%13.2f", program.floodCpuSeconds) << '\n';
  addSummaryRows({{"DUAT receive rate from a phone-book program (exec:cat), byte-exact",
                   formatted("%.1f MB/s", rate) + formatted(", idle %.3f s", program.idleCpuSeconds),
                   formatted("modem:tcp %.1f MB/s", tcp) + formatted(" (pseudo-terminal %.1f MB/s)", pty),
                   overTcp, formatted(">= %.1f x modem:tcp", kProgramGoal), holds}});
}

}  // namespace bench
