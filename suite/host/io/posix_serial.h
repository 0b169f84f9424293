#pragma once

#include <array>
#include <string>
#include <vector>

#include "suite/devices/serial.h"

namespace suite::host {

// The device of each serial port 1 to 4; an empty name is no device.
using SerialDevices = std::array<std::string, 4>;

// The settings AV_COM1 ... AV_COM4, else /dev/ttyS0 ... /dev/ttyS3.
SerialDevices serialDevicesFromEnvironment();

// The serial ports of the host, through termios. A port is opened without
// becoming the controlling terminal, non-blocking and closed on exec, and
// locked with flock so a second program cannot take it. Its settings are
// saved and the line made raw: the given speed, parity, data and stop bits,
// local (no carrier needed), hang-up on close, no flow control and no
// translation of any byte either way. What the line received before the
// open (a modem's late answer to the last connection) is discarded once the
// settings are applied. The saved settings are put back on
// close, and also when the program crashes while the port is open. A device
// that carries bytes but keeps its own parity and character size (a
// pseudo-terminal) is used with them; one that refuses the speed or the
// whole setting is a device fault. Writes and drains give up after
// writeLimitMs.
class PosixSerialPorts : public SerialPorts {
 public:
  static constexpr int kWriteLimitMs = 2000;

  explicit PosixSerialPorts(SerialDevices devices, int writeLimitMs = kWriteLimitMs);

  Opened open(const SerialLine& line) override;
  // What the user should be told when the program ends: each port that
  // could not be opened for want of the right to (its device, why, and how
  // to get the right), once a failed open.
  const std::vector<std::string>& notes() const { return notes_; }
  const SerialDevices& devices() const { return devices_; }

 private:
  SerialDevices devices_;
  std::vector<std::string> notes_;
  int writeLimitMs_;
};

}  // namespace suite::host
