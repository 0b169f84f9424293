#include "bench/report_workspace.h"

#include <stdexcept>

#include "bench/floors.h"
#include "logbook/demo/demo_logbook.h"
#include "logbook/logbook.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"
#include "suite/exits.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/platform.h"
#include "suite/suite_state.h"
#include "suite/testing/virtual_terminal.h"

namespace bench {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSuiteDate = "12-25-89";

suite::SuiteState reportState() {
  suite::SuiteState state;
  state.suiteDate = kSuiteDate;
  state.setOption(13, 0);
  state.setOption(20, 2);
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
  for (std::size_t slot = 1; slot <= kDemoAircraft.size(); ++slot)
    state.aircraftList[slot] = kDemoAircraft[slot - 1];
  return state;
}

void writeFile(suite::Disk& disk, std::string_view name, std::string_view bytes) {
  if (const suite::DiskStatus status = disk.replaceFile(name, bytes); !status.ok()) {
    throw std::runtime_error("cannot write " + std::string(name) + ": " + status.reason);
  }
}

}  // namespace

void writeDemoLogbook(const fs::path& directory, std::string_view suiteDate, std::optional<int> flightCount) {
  const std::optional<logbook::DemoLogbook> demo = logbook::makeDemoLogbook(suiteDate);
  if (!demo) throw std::runtime_error("no demonstration logbook");
  const int flights = flightCount.value_or(static_cast<int>(demo->flights.size()));
  std::string log;
  for (int i = 0; i < flights; ++i) {
    log += logbook::flightRecordBytes(demo->flights[static_cast<std::size_t>(i) % demo->flights.size()]);
  }
  suite::host::PosixDisk disk(directory, {});
  writeFile(disk, "pllog.dat", log);
  writeFile(disk, "pl.dat", logbook::profileBytes(demo->profile));
  writeFile(disk, "avwrnd.dat", "");
}

ReportWorkspace::ReportWorkspace(int flightCount) : flightCount_(flightCount) {
  writeDemoLogbook(directory_.path(), kSuiteDate, flightCount);
}

void ReportWorkspace::printReport() {
  suite::testing::VirtualTerminal terminal;
  terminal.type("PA");
  suite::testing::FixedClock clock;
  suite::host::PosixDisk disk(directory_.path(), {});
  suite::host::HostPrinters printers({kPrinterFile, "lpt2.prn", "lpt3.prn"}, directory_.path());
  suite::Platform platform(terminal, clock, disk, printers);
  suite::SuiteState state = reportState();
  try {
    logbook::Logbook(platform, state).startLogbook();
  } catch (const suite::ProgramEnd& end) {
    if (end.next == suite::ProgramEnd::Next::startMenu && terminal.scriptDone()) return;
  }
  throw std::runtime_error("the report did not run to its end:\n" + terminal.lastScreen());
}

std::string ReportWorkspace::printedBytes() const { return fileBytes(printedFile()); }

void ReportWorkspace::removePrinted() const { fs::remove(printedFile()); }

}  // namespace bench
