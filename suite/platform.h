#pragma once

#include <functional>

#include "suite/clock.h"
#include "suite/colors.h"
#include "suite/console.h"
#include "suite/disk.h"
#include "suite/file_finder.h"
#include "suite/key.h"
#include "suite/printer.h"
#include "suite/terminal.h"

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

  // The program-wide key, applied by every key wait before the screen sees
  // the key (Alt+Q in the logbook). It does not return when it acts.
  std::function<void(Key)> programKey;
  // Called while a key wait idles (the DUAT terminal pumps its line there).
  std::function<void()> idle;
};

}  // namespace suite
