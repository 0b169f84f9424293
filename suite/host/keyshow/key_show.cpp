/*
 * Logs each key pressed with its number, name and codes, under a frame of sample glyphs and
 * colours. keyShowMain chooses from the arguments between a plain run, a run with a watched pipe
 * and a run with a suite state, and each of them ends up in showKeys. That loop has no normal
 * return: it is left by throwing ProgramEnd. With a pipe, ShownLine draws on its own row from a
 * watch callback while showKeys waits for keys.
 */
#include "suite/host/keyshow/key_show.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "suite/command_line.h"
#include "suite/exits.h"
#include "suite/host/program_runner.h"
#include "suite/key.h"
#include "suite/key_wait.h"
#include "suite/menu_return.h"

namespace suite::host {
namespace {

constexpr int kFirstLogRow = 6;
// Rows 6 to 23, so the log ends just above the row kept for the pipe.
constexpr int kLogRows = 18;
constexpr int kLineRow = 24;
constexpr std::size_t kLineShown = 74;

// A named pipe watched while the tool waits for keys: what arrives is shown
// on row 24. When its last writer has gone the watch ends.
class ShownLine {
 public:
  // O_NONBLOCK lets the open return before the pipe has a writer, and lets take read until nothing
  // is left. The callback holds this object's address, which is why it cannot be copied.
  ShownLine(Platform& platform, const std::string& path)
      : platform_(platform), descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (descriptor_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    watch_ = platform.watches.watch(descriptor_, [this] { take(); });
  }
  ~ShownLine() {
    // The watch ends before the descriptor is closed, so a closed number is never watched.
    watch_.reset();
    ::close(descriptor_);
  }
  ShownLine(const ShownLine&) = delete;
  ShownLine& operator=(const ShownLine&) = delete;

 private:
  void take() {
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(descriptor_, buffer, sizeof buffer)) > 0)
      received_.append(buffer, static_cast<std::size_t>(count));
    // A read of 0 means that the last writer has closed the pipe; EAGAIN means that it is empty
    // but still open. Any other error ends the watch as well.
    const bool ended = count == 0 || errno != EAGAIN;
    // A pipe without writers stays ready, so a watch kept on it would call take again and again.
    if (ended) watch_.reset();
    show(ended ? "Line ended: " : "Line: ");
  }

  void show(std::string_view label) {
    // Only the newest 74 bytes are shown: of 100 received, those from offset 26 on.
    const std::string_view tail =
        std::string_view(received_).substr(received_.size() > kLineShown ? received_.size() - kLineShown : 0);
    platform_.console.blankAt(kLineRow, 1, Console::kColumns);
    platform_.console.writeAt(kLineRow, 1, std::string(label) + std::string(tail));
  }

  Platform& platform_;
  int descriptor_;
  WatchedDescriptors::Watch watch_;
  std::string received_;
};

void drawFrame(Platform& platform) {
  platform.console.setColors(7, 0);
  platform.console.clear();
  platform.console.setColors(15, 1);
  platform.console.writeAt(1, 1, std::string(Console::kColumns, ' '));
  platform.console.writeAt(1, 3, "Key show: press keys, F10 ends");
  platform.console.setColors(7, 0);
  // Line characters, pictures and letters of the upper half, for the glyph checks.
  platform.console.writeAt(3, 1, "Glyphs: \xB3\xC4\xC2\xC1\x01\x7F\xE9\x82\x1A\x1B");
  platform.console.setColors(14, 1);
  platform.console.writeAt(4, 1, "Yellow on blue");
  platform.console.setColors(31, 4);
  platform.console.writeAt(4, 20, "Blinking white on red");
  platform.console.setColors(7, 0);
}

// An extended key shows a 0 before its code, which tells it from an ordinary key with the same
// code.
std::string describe(int number, Key key) {
  std::string codes = key.isExtended() ? "0," + std::to_string(key.code()) : std::to_string(key.code());
  return "#" + std::to_string(number) + " " + key.name() + " = " + codes;
}

void showKeys(Platform& platform, SuiteState* state) {
  drawFrame(platform);
  for (int number = 1;; ++number) {
    const Key key = waitKey(platform);
    // The log wraps round: key 18 is on row 23 and key 19 overwrites row 6. The row is blanked
    // first because the new text may be shorter.
    const int row = kFirstLogRow + (number - 1) % kLogRows;
    platform.console.blankAt(row, 1, Console::kColumns);
    platform.console.writeAt(row, 1, describe(number, key));
    // Tested after the key is written, so F10 and Alt+M appear in the log too.
    if (key.isScan(scan::kF10)) throw ProgramEnd{ProgramEnd::Next::exitToSystem};
    // Without a suite state there is no menu to return to, and Alt+M is logged like any other key.
    if (state != nullptr && key.isScan(scan::kAltM)) {
      state->setLogbookFunction(SuiteState::kQuitLogbookFunction);
      throw ProgramEnd{ProgramEnd::Next::startMenu};
    }
  }
}

}  // namespace

const ProgramUsage kKeyShowUsage{
    "avkeys",
    "[--line FIFO] [STATEFILE]",
    "The key and glyph tester: every key pressed is shown with its name and its\n"
    "codes as the programs of the suite read it (\"#3 Alt+Q = 0,16\"), above a\n"
    "line of glyphs and colours to check the terminal with. F10 ends it. With a\n"
    "suite state file it runs as a program of the suite: Alt+M returns to the\n"
    "menu program (AV_MENU, default avrt beside avkeys) with logbook function 99.\n"
    "With --line FIFO it also shows what comes through the named pipe FIFO.\n",
    0,
    1,
    {"--line"}};

int keyShowMain(int argc, char** argv) {
  // A status here means that the command line has already settled the run, and the program ends
  // with it.
  if (const auto status = checkCommandLine(kKeyShowUsage, argc, argv, std::cout, std::cerr)) return *status;
  if (argc > 2 && std::string_view(argv[1]) == "--line") {
    const std::string path = argv[2];
    return runPlainProgram(argc, argv, [&path](Platform& platform) {
      // Lives as long as showKeys runs; the ProgramEnd thrown there destroys it on its way out,
      // which ends the watch and closes the pipe.
      const ShownLine line(platform, path);
      showKeys(platform, nullptr);
    });
  }
  if (argc > 1) {
    return runStateProgram(argc, argv, {}, [](Platform& platform, SuiteState& state) {
      checkSuiteState(platform, state.suiteDate);
      showKeys(platform, &state);
    });
  }
  return runPlainProgram(argc, argv, [](Platform& platform) { showKeys(platform, nullptr); });
}

}  // namespace suite::host
