#pragma once

#include <string>

#include "duat/model/dial_settings.h"
#include "duat/model/settings_file.h"
#include "suite/base/colors.h"
#include "suite/devices/serial.h"
#include "suite/files/open_file.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace duat {

// What the dispatch loop runs next.
enum class Screen { startUp, dial, help, editDirectory, connection, printReport, leave };

// How a connection starts: dialing the selected service, or with the line
// open for the user to dial by hand.
enum class DialMode { dialing, manual };
struct DialRequest {
  DialMode mode = DialMode::manual;
  std::string prefix;  // "ATDT" and the dialing code
  std::string number;
};

// The working values of one run of the DUAT program, handed to every screen.
// The program object owns it; the rest is borrowed from main.
struct DuatContext {
  DuatContext(suite::Platform& machine, suite::SuiteState& suiteState, suite::SerialPorts& ports,
              suite::FileCreator& creator)
      : platform(machine), state(suiteState), serialPorts(ports), files(creator) {}

  suite::Platform& platform;
  suite::SuiteState& state;
  suite::SerialPorts& serialPorts;
  suite::FileCreator& files;

  DialSettings dialSettings;
  DialingDirectory dialingDirectory = defaultDirectory();
  int selectedEntry = 1;
  // Set by every change that must reach the settings file; the leave then saves it.
  bool directoryChanged = false;
  DialRequest dialRequest;

  DirectoryEntry& selected() { return entryOf(dialingDirectory, selectedEntry); }
  StoredSettings stored() const { return {dialSettings, dialingDirectory, selectedEntry}; }
};

}  // namespace duat
