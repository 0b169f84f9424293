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
  // What the user should be told at the end: the devices'
  // (PosixSerialPorts::notes), then the built-in modem's (a phone book or
  // an entry of it refused, a program that could not start).
  std::vector<std::string> notes() const;

 private:
  PosixSerialPorts devices_;
  int writeLimitMs_;
  std::vector<std::string> modemNotes_;
};

}  // namespace suite::host
