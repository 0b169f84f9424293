/*
 * Runs a real program on a pseudo-terminal and watches what it draws. A reader thread takes the
 * bytes, stamps their time, counts them and feeds the emulator, while the test's thread types keys
 * and polls the results. The mutex guards the emulator, the kept bytes and the two times; the byte
 * count and the stop flag are atomic. The screen has to exist before a StartedProgram, which opens
 * it by its device path.
 */
#include "testing/doubles/program_screen.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "suite/host/io/processes.h"
#include "suite/screen/console.h"
#include "suite/text/utf8.h"
#include "testing/doubles/tools_on_path.h"

namespace suite::testing {
namespace {

constexpr int kRows = suite::Console::kRows;
constexpr int kColumns = suite::Console::kColumns;

}  // namespace

// The condition is tested before the clock, so one that already holds gives true even with a limit
// of zero.
bool waitUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::string utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t code : text) appendUtf8(bytes, code);
  return bytes;
}

// The thread starts in the body, when every member it uses has been built and the window has its
// size.
ProgramScreen::ProgramScreen(bool emulated) : emulator_(kRows, kColumns), emulated_(emulated) {
  terminal_.setWindowSize(kRows, kColumns);
  reader_ = std::thread([this] { readAll(); });
}

// The reader uses the other members, so it is joined before they go; it sees the flag after its
// current wait or read.
ProgramScreen::~ProgramScreen() {
  reading_ = false;
  reader_.join();
}

bool ProgramScreen::rowHolds(int row, const std::u32string& text) {
  return rowText(row).find(text) != std::u32string::npos;
}

// Takes the lock anew for each row, so drawing may go on between two rows; topRowsAre compares its
// rows under one lock.
bool ProgramScreen::holds(const std::u32string& text) {
  for (int row = 1; row <= kRows; ++row) {
    if (rowHolds(row, text)) return true;
  }
  return false;
}

bool ProgramScreen::rowIs(int row, const std::u32string& text) { return rowText(row) == text; }

bool ProgramScreen::topRowsAre(const std::vector<std::u32string>& rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Asks the emulator directly: the member rowText would lock the mutex again, which a
    // std::mutex does not allow.
    if (emulator_.rowText(static_cast<int>(row) + 1) != rows[row]) return false;
  }
  return true;
}

std::u32string ProgramScreen::rowText(int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  return emulator_.rowText(row);
}

void ProgramScreen::keepBytes(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Turning this off keeps what was collected so far.
  keep_ = keep;
}

std::string ProgramScreen::keptBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_;
}

ProgramScreen::Clock::time_point ProgramScreen::firstDrawn() {
  std::lock_guard<std::mutex> lock(mutex_);
  return firstDrawn_;
}

ProgramScreen::Clock::time_point ProgramScreen::lastDrawn() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastDrawn_;
}

// Counts from the last drawing, even one long past, so it may return at once. To wait for a new
// answer, first wait for new bytes, as drawnFor does.
bool ProgramScreen::waitQuiet(int quietMs, Clock::duration limit) {
  return waitUntil([&] { return Clock::now() - lastDrawn() >= std::chrono::milliseconds(quietMs); }, limit);
}

std::optional<std::size_t> ProgramScreen::drawnFor(const std::function<void()>& action, int quietMs,
                                                   Clock::duration limit) {
  // Counted before the action, so that an answer drawn at once is not missed.
  const std::size_t before = bytesDrawn();
  action();
  // The count is read without the lock, but the reader raises it and sets lastDrawn_ under one
  // lock. Once the count has grown, waitQuiet therefore sees the new time. The limit holds for
  // each of the two waits, so both together may take twice as long.
  if (!waitUntil([&] { return bytesDrawn() > before; }, limit) || !waitQuiet(quietMs, limit))
    return std::nullopt;
  return bytesDrawn() - before;
}

std::optional<ProgramScreen::KeyAnswer> ProgramScreen::answerTo(std::string_view keys, int quietMs,
                                                                Clock::duration limit) {
  const Clock::time_point typed = Clock::now();
  const std::optional<std::size_t> bytes = drawnFor([&] { type(keys); }, quietMs, limit);
  if (!bytes) return std::nullopt;
  // Measured to the last byte, without the quiet time: a last byte 12 ms after typing gives 12 ms,
  // even when quietMs is 50.
  return KeyAnswer{*bytes, lastDrawn() - typed};
}

std::optional<std::size_t> ProgramScreen::fullRedrawBytes(int quietMs, Clock::duration limit) {
  // The first resize, to 81 columns, only makes the second a real change. Its drawing must have
  // gone quiet first, or its bytes would count in the result.
  if (!drawnFor([&] { terminal_.setWindowSize(kRows, kColumns + 1); }, quietMs, limit)) return std::nullopt;
  return drawnFor([&] { terminal_.setWindowSize(kRows, kColumns); }, quietMs, limit);
}

std::string ProgramScreen::shown() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text =
      emulator_.notUnderstood().empty() ? "" : "not understood: " + emulator_.notUnderstood() + "\n";
  for (int row = 1; row <= kRows; ++row) text += utf8(emulator_.rowText(row)) + "\n";
  return text;
}

std::string ProgramScreen::notUnderstood() {
  std::lock_guard<std::mutex> lock(mutex_);
  return emulator_.notUnderstood();
}

void ProgramScreen::readAll() {
  while (reading_) {
    // The time-out lets the loop look at reading_ again when nothing is drawn; without it the
    // destructor could wait in join without end.
    if (!terminal_.waitReadable(20)) continue;
    const std::string drawn = terminal_.take();
    // The time the bytes came, before waiting for the screen to be free.
    const Clock::time_point came = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    // Has to come before the count is raised, since a count of 0 is what marks the first bytes.
    if (bytesDrawn_ == 0) firstDrawn_ = came;
    bytesDrawn_ += drawn.size();
    lastDrawn_ = came;
    if (keep_) kept_ += drawn;
    if (emulated_) emulator_.feed(drawn);
  }
}

StartedProgram::StartedProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               const std::filesystem::path& directory, const ProgramScreen& screen)
    : pid_(suite::host::startOnTerminal(program, arguments, environment, directory, screen.devicePath())) {
  // A throw here means the destructor does not run, so no signal goes to a negative pid.
  if (pid_ < 0) throw std::runtime_error("cannot start " + program.string());
}

StartedProgram::~StartedProgram() {
  if (!ended()) suite::host::terminateChild(pid_);
  // Gives the program up to 5 seconds to end, then goes on either way.
  waitUntil([this] { return ended(); }, std::chrono::seconds(5));
}

bool StartedProgram::ended() {
  // The status is kept once known, so endedChild is not asked again about a child that has ended.
  if (!status_) status_ = suite::host::endedChild(pid_);
  return status_.has_value();
}

std::optional<int> StartedProgram::status() {
  // Called for its effect: it fills status_ if the program has ended since the last look.
  ended();
  return status_;
}

std::vector<std::string> programEnvironment(const std::vector<std::string>& more) {
  std::vector<std::string> environment{"PATH=" + searchPath(), "LANG=C.UTF-8",
                                       std::string("TERM=") + ProgramScreen::kTerminalType};
  // Added behind the fixed entries, not in place of them: a second TERM would stand beside the
  // first.
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

}  // namespace suite::testing
