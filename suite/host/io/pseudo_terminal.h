#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace suite::host {

// A pseudo-terminal pair standing in for a serial line with a modem on it:
// a program opens the near end (devicePath) as its serial port; the far end
// is the modem's. The pair keeps a descriptor of the near end open itself,
// so the line stays up between two opens and nothing the program sent is
// lost when it closes its port. For tests and the modem of the benchmarks;
// the benchmarks also give a pair to a program as its screen (the near end its
// controlling terminal, the far end where its drawing is read and keys typed).
class PseudoTerminal {
 public:
  // Throws std::runtime_error when the system has no pseudo-terminal to give.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& devicePath() const { return devicePath_; }
  // The near end, for tests that look at its settings themselves.
  int nearEnd() const { return nearEnd_; }

  // Sends bytes to the program, waiting while the line is full; throws
  // std::runtime_error when they cannot go within a few seconds.
  void send(std::string_view bytes);
  // What the program has sent since the last take, without waiting.
  std::string take();
  // Waits at most timeoutMs for bytes from the program; true when some came.
  bool waitReadable(int timeoutMs);
  // Reads at the near end, once, what the far end sent: at most size bytes
  // into buffer, waiting at most timeoutMs for the first. The count read (0
  // when the time ran out). For a reader on the line itself; see makeRaw.
  std::size_t receive(char* buffer, std::size_t size, int timeoutMs);
  // Closes the far end, as a modem that goes away; the program's reads then
  // end. Later sends and takes do nothing.
  void hangUp();

  // The near end's settings, as bytes to compare with an earlier look.
  std::string settings() const;
  // The near end's speed in bits a second (0 for a speed without a number).
  int speed() const;
  // True when the near end passes every byte as it is: no echo, no line
  // editing, no signals, no translation either way, no flow control.
  bool raw() const;
  // Gives the near end the settings of an ordinary terminal (echo, line
  // editing, CR read as LF), as a line another program used last.
  void useTerminalSettings();
  // Makes the near end raw, so that receive gets every byte as sent.
  void makeRaw();
  // The window size a program on the near end finds (and its SIGWINCH).
  void setWindowSize(int rows, int columns);

  // Takes the lock on the near end as another program using the port
  // would, until unlock.
  void lock();
  void unlock();

 private:
  int farEnd_ = -1;
  int nearEnd_ = -1;
  int lockedEnd_ = -1;
  std::string devicePath_;
};

}  // namespace suite::host
