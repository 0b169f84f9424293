#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "suite/devices/serial.h"

namespace suite::host {

// The device name of the built-in modem (AV_COMn=modem:tcp).
constexpr std::string_view kTcpModemDevice = "modem:tcp";
// Its phone book, in the current directory: one "NUMBER HOST[:PORT]" or
// "NUMBER exec:PROGRAM ARG..." a line (suite/devices/modem/dial_string.h).
constexpr std::string_view kPhoneBookFile = "avphone.dat";

// The built-in modem as a serial port of the line's speed: a Hayes modem
// (suite/modem/hayes_modem.h) whose dials are TCP connections. The phone
// book is read at the open (phone_book_file.h: none when the file is
// missing, or refused, with the reason added to notes). A number of the
// book that names a program starts it as the far end (program_line.h):
// CONNECT when it runs, NO CARRIER when it ends or cannot start (the
// reason added to notes); a hang-up ends it.
// Name look-ups run on a thread of their own so the port's descriptor never
// waits for them; connections are made without waiting, bounded by S7. The
// descriptor is readable when the modem has bytes for the terminal, a
// connection has news or a time of the modem is due, and at no other time.
// What waits for the far end is bounded: a write waits at most writeLimitMs
// for the backlog to have room, the far end is not read while answers to it
// wait, and one that takes nothing for S7 seconds is hung up on. A drain
// returns at once (the modem has taken every byte written), so the escape
// and the hang-up always reach the modem. Every
// socket is closed by a hang-up, a close of the port and its destruction,
// and none is inherited by a program started later.
SerialPorts::Opened openTcpModem(const SerialLine& line, const std::filesystem::path& phoneBook,
                                 int writeLimitMs, std::vector<std::string>* notes = nullptr);

}  // namespace suite::host
