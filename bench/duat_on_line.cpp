/*
 * Brings avduat in two steps to a terminal that is ready to receive: the constructor starts it
 * with AV_COM1 naming the line and waits for the dial screen, then openTerminal presses Enter and
 * waits again. Each wait has its own limit, and a failure carries the screen's text.
 */
#include "bench/duat_on_line.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

#include "duat/model/capture_file.h"
#include "duat/model/settings_file.h"
#include "suite/console.h"
#include "suite/testing/state_file_text.h"

namespace bench {
namespace fs = std::filesystem;
namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);

// A file that is not there counts as 0 bytes, so openTerminal can poll for the capture before the
// program has made it.
std::uintmax_t sizeOf(const fs::path& path) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(path, missing);
  return missing ? 0 : size;
}

// The state file and the settings of manual entry 10, written into directory.
const fs::path& withDuatFiles(const fs::path& directory) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // program starts.
  std::ofstream(directory / "state.txt")
      << suite::testing::stateFileText({.textColor = 7, .backgroundColor = 1});
  duat::StoredSettings settings;
  settings.selectedEntry = duat::kEntries;
  std::ofstream(directory / std::string(duat::kSettingsFile), std::ios::binary)
      << duat::settingsFileBytes(settings);
  return directory;
}

}  // namespace

// withDuatFiles runs while program_ is being initialised, so directory_ has to be declared before
// it. Destruction goes the other way: the program goes before its directory.
DuatOnLine::DuatOnLine(const fs::path& program, suite::host::PseudoTerminal& line,
                       suite::testing::ProgramScreen& screen)
    : line_(line),
      screen_(screen),
      program_(program, {"avduat", "state.txt"},
               suite::testing::programEnvironment({"AV_COM1=" + line.devicePath()}),
               withDuatFiles(directory_.path()), screen) {
  if (!suite::testing::waitUntil([&] { return screen_.rowHolds(1, U"D U A T   C O M M U N I C A T I O N"); },
                                 kStartLimit))
    throw std::runtime_error("no dial screen:\n" + screen_.shown());
}

void DuatOnLine::openTerminal() {
  screen_.type("\r");
  // The size must equal the header exactly, so nothing may be sent on the line before this
  // returns: captured bytes would make the condition fail.
  const auto terminalOpen = [&] {
    return screen_.rowHolds(suite::Console::kRows, U"Alt-H (Hang up") && line_.raw() &&
           sizeOf(capture()) == captureHeaderBytes();
  };
  if (!suite::testing::waitUntil(terminalOpen, kStartLimit))
    throw std::runtime_error("no terminal:\n" + screen_.shown());
}

fs::path DuatOnLine::capture() const { return directory_.path() / std::string(duat::kCaptureFile); }

// Measured on a header made from default values, so the wait in openTerminal relies on the real
// header having the same length.
std::uintmax_t DuatOnLine::captureHeaderBytes() const { return duat::captureHeader({}).size(); }

}  // namespace bench
