/*
 * Builds the help text of avduat at start-up and bundles it with the program's name and its
 * STATEFILE operand into one usage value. The text is joined first and the usage value is made
 * from it, so the order of the two definitions matters.
 */
#pragma once

#include <string>

#include "suite/program/command_line.h"

namespace duat {

// Not a plain constant: the printer setting's part comes from a call, so the string is joined
// during dynamic initialization. The literals on either side carry the comma and space around that
// part, so an edit there must keep them.
inline const std::string kDuatAbout =
    "The DUAT communication program: a dialing directory of weather-briefing\n"
    "services, a Hayes modem on a serial port, a terminal for the briefing with\n"
    "everything received captured, and the printing of the last briefing. The\n"
    "menu program avrt starts it with the suite state file (STATEFILE) and is\n"
    "started again when it ends.\n\n"
    "Files: avduat.dat (the modem settings and the directory) and duat.tmp (the\n"
    "capture) in the current directory; while avduat runs, avduat.lck holds\n"
    "them, and a second avduat on them is refused.\n"
    "Settings: AV_COM1 ... AV_COM4 (the device of each serial port; default\n"
    "/dev/ttyS0 ... /dev/ttyS3), " +
    suite::printerSettingHelp("avduat", false, {"|command,", "in DIR"}) +
    ", AV_MENU (the menu program; default avrt).\n\n"
    "AV_COM1=modem:tcp makes port 1 a built-in Hayes modem that dials over the\n"
    "internet: an entry's telephone field holds HOST or HOST:PORT (23 when none;\n"
    "[ADDRESS]:PORT for IPv6), or a number looked up in the phone book\n"
    "avphone.dat in the current directory (a line NUMBER HOST[:PORT]; # starts a\n"
    "comment). A dialing code such as 9, before the host is dropped. Port 23, or\n"
    "a far end that negotiates, is telnet (terminal DUMB, window 80 x 24).\n"
    "Answers: CONNECT, BUSY (refused), NO CARRIER (no such name, no route, a\n"
    "number not in the book, the far end gone), NO ANSWER (S7 seconds).\n"
    "A USB modem or serial device instead: AV_COM1=/dev/ttyACM0 (or the like);\n"
    "its group, usually dialout, must include the user (sudo usermod -aG dialout\n"
    "$USER, then log in again). A port the user may not open is named on\n"
    "standard error when the program ends.\n";

// Must stay below kDuatAbout, which has to be initialized before it is used here.
inline const suite::ProgramUsage kDuatUsage{"avduat", "STATEFILE", kDuatAbout, 1, 1};

}  // namespace duat
