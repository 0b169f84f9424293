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
#include "suite/testing/screen_emulator.h"
#include "suite/testing/state_file_text.h"
#include "suite/testing/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::host::PseudoTerminal;

constexpr std::size_t kSendBytes = 64 * 1024;
constexpr int kRows = suite::Console::kRows;
constexpr int kColumns = suite::Console::kColumns;
constexpr int kWindowRows = kRows - 1;
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kFloodLimit = std::chrono::seconds(120);
constexpr auto kFilePoll = std::chrono::milliseconds(1);
constexpr const char* kTerminalType = "xterm-256color";
constexpr std::uint32_t kSeed = 1989;

std::string pseudoRandomBytes(std::size_t count) {
  std::mt19937 generator(kSeed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

std::string searchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != 0 ? path : "/usr/bin:/bin";
}

std::vector<std::string> environmentWith(const std::string& serialDevice) {
  return {"PATH=" + searchPath(), "LANG=C.UTF-8", std::string("TERM=") + kTerminalType,
          "AV_COM1=" + serialDevice};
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

// Polls until done holds; false when the time ran out first.
bool waitUntil(const std::function<bool()>& done, Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(kFilePoll);
  }
  return true;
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

std::string utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t code : text) {
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xc0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      bytes += static_cast<char>(0xe0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  return bytes;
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

// A pseudo-terminal of 80 x 25 as a program's screen, read all the time on
// a thread of its own; what is drawn goes to an emulated screen when one is
// wanted, else it is dropped.
class Screen {
 public:
  explicit Screen(bool emulated) : emulator_(kRows, kColumns), emulated_(emulated) {
    terminal_.setWindowSize(kRows, kColumns);
    reader_ = std::thread([this] { readAll(); });
  }
  ~Screen() {
    reading_ = false;
    reader_.join();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  const std::string& devicePath() const { return terminal_.devicePath(); }
  void type(std::string_view keys) { terminal_.send(keys); }

  bool rowHolds(int row, const std::u32string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    return emulator_.rowText(row).find(text) != std::u32string::npos;
  }
  bool windowIs(const std::vector<std::u32string>& rows) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
      if (emulator_.rowText(row) != rows[static_cast<std::size_t>(row - 1)]) return false;
    }
    return true;
  }
  // The screen as text, for the reason of a failure.
  std::string shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text =
        emulator_.notUnderstood().empty() ? "" : "not understood: " + emulator_.notUnderstood() + "\n";
    for (int row = 1; row <= kRows; ++row) text += utf8(emulator_.rowText(row)) + "\n";
    return text;
  }

 private:
  void readAll() {
    while (reading_) {
      if (!terminal_.waitReadable(20)) continue;
      const std::string drawn = terminal_.take();
      if (!emulated_) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      emulator_.feed(drawn);
    }
  }

  PseudoTerminal terminal_;
  std::mutex mutex_;
  suite::testing::ScreenEmulator emulator_;
  bool emulated_;
  std::atomic<bool> reading_{true};
  std::thread reader_;
};

// A program started on its screen, asked to end when this goes.
class Program {
 public:
  Program(const fs::path& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment, const fs::path& directory, const Screen& screen)
      : pid_(suite::host::startOnTerminal(program, arguments, environment, directory, screen.devicePath())) {
    if (pid_ < 0) throw std::runtime_error("cannot start " + program.string());
  }
  ~Program() {
    if (!ended()) suite::host::terminateChild(pid_);
    waitUntil([this] { return ended(); }, std::chrono::seconds(5));
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool ended() {
    if (!status_) status_ = suite::host::endedChild(pid_);
    return status_.has_value();
  }

 private:
  int pid_;
  std::optional<int> status_;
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
  Screen screen(true);
  Program duat(duatProgram_, {"avduat", "state.txt"}, environmentWith(line.devicePath()), dir, screen);
  if (!waitUntil([&] { return screen.rowHolds(1, U"D U A T   C O M M U N I C A T I O N"); }, kStartLimit))
    throw std::runtime_error("no dial screen:\n" + screen.shown());
  screen.type("\r");
  const auto terminalOpen = [&] {
    return screen.rowHolds(kRows, U"Alt-H (Hang up") && line.raw() && sizeOf(capture) == header;
  };
  if (!waitUntil(terminalOpen, kStartLimit)) throw std::runtime_error("no terminal:\n" + screen.shown());

  FloodResult result;
  result.seconds = timeFlood(line, flood_, capture, header + flood_.size());
  result.screenShown = waitUntil([&] { return screen.windowIs(lastWindow_); }, std::chrono::seconds(5));
  const std::string captured = fileBytes(capture);
  result.exact =
      captured.size() == header + flood_.size() && captured.compare(header, flood_.size(), flood_) == 0;
  return result;
}

FloodResult FloodBench::receiveWithPicocom() const {
  const std::optional<fs::path> picocom = suite::host::findOnPath("picocom", searchPath());
  if (!picocom) throw std::runtime_error("picocom is not installed");
  suite::testing::TempDirectory directory;
  const fs::path log = directory.path() / "picocom.log";
  PseudoTerminal line;
  Screen screen(false);
  Program peer(*picocom,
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
               environmentWith(line.devicePath()), directory.path(), screen);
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
