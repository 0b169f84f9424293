/*
 * Holds the help text and the command-line description of avpl, put together when the program
 * starts.
 */
#pragma once

#include <string>

#include "suite/program/command_line.h"

namespace logbook {

// The printer settings come from the shared helper and land in the middle of a sentence, between
// two commas, so its text must fit there without a closing full stop or line break.
inline const std::string kLogbookAbout =
    "The pilot logbook: the pilot's profile, hour totals and currency figures,\n"
    "flight entry, the printed logbook and the reset of the logged hours. The\n"
    "menu program avrt starts it with the suite state file (STATEFILE) and is\n"
    "started again when the logbook ends.\n\n"
    "Files: pl.dat and pllog.dat in the current directory, or under d:\\avpro\\\n"
    "with storage option 1; avwrnd.dat on the data drive is looked for on return.\n"
    "While avpl runs, pl.lck beside pl.dat holds the logbook: a second avpl on\n"
    "it is refused. Links to files kept elsewhere are followed and stay links.\n"
    "Settings: AV_DRIVE_A ... AV_DRIVE_Z (the host directory of a drive letter),\n" +
    suite::printerSettingHelp("avpl", true, {"as a PDF", "current directory"}) +
    ", AV_MENU (the menu program; default avrt beside avpl).\n";

// Has to stay below kLogbookAbout, which must be built before it is used here.
inline const suite::ProgramUsage kLogbookUsage{"avpl", "STATEFILE", kLogbookAbout, 1, 1};

}  // namespace logbook
