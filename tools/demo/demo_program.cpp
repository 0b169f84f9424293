#include "tools/demo/demo_program.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "suite/host/child_programs.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/system_clock.h"
#include "suite/host/io/write_signals.h"
#include "tools/demo/demo_layout.h"
#include "tools/menu/suite_date.h"

namespace demo {
namespace fs = std::filesystem;
namespace {

constexpr int kFailed = 1;

// The demo data installed with the programs: SUITE_DATA_FROM_BINDIR is the
// data directory as seen from the directory of the programs, so that an
// installed tree can be moved whole.
fs::path installedData() { return suite::host::runningProgramDirectory() / SUITE_DATA_FROM_BINDIR; }

}  // namespace

int runDemoProgram(int argc, char** argv) {
  suite::host::ignoreWriteSignals();
  std::error_code failure;
  const fs::path directory = fs::absolute(argv[1], failure);
  const fs::path data = argc > 2 ? fs::path(argv[2]) : installedData();
  if (!fs::is_directory(data, failure)) {
    std::cerr << "avdemo: the demo data directory " << data.string()
              << " is missing; name one holding airports.csv, users.csv and vors.csv\n";
    return kFailed;
  }
  const fs::path drive = directory / "drive_d";
  fs::create_directories(drive / "avpro", failure);
  if (failure) {
    std::cerr << "avdemo: cannot make " << (drive / "avpro").string() << ": " << failure.message() << '\n';
    return kFailed;
  }
  suite::host::PosixDisk demoDisk(directory, {});
  suite::host::PosixDisk dataDisk(data, {});
  // A fixed suite date lays the logbook out around it, as the menu keeps it.
  const menu::FixedDate fixed = menu::fixedSuiteDate(std::getenv(menu::kFixedDateSetting));
  if (!fixed.problem.empty()) {
    std::cerr << "avdemo: " << fixed.problem << '\n';
    return kFailed;
  }
  suite::host::SystemClock clock;
  const DemoLayout layout = layOutDemo(demoDisk, dataDisk, fixed.day ? *fixed.day : clock.now());
  for (const std::string& made : layout.made) std::cout << "avdemo: made " << made << '\n';
  for (const std::string& why : layout.failures) std::cerr << "avdemo: " << why << '\n';
  if (!layout.ok()) return kFailed;
  // A printer named relative to where the user started stays there.
  if (const fs::path started = fs::current_path(failure); !failure)
    suite::host::anchorPrinterSettings(started);
  fs::current_path(directory, failure);
  if (failure) {
    std::cerr << "avdemo: cannot change to " << directory.string() << ": " << failure.message() << '\n';
    return kFailed;
  }
  suite::host::setSetting("AV_DRIVE_D", drive.string(), true);
  suite::host::setSetting("AV_LPT1", (directory / "lpt1.prn").string(), false);
  if (const std::optional<std::string> menu = suite::host::findSuiteProgram("avrt")) {
    std::cout.flush();
    suite::host::replaceProcessWith(*menu, {"avstate.ini"});
  }
  std::cerr << "avdemo: the menu program avrt cannot be started\n";
  return kFailed;
}

}  // namespace demo
