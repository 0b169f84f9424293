/*
 * Starts picocom on a pseudo-terminal line and holds the constructor until it is ready to receive.
 * A caller can therefore send bytes as soon as the object exists.
 */
#include "bench/picocom_on_line.h"

#include <chrono>
#include <stdexcept>

#include "suite/host/io/processes.h"
#include "testing/doubles/tools_on_path.h"

namespace bench {
namespace fs = std::filesystem;

// The initialisers build on each other in the order the members are declared: the directory gives
// the log its path, and the log's path goes into the program's arguments.
PicocomOnLine::PicocomOnLine(suite::host::PseudoTerminal& line, suite::testing::ProgramScreen& screen)
    : log_(directory_.path() / "picocom.log"),
      program_(suite::testing::requiredTool("picocom"),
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
                log_.string(),
                line.devicePath()},
               suite::testing::programEnvironment(), directory_.path(), screen) {
  // Both signs are needed: a raw line shows that the terminal settings are in force, the log file
  // that logging has begun. If neither wait succeeds in 10 seconds, the throw still destroys the
  // members already built, program_ first.
  if (!suite::testing::waitUntil([&] { return line.raw() && fs::exists(log_); }, std::chrono::seconds(10)))
    throw std::runtime_error("picocom did not open the line");
}

}  // namespace bench
