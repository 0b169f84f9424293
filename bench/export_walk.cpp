/*
 * Runs avlx as a process on an emulated screen and sends it a fixed series of keys through a
 * KeyWalk, which times them. Between screens it waits for the text of the key bar on row 25, so
 * that the next key reaches the screen it is meant for. The figures are gathered while the program
 * still runs, and only then is it told to quit.
 */
#include "bench/export_walk.h"

#include <chrono>
#include <string>

#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"

namespace bench {
namespace {

constexpr int kKeyBarRow = 25;

// Y and N go on to the next field as Enter does; every key changes the
// screen (a refused one rings the bell), so that each has an answer to time.
void walkSelection(KeyWalk& walk) {
  const std::string selection = "selection screen";
  // The order matters beyond the timing: the choices these keys leave behind are what Alt-X
  // starts, and walkExport then expects a listing on the display.
  for (const auto& [name, bytes] : {std::pair{"Down", keys::kDown},
                                    {"Down", keys::kDown},
                                    {"Up", keys::kUp},
                                    {"Up", keys::kUp},
                                    {"N", std::string_view("n")},
                                    {"Up", keys::kUp},
                                    {"Y", std::string_view("y")},
                                    {"Up", keys::kUp},
                                    {"Right", keys::kRight},
                                    {"Down", keys::kDown},
                                    {"Down", keys::kDown},
                                    {"Y", std::string_view("y")},
                                    {"C", std::string_view("c")},
                                    {"O", std::string_view("o")},
                                    {"Backspace", std::string_view("\x7f")},
                                    {"Backspace", std::string_view("\x7f")}}) {
    walk.press(selection, name, bytes);
  }
}

}  // namespace

ExportWalk walkExport(const std::filesystem::path& avlx, const std::filesystem::path& directory,
                      int pageTurns) {
  suite::testing::ProgramScreen screen(true);
  suite::testing::StartedProgram program(avlx, {"avlx"}, suite::testing::programEnvironment(), directory,
                                         screen);
  waitForText(screen, kKeyBarRow, U"Alt-Xport");
  // The key bar can be there while other output is still coming. Waiting for 200 ms of quiet keeps
  // start-up drawing out of the first key's time.
  screen.waitQuiet(200, std::chrono::seconds(10));
  KeyWalk walk(screen);
  walkSelection(walk);
  walk.press("selection screen", "Alt-X", keys::kAltX);
  waitForText(screen, kKeyBarRow, U"PgDn    PgUp    Esc");
  for (int turn = 0; turn < pageTurns; ++turn) walk.press("listing", "PgDn", keys::kPageDown);
  walk.press("listing", "PgUp", keys::kPageUp);
  walk.press("listing", "Esc", keys::kEsc);
  waitForText(screen, kKeyBarRow, U"Alt-Xport");
  // Has to come before Alt-Q, as the peak is looked up by the pid of the running program. The
  // division rounds down: 5,000,000 bytes give 4882 kilobytes.
  ExportWalk result{walk.times(), suite::host::peakMemoryBytes(program.pid()) / 1024};
  screen.type(keys::kAltQ);
  // The result is already complete, so the outcome of this wait does not change it.
  suite::testing::waitUntil([&] { return program.ended(); }, std::chrono::seconds(5));
  return result;
}

}  // namespace bench
