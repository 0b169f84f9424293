#include <iostream>
#include <string>

#include "logbook/demo/demo_logbook.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/write_signals.h"
#include "suite/program/command_line.h"

// avpl-demo DIRECTORY MM-DD-YY: writes a demonstration "pl.dat" and
// "pllog.dat" for that suite date into the directory. Files already there are
// left as they are.
namespace {

const suite::ProgramUsage kDemoUsage{
    "avpl-demo", "DIRECTORY MM-DD-YY",
    "Writes a demonstration logbook (pl.dat and pllog.dat: a pilot, three dozen\n"
    "flights of two years and currency entries) around the suite date MM-DD-YY\n"
    "into DIRECTORY. A logbook already there is left as it is.\n",
    2, 2};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = suite::checkCommandLine(kDemoUsage, argc, argv, std::cout, std::cerr))
    return *status;
  suite::host::ignoreWriteSignals();
  const std::optional<logbook::DemoLogbook> demo = logbook::makeDemoLogbook(argv[2]);
  if (!demo) {
    std::cerr << "avpl-demo: " << argv[2] << " is not a date of the form MM-DD-YY\n";
    return 2;
  }
  suite::host::PosixDisk disk(argv[1], {});
  for (const char* name : {"pl.dat", "pllog.dat"}) {
    if (disk.readFile(name).status.error != suite::DiskError::fileNotFound) {
      std::cerr << "avpl-demo: " << argv[1] << " already holds " << name
                << "; the logbook is left as it is\n";
      return 0;
    }
  }
  std::string log;
  for (const logbook::FlightRecord& flight : demo->flights) log += logbook::flightRecordBytes(flight);
  for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"pllog.dat", log},
                                    {"pl.dat", logbook::profileBytes(demo->profile)}}) {
    const suite::DiskStatus status = disk.replaceFile(name, bytes);
    if (!status.ok()) {
      std::cerr << "avpl-demo: cannot write " << name << " in " << argv[1] << ": " << status.reason << "\n";
      return 1;
    }
  }
  return 0;
}
