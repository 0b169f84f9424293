#pragma once

#include <string>
#include <string_view>

#include "duat/model/dial_settings.h"

namespace duat {

// An entry can be dialed when its name and its telephone number, without the
// blanks at either end, are both longer than 2 characters.
bool isDialable(const DirectoryEntry& entry);

// Blank line parameters made usable: a blank parity or data bits give N and
// 8 together, a blank stop bit gives 1. True when anything changed.
bool repairLineParameters(DirectoryEntry& entry);

// "ATD", the dialing type and the dialing code, without trailing blanks.
std::string dialPrefix(const DialSettings& settings);
// The telephone number without trailing blanks.
std::string dialNumber(const DirectoryEntry& entry);
// What dials the modem: prefix, number and carriage return, then the
// carriage return that ends the line.
std::string dialCommand(std::string_view prefix, std::string_view number);
// What hangs the modem up: the escape to command mode, sent between two
// quiet pauses of the guard time, then the hang-up command.
inline constexpr std::string_view kEscapeToCommandMode = "+++";
inline constexpr std::string_view kHangUpCommand = "ATH0\r";
// Whether a dialing text holds a control character (a byte below 32): the
// modem would take it as the end of the command and the rest as commands of
// their own, so such a text is never sent.
bool holdsControlCharacter(std::string_view text);

// The port's line for an entry: "COM1:1200,E,7,1", the speed without its
// trailing blank.
std::string serialLineText(const DialSettings& settings, const DirectoryEntry& entry);

}  // namespace duat
