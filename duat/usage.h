#pragma once

#include "suite/command_line.h"

namespace duat {

inline const suite::ProgramUsage kDuatUsage{
    "avduat", "STATEFILE",
    "The DUAT communication program: a dialing directory of weather-briefing\n"
    "services, a Hayes modem on a serial port, a terminal for the briefing with\n"
    "everything received captured, and the printing of the last briefing. The\n"
    "menu program avrt starts it with the suite state file (STATEFILE) and is\n"
    "started again when it ends.\n\n"
    "Files: avduat.dat (the modem settings and the directory) and duat.tmp (the\n"
    "capture) in the current directory; while avduat runs, avduat.lck holds\n"
    "them, and a second avduat on them is refused.\n"
    "Settings: AV_COM1 ... AV_COM4 (the device of each serial port; default\n"
    "/dev/ttyS0 ... /dev/ttyS3), AV_LPT1 (the printer: a file, a device or\n"
    "|command; default lpt1.prn), AV_MENU (the menu program; default avrt).\n",
    1, 1};

}  // namespace duat
