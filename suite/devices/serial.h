#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "suite/base/failure_numbers.h"

namespace suite {

// The line a port is opened with, as in "COM1:1200,E,7,1".
struct SerialLine {
  int port = 1;       // 1 to 4
  int speed = 1200;   // bits a second
  char parity = 'N';  // 'N', 'E' or 'O'
  int dataBits = 8;   // 5 to 8
  int stopBits = 1;   // 1 or 2
  bool operator==(const SerialLine&) const = default;
};

// What a serial line text says: the line, or the failure code of
// opening it (a port outside 1 to 4 is unavailable, 68; a speed, parity, data
// bit or stop bit that is not one of the serial line's is a device fault, 25).
struct SerialLineParse {
  std::optional<SerialLine> line;
  int failure = 0;
};
// Reads "COMn:speed,parity,data,stop". The speeds are the standard ones from
// 75 to 115200.
SerialLineParse parseSerialLine(std::string_view text);

// One open serial port. Every operation returns 0 or a failure number
// (suite/failures.h).
// Destroying the port closes it.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // What the key waits watch: it is readable when bytes have come or the line
  // has gone.
  virtual int descriptor() const = 0;
  // Sends every byte, waiting while the port cannot take more, for at most
  // 2 seconds in all: 0, kDeviceTimeout, or kDeviceIoError.
  virtual int write(std::string_view bytes) = 0;
  // One read of what has been received, at most maxBytes, appended to bytes;
  // does not wait (nothing is appended when nothing is there). 0, or
  // kDeviceIoError when the line has gone (its far end closed).
  virtual int read(std::string& bytes, std::size_t maxBytes) = 0;
  // Waits until every byte written has left the port, at most 2 seconds:
  // 0, kDeviceTimeout or kDeviceIoError.
  virtual int drain() = 0;
  // Puts the line's settings back as they were before the open, gives up the
  // lock and closes the port. Later calls do nothing.
  virtual void close() = 0;
};

// The serial ports 1 to 4 of the machine.
class SerialPorts {
 public:
  virtual ~SerialPorts() = default;

  struct Opened {
    std::unique_ptr<SerialPort> port;  // null when the open failed
    int failure = 0;
  };
  // Opens the port of the line with its settings, locked for this program
  // alone; what the line received before the open is discarded, so a
  // connection reads only what came after it began: kDeviceUnavailable for no such device or one in use,
  // kDeviceFault for a setting the device refuses, kDeviceIoError for another failure.
  virtual Opened open(const SerialLine& line) = 0;
};

}  // namespace suite
