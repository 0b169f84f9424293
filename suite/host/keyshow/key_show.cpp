#include "suite/host/keyshow/key_show.h"

#include <string>

#include "suite/exits.h"
#include "suite/host/program_runner.h"
#include "suite/key.h"
#include "suite/key_wait.h"

namespace suite::host {
namespace {

constexpr int kFirstLogRow = 6;
constexpr int kLogRows = 18;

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

std::string describe(int number, Key key) {
  std::string codes = key.isExtended() ? "0," + std::to_string(key.code()) : std::to_string(key.code());
  return "#" + std::to_string(number) + " " + key.name() + " = " + codes;
}

void showKeys(Platform& platform, SuiteState* state) {
  drawFrame(platform);
  for (int number = 1;; ++number) {
    const Key key = waitKey(platform);
    const int row = kFirstLogRow + (number - 1) % kLogRows;
    platform.console.blankAt(row, 1, Console::kColumns);
    platform.console.writeAt(row, 1, describe(number, key));
    if (key.isScan(scan::kF10)) throw ProgramEnd{ProgramEnd::Next::exitToSystem};
    if (state != nullptr && key.isScan(scan::kAltM)) {
      state->setOption(20, 99.0F);
      throw ProgramEnd{ProgramEnd::Next::startMenu};
    }
  }
}

}  // namespace

int keyShowMain(int argc, char** argv) {
  if (argc > 1) {
    return runStateProgram(argc, argv, [](Platform& platform, SuiteState& state) {
      checkSuiteState(platform, state.suiteDate);
      showKeys(platform, &state);
    });
  }
  return runPlainProgram(argc, argv, [](Platform& platform) { showKeys(platform, nullptr); });
}

}  // namespace suite::host
