#pragma once

#include "suite/base/clock.h"
#include "suite/base/colors.h"
#include "suite/devices/printer.h"
#include "suite/devices/watched_descriptors.h"
#include "suite/files/disk.h"
#include "suite/files/file_finder.h"
#include "suite/input/key.h"
#include "suite/program/program_hook.h"
#include "suite/screen/console.h"
#include "suite/screen/terminal.h"

namespace suite {

// Everything a screen reaches of the machine. Screens get it by reference;
// there are no globals. The owner (main, or a test) keeps the parts alive.
class Platform {
 public:
  Platform(Terminal& screen, Clock& systemClock, Disk& files, Printers& printerPorts)
      : terminal(screen), clock(systemClock), disk(files), printers(printerPorts), finder(files) {}

  Console console;
  Terminal& terminal;
  Clock& clock;
  Disk& disk;
  Printers& printers;
  FileFinder finder;
  ColorRoles colors;

  // The program-wide key (Alt+Q in the logbook), applied by waitKey and
  // pollKey before the screen sees the key. It does not return when it acts.
  ProgramHook<Key> programKey;
  // What the program does when the system asks it to end (a hang-up or a
  // termination) during a wait: it saves what it can without asking. The
  // wait then ends the program (ProgramEnd endRequested) in any case.
  ProgramHook<EndRequest> onEndRequest;
  // Descriptors the key waits look after while they block (the serial line
  // of a connection).
  WatchedDescriptors watches;
};

}  // namespace suite
