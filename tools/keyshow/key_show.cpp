/*
 * Shows each key pressed with its name and codes, below a frame of sample glyphs and colours.
 * keyShowMain picks the way to run: with a watched pipe, with a suite state, or plain; showKeys
 * then draws the frame and loops over waitKey. The loop has no normal end: it is left by throwing
 * ProgramEnd, which the runner around it has to receive. Text from the pipe arrives through a
 * callback and has a row of its own, apart from the key log.
 */
#include "tools/keyshow/key_show.h"

#include <iostream>
#include <string>
#include <string_view>

#include "suite/base/exits.h"
#include "suite/host/io/named_pipe.h"
#include "suite/host/program_runner.h"
#include "suite/host/terminal_type.h"
#include "suite/input/key.h"
#include "suite/program/command_line.h"
#include "suite/ui/key_wait.h"
#include "suite/ui/menu_return.h"

namespace keyshow {
namespace {

constexpr int kFirstLogRow = 6;
// The log fills rows 6 to 23 (6 + 18 - 1), which leaves row 24 to the pipe.
constexpr int kLogRows = 18;
constexpr int kLineRow = 24;
constexpr std::size_t kLineShown = 74;

// A named pipe watched while the tool waits for keys: what arrives is shown
// on row 24. When its last writer has gone the watch ends.
class ShownLine {
 public:
  // The callback holds this object's address, so the object must stay where it is for as long as
  // the watch lasts.
  ShownLine(suite::Platform& platform, const std::string& path)
      : platform_(platform),
        pipe_(path),
        watch_(platform.watches.watch(pipe_.descriptor(), [this] { take(); })) {}

 private:
  void take() {
    const suite::host::NamedPipeReader::Taken taken = pipe_.take();
    received_ += taken.bytes;
    // A pipe without writers would go on being reported as ready, so the watch is dropped at the
    // end; the text received stays and is shown once more with the other label.
    if (taken.ended) watch_.reset();
    show(taken.ended ? "Line ended: " : "Line: ");
  }

  void show(std::string_view label) {
    // Everything received is kept, but only its last 74 bytes are shown: after 100 bytes the tail
    // starts at offset 26.
    const std::string_view tail =
        std::string_view(received_).substr(received_.size() > kLineShown ? received_.size() - kLineShown : 0);
    // Blanked first, so that a shorter text leaves nothing of a longer one behind.
    platform_.console.blankAt(kLineRow, 1, suite::Console::kColumns);
    platform_.console.writeAt(kLineRow, 1, std::string(label) + std::string(tail));
  }

  suite::Platform& platform_;
  // Declared before the watch on purpose: members are built in this order, and the watch needs the
  // descriptor. Destruction runs the other way, so the watch goes before its pipe.
  suite::host::NamedPipeReader pipe_;
  suite::WatchedDescriptors::Watch watch_;
  std::string received_;
};

void drawFrame(suite::Platform& platform) {
  platform.console.setColors(7, 0);
  platform.console.clear();
  platform.console.setColors(15, 1);
  // A full row of blanks lays the coloured bar that the title is then written on.
  platform.console.writeAt(1, 1, std::string(suite::Console::kColumns, ' '));
  platform.console.writeAt(1, 3, "Key show: press keys, F10 ends");
  platform.console.setColors(7, 0);
  platform.console.writeAt(2, 1,
                           suite::host::sendsEightBitMeta()
                               ? "Alt: Esc and the key, or the key with the eighth bit set (AV_8BIT_META)"
                               : "Alt: Esc and the key");
  // Line characters, pictures and letters of the upper half, for the glyph checks.
  platform.console.writeAt(3, 1, "Glyphs: \xB3\xC4\xC2\xC1\x01\x7F\xE9\x82\x1A\x1B");
  platform.console.setColors(14, 1);
  platform.console.writeAt(4, 1, "Yellow on blue");
  // 31 is bright white, 15, plus 16 for blinking.
  platform.console.setColors(31, 4);
  platform.console.writeAt(4, 20, "Blinking white on red");
  // Back to the plain colours, which the key log written after this frame relies on.
  platform.console.setColors(7, 0);
}

std::string describe(int number, suite::Key key) {
  // An extended key is shown as two codes, a 0 and then its own, which keeps it apart from an
  // ordinary key with the same number.
  std::string codes = key.isExtended() ? "0," + std::to_string(key.code()) : std::to_string(key.code());
  return "#" + std::to_string(number) + " " + key.name() + " = " + codes;
}

// A null state means a run outside the suite, where Alt+M is shown like any other key.
void showKeys(suite::Platform& platform, suite::SuiteState* state) {
  drawFrame(platform);
  for (int number = 1;; ++number) {
    const suite::Key key = suite::waitKey(platform);
    // The rows are used in a ring: key 1 goes to row 6, key 18 to row 23, and key 19 overwrites
    // row 6.
    const int row = kFirstLogRow + (number - 1) % kLogRows;
    platform.console.blankAt(row, 1, suite::Console::kColumns);
    platform.console.writeAt(row, 1, describe(number, key));
    // Tested after the key has been written, so F10 and Alt+M appear in the log as well.
    if (key.isScan(suite::scan::kF10)) throw suite::ProgramEnd{suite::ProgramEnd::Next::exitToSystem};
    if (state != nullptr && key.isScan(suite::scan::kAltM)) {
      // Has to be set before the throw, which leaves the loop at once.
      state->setLogbookFunction(suite::SuiteState::kQuitLogbookFunction);
      throw suite::ProgramEnd{suite::ProgramEnd::Next::startMenu};
    }
  }
}

}  // namespace

const suite::ProgramUsage kKeyShowUsage{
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
  if (const auto status = suite::checkCommandLine(kKeyShowUsage, argc, argv, std::cout, std::cerr))
    return *status;
  // Tried before the state file. This way runs without a suite state, so Alt+M does not lead to
  // the menu here.
  if (argc > 2 && std::string_view(argv[1]) == "--line") {
    const std::string path = argv[2];
    return suite::host::runPlainProgram(argc, argv, [&path](suite::Platform& platform) {
      // A named object, so that the pipe is watched until showKeys is left by its exception; a
      // temporary would end the watch before the first key.
      const ShownLine line(platform, path);
      showKeys(platform, nullptr);
    });
  }
  if (argc > 1) {
    return suite::host::runStateProgram(argc, argv, {},
                                        [](suite::Platform& platform, suite::SuiteState& state) {
                                          suite::checkSuiteState(platform, state.suiteDate);
                                          showKeys(platform, &state);
                                        });
  }
  return suite::host::runPlainProgram(argc, argv,
                                      [](suite::Platform& platform) { showKeys(platform, nullptr); });
}

}  // namespace keyshow
