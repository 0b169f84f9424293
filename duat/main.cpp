/*
 * Starts the dial program as a host process: the command line is checked first, then
 * runStateProgram gets a callback that builds Duat and runs it. serialPorts lives outside that
 * callback because the notes callback reads it too.
 */
#include <filesystem>

#include "duat/duat.h"
#include "duat/model/settings_file.h"
#include "duat/usage.h"
#include "suite/host/io/host_serial_ports.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/posix_open_file.h"
#include "suite/host/program_runner.h"

int main(int argc, char** argv) {
  if (const auto status = suite::host::checkProgramCommandLine(duat::kDuatUsage, argc, argv)) {
    return *status;
  }
  const suite::host::HeldFile settingsFile{
      [](const suite::SuiteState&) { return std::optional<std::string>(duat::kSettingsFile); },
      "the dialing directory"};
  suite::host::HostSerialPorts serialPorts(suite::host::serialDevicesFromEnvironment());
  return suite::host::runStateProgram(
      argc, argv, settingsFile,
      [&serialPorts](suite::Platform& platform, suite::SuiteState& state) {
        // Both objects are declared before Duat, which borrows the file creator, so they outlast
        // it when startDuat leaves by an exception.
        const suite::host::PosixDisk disk(std::filesystem::current_path(), {});
        suite::host::PosixFileCreator files(disk);
        duat::Duat(platform, state, serialPorts, files).startDuat();
      },
      suite::host::Printing::reports, [&serialPorts] { return serialPorts.notes(); });
}
