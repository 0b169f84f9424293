/*
 * Runs the real avduat against a pseudo-terminal and gives tests its screen and its capture file.
 * DuatTerminal writes the input files, starts the program, presses Enter and returns from
 * construction only once the terminal screen is up. LineFlood then feeds the line from its own
 * thread, sharing its progress through atomics and its failure text under a mutex. windowAfter
 * computes the rows the window should show, for comparison with the real screen.
 */
#include "duat/tests/duat_terminal.h"

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

#include "suite/screen/console.h"
#include "suite/screen/teletype.h"
#include "suite/text/cp437.h"
#include "testing/doubles/state_file_text.h"

namespace suite::testing {
namespace fs = std::filesystem;
namespace {

// A stop is noticed only between pieces, so up to 64 KiB can still go out after stop().
constexpr std::size_t kSendBytes = 64 * 1024;
// The bottom row is left out because it holds the key line, which does not scroll with the
// received text.
constexpr int kWindowRows = suite::Console::kRows - 1;
constexpr auto kStartLimit = std::chrono::seconds(10);
// The capture's header ends with a line of one blank.
constexpr std::string_view kHeaderEnd = "\r\n \r\n";

// The state file and the settings file in directory, before the program starts.
const fs::path& withFiles(const fs::path& directory, const std::string& settingsFile,
                          const std::string& phoneBook) {
  std::ofstream(directory / "state.txt") << stateFileText({.textColor = 7, .backgroundColor = 1});
  std::ofstream(directory / "avduat.dat", std::ios::binary) << settingsFile;
  if (!phoneBook.empty()) {
    std::ofstream(directory / "avphone.dat", std::ios::binary) << phoneBook;
    fs::permissions(directory / "avphone.dat", fs::perms::owner_read | fs::perms::owner_write);
  }
  return directory;
}

// Whether port 1 is the pair's: the environment names no device for it.
bool ownsLine(const std::vector<std::string>& environment) {
  for (const std::string& setting : environment) {
    if (setting.starts_with("AV_COM1=")) return false;
  }
  return true;
}

}  // namespace

std::string pseudoRandomBytes(std::size_t count) {
  // The fixed seed makes every run the same, and the standard defines the output of mt19937
  // exactly, so the bytes also agree between library implementations.
  std::mt19937 generator(1989);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

std::vector<std::u32string> windowAfter(std::string_view bytes) {
  suite::Console console;
  suite::Teletype(console, 1, kWindowRows).write(bytes);
  std::vector<std::u32string> rows;
  for (int row = 1; row <= kWindowRows; ++row) {
    std::u32string text;
    for (const char byte : console.rowText(row))
      text += suite::cp437ToUnicode(static_cast<std::uint8_t>(byte));
    rows.push_back(text);
  }
  return rows;
}

// The thread starts inside the initializer list and uses the other members at once, so thread_ has
// to stay the last member declared.
LineFlood::LineFlood(suite::host::PseudoTerminal& line, std::string bytes, FloodPace pace)
    : bytes_(std::move(bytes)), pace_(pace), thread_([&line, this] { send(line); }) {}

void LineFlood::send(suite::host::PseudoTerminal& line) {
  const auto began = std::chrono::steady_clock::now();
  try {
    do {
      for (std::size_t start = 0; start < bytes_.size() && !stopped_; start += kSendBytes) {
        const std::string_view piece = std::string_view(bytes_).substr(start, kSendBytes);
        line.send(piece);
        sent_ += piece.size();
        // The wake time comes from the total sent since the start, so delays do not add up: at
        // 65536 bytes per second the third full piece is followed by a wait until second 3,
        // however long the sends took.
        if (pace_.bytesPerSecond > 0)
          std::this_thread::sleep_until(
              began + std::chrono::duration<double>(static_cast<double>(sent_) / pace_.bytesPerSecond));
      }
    } while (pace_.repeat && !stopped_);
  } catch (const std::runtime_error& refused) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = refused.what();
  }
  // Set after failure_ is stored, so whoever sees done() can already read the reason.
  done_ = true;
}

LineFlood::~LineFlood() {
  // A repeated flood would never end by itself and join() would wait forever; a single one is left
  // to send everything.
  if (pace_.repeat) stop();
  thread_.join();
}

std::string LineFlood::failure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

DuatTerminal::DuatTerminal(const fs::path& program, const std::string& settingsFile,
                           const std::vector<std::string>& environment, const std::string& phoneBook)
    : program_(
          program, {"avduat", "state.txt"},
          [&] {
            // line_ and directory_ are declared before program_, so the device path and the
            // directory exist when this runs.
            std::vector<std::string> all = environment;
            if (ownsLine(environment)) all.push_back("AV_COM1=" + line_.devicePath());
            return programEnvironment(all);
          }(),
          withFiles(directory_.path(), settingsFile, phoneBook), screen_) {
  if (!waitUntil([&] { return screen_.rowHolds(1, U"D U A T   C O M M U N I C A T I O N"); }, kStartLimit))
    throw std::runtime_error("no dial screen:\n" + screen_.shown());
  screen_.type("\r");
  const auto terminalOpen = [&] {
    const std::string capture = fileBytes(capturePath());
    // All three conditions matter: a line not yet raw could echo or translate the test's bytes,
    // and captured() needs the complete header to find where the received bytes begin.
    return screen_.rowHolds(suite::Console::kRows, U"Alt-H (Hang up") &&
           (!ownsLine(environment) || line_.raw()) && capture.find(kHeaderEnd) != std::string::npos;
  };
  if (!waitUntil(terminalOpen, kStartLimit)) throw std::runtime_error("no terminal:\n" + screen_.shown());
}

std::string DuatTerminal::captured() const {
  const std::string capture = fileBytes(capturePath());
  // The first match is the header's own end, so the same bytes arriving later from the line do not
  // move the start.
  const std::size_t end = capture.find(kHeaderEnd);
  return end == std::string::npos ? std::string() : capture.substr(end + kHeaderEnd.size());
}

}  // namespace suite::testing
