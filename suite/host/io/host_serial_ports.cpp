/*
 * Opens a serial line through the POSIX devices or, where the setting of its port is the TCP
 * modem's, through openTcpModem, whose messages gather in modemNotes_ until notes() puts them
 * after the devices' own.
 */
#include "suite/host/io/host_serial_ports.h"

#include <utility>

#include "suite/host/io/tcp_modem.h"

namespace suite::host {

HostSerialPorts::HostSerialPorts(SerialDevices devices, int writeLimitMs)
    : devices_(std::move(devices), writeLimitMs), writeLimitMs_(writeLimitMs) {}

SerialPorts::Opened HostSerialPorts::open(const SerialLine& line) {
  // Port 1 looks at index 0; a number outside 1 to 4 skips the lookup.
  const bool known = line.port >= 1 && line.port <= 4;
  if (known && devices_.devices()[static_cast<std::size_t>(line.port - 1)] == kTcpModemDevice)
    return openTcpModem(line, std::string(kPhoneBookFile), writeLimitMs_, &modemNotes_);
  return devices_.open(line);
}

std::vector<std::string> HostSerialPorts::notes() const {
  std::vector<std::string> all = devices_.notes();
  all.insert(all.end(), modemNotes_.begin(), modemNotes_.end());
  return all;
}

}  // namespace suite::host
