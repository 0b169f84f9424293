#include "bench/flood_bench.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "duat/model/capture_file.h"
#include "duat/model/settings_file.h"
#include "suite/console.h"
#include "suite/cp437.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "suite/teletype.h"
#include "suite/testing/program_screen.h"
#include "suite/testing/state_file_text.h"
#include "suite/testing/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::host::PseudoTerminal;
using suite::testing::ProgramScreen;
using suite::testing::StartedProgram;
using suite::testing::waitUntil;

constexpr std::size_t kSendBytes = 64 * 1024;
constexpr int kRows = suite::Console::kRows;
constexpr int kWindowRows = kRows - 1;
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kFloodLimit = std::chrono::seconds(120);
constexpr std::uint32_t kSeed = 1989;

std::string pseudoRandomBytes(std::size_t count) {
  std::mt19937 generator(kSeed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t sizeOf(const fs::path& path) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(path, missing);
  return missing ? 0 : size;
}

// The window as avduat's teletype leaves it after the flood, from a cleared
// screen with the cursor at its top.
std::vector<std::u32string> windowAfter(const std::string& flood) {
  suite::Console console;
  suite::Teletype(console, 1, kWindowRows).write(flood);
  std::vector<std::u32string> rows;
  for (int row = 1; row <= kWindowRows; ++row) {
    std::u32string text;
    for (const char byte : console.rowText(row))
      text += suite::cp437ToUnicode(static_cast<std::uint8_t>(byte));
    rows.push_back(text);
  }
  return rows;
}

// Sends the flood to the far end of the line as fast as the pair takes it,
// on a thread of its own.
class Sender {
 public:
  Sender(PseudoTerminal& line, const std::string& flood)
      : thread_([&line, &flood, this] {
          try {
            for (std::size_t sent = 0; sent < flood.size(); sent += kSendBytes)
              line.send(std::string_view(flood).substr(sent, kSendBytes));
          } catch (const std::runtime_error& failure) {
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = failure.what();
          }
        }) {}
  ~Sender() { thread_.join(); }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  std::string failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  std::mutex mutex_;
  std::string failure_;
  std::thread thread_;
};

// Sends the flood and times it until the capture holds all of it.
double timeFlood(PseudoTerminal& line, const std::string& flood, const fs::path& capture,
                 std::uintmax_t captureBytes) {
  const Clock::time_point start = Clock::now();
  Sender sender(line, flood);
  if (!waitUntil([&] { return sizeOf(capture) >= captureBytes; }, kFloodLimit)) {
    throw std::runtime_error(capture.filename().string() + " holds " + std::to_string(sizeOf(capture)) +
                             " of " + std::to_string(captureBytes) + " bytes; " + sender.failure());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

FloodBench::FloodBench(std::size_t bytes, fs::path duatProgram)
    : flood_(pseudoRandomBytes(bytes)),
      duatProgram_(std::move(duatProgram)),
      lastWindow_(windowAfter(flood_)) {}

FloodResult FloodBench::receiveWithDuat() const {
  suite::testing::TempDirectory directory;
  const fs::path dir = directory.path();
  std::ofstream(dir / "state.txt") << suite::testing::stateFileText({.textColor = 7, .backgroundColor = 1});
  duat::StoredSettings settings;
  settings.selectedEntry = duat::kEntries;
  std::ofstream(dir / std::string(duat::kSettingsFile), std::ios::binary)
      << duat::settingsFileBytes(settings);
  const fs::path capture = dir / std::string(duat::kCaptureFile);
  const std::uintmax_t header = duat::captureHeader({}).size();

  PseudoTerminal line;
  ProgramScreen screen(true);
  StartedProgram duat(duatProgram_, {"avduat", "state.txt"},
                      suite::testing::programEnvironment({"AV_COM1=" + line.devicePath()}), dir, screen);
  if (!waitUntil([&] { return screen.rowHolds(1, U"D U A T   C O M M U N I C A T I O N"); }, kStartLimit))
    throw std::runtime_error("no dial screen:\n" + screen.shown());
  screen.type("\r");
  const auto terminalOpen = [&] {
    return screen.rowHolds(kRows, U"Alt-H (Hang up") && line.raw() && sizeOf(capture) == header;
  };
  if (!waitUntil(terminalOpen, kStartLimit)) throw std::runtime_error("no terminal:\n" + screen.shown());

  FloodResult result;
  result.seconds = timeFlood(line, flood_, capture, header + flood_.size());
  result.screenShown = waitUntil([&] { return screen.topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  const std::string captured = fileBytes(capture);
  result.exact =
      captured.size() == header + flood_.size() && captured.compare(header, flood_.size(), flood_) == 0;
  return result;
}

FloodResult FloodBench::receiveWithPicocom() const {
  const std::optional<fs::path> picocom = suite::host::findOnPath(
      "picocom", std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
  if (!picocom) throw std::runtime_error("picocom is not installed");
  suite::testing::TempDirectory directory;
  const fs::path log = directory.path() / "picocom.log";
  PseudoTerminal line;
  ProgramScreen screen(false);
  StartedProgram peer(*picocom,
                      {"picocom",
                       "--baud",
                       "1200",
                       "--flow",
                       "n",
                       "--parity",
                       "n",
                       "--databits",
                       "8",
                       "--stopbits",
                       "1",
                       "--imap",
                       "",
                       "--omap",
                       "",
                       "--emap",
                       "",
                       "--no-escape",
                       "--noreset",
                       "--quiet",
                       "--logfile",
                       log.string(),
                       line.devicePath()},
                      suite::testing::programEnvironment({"AV_COM1=" + line.devicePath()}), directory.path(),
                      screen);
  if (!waitUntil([&] { return line.raw() && fs::exists(log); }, kStartLimit))
    throw std::runtime_error("picocom did not open the line");

  FloodResult result;
  result.seconds = timeFlood(line, flood_, log, flood_.size());
  result.exact = fileBytes(log) == flood_;
  return result;
}

FloodResult FloodBench::receiveOnThePair() const {
  PseudoTerminal line;
  line.makeRaw();
  std::string received(flood_.size(), '\0');
  std::size_t got = 0;
  const Clock::time_point start = Clock::now();
  {
    Sender sender(line, flood_);
    while (got < received.size()) {
      const std::size_t read = line.receive(received.data() + got, received.size() - got, 5000);
      if (read == 0)
        throw std::runtime_error("the pair gave " + std::to_string(got) + " bytes; " + sender.failure());
      got += read;
    }
  }
  FloodResult result;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.exact = received == flood_;
  return result;
}

}  // namespace bench
