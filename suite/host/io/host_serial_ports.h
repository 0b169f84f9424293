#pragma once

#include <string>
#include <vector>

#include "suite/host/io/posix_serial.h"

namespace suite::host {

// The serial ports as the DUAT program has them: each the device its
// setting names (PosixSerialPorts), or the built-in modem that dials over
// TCP where the setting is "modem:tcp" (tcp_modem.h), with its phone book
// in the current directory.
class HostSerialPorts : public SerialPorts {
 public:
  explicit HostSerialPorts(SerialDevices devices, int writeLimitMs = PosixSerialPorts::kWriteLimitMs);

  Opened open(const SerialLine& line) override;
  // What the user should be told at the end (PosixSerialPorts::notes).
  const std::vector<std::string>& notes() const { return devices_.notes(); }

 private:
  PosixSerialPorts devices_;
  int writeLimitMs_;
};

}  // namespace suite::host
