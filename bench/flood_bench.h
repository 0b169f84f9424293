#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// How one receiver took the flood.
struct FloodResult {
  double seconds = 0;  // from the first byte sent until the capture held the last
  bool exact = false;  // the capture holds the flood byte for byte
  // Whether the screen showed the flood's last lines; nothing for a receiver
  // whose screen is not looked at.
  std::optional<bool> screenShown;
  // For avduat: the CPU seconds it used in a second online with nothing
  // coming, and while it took the flood.
  std::optional<double> idleCpuSeconds;
  std::optional<double> floodCpuSeconds;
};

// Keys typed while a receiver takes the flood over and over, unpaced.
struct KeysResult {
  std::vector<double> keyMs;      // from each key typed until it was on the line
  double megabytesPerSecond = 0;  // the flood's rate meanwhile
};

// The DUAT benchmark: one flood of fixed pseudo-random bytes, sent as fast
// as a pseudo-terminal pair takes them to a receiver on its other end.
// Each receive runs in a new temporary directory with a new pair; the
// programs get a pseudo-terminal of 80 x 25 as their screen, which is read
// without pause all along. A run that cannot be measured throws
// std::runtime_error with the reason.
class FloodBench {
 public:
  FloodBench(std::size_t bytes, std::filesystem::path duatProgram);

  std::size_t bytes() const { return flood_.size(); }

  // avduat on the manual entry of its directory, in its terminal, capturing
  // to duat.tmp.
  FloodResult receiveWithDuat() const;
  // avduat dialing a service on 127.0.0.1 through its built-in modem
  // (AV_COM1=modem:tcp), the service sending the flood once connected.
  FloodResult receiveThroughTheModem() const;
  // avduat dialing a phone-book number of its built-in modem that starts
  // "cat FEED" on a pseudo-terminal made raw, FEED a named pipe the flood is
  // written into once cat waits on it; flood_program.cpp.
  FloodResult receiveFromAProgram() const;
  // The same "cat FEED" on a raw pseudo-terminal of its own, read by a loop
  // that does nothing else: the fastest the system hands a program's output
  // over a pseudo-terminal; flood_program.cpp.
  FloodResult receiveFromCatOnAPty() const;
  // picocom with no mappings, no escape key and a log file.
  FloodResult receiveWithPicocom() const;
  // A reader on the pair's other end itself: what the pair costs at the least.
  FloodResult receiveOnThePair() const;

  // Keys typed on the screen under the flood, sent over and over as fast as
  // it is taken: avduat through the built-in modem (the key timed until the
  // service has it), avduat on the pair and picocom on the pair (until the
  // pair's far end has it).
  KeysResult keysThroughTheModem() const;
  KeysResult keysWithDuat() const;
  KeysResult keysWithPicocom() const;

 private:
  std::string flood_;
  std::filesystem::path duatProgram_;
  // The rows 1 to 24 of avduat's window once the flood has been shown.
  std::vector<std::u32string> lastWindow_;
};

}  // namespace bench
