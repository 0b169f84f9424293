#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace suite::host {

// Reads the far end of a pseudo-terminal on a thread of its own, into a
// buffer of kBuffered bytes. The system hands a pseudo-terminal's bytes over
// in small pieces, at a cost a socket does not have; read here, that cost is
// paid beside the loop that passes the bytes on, not in it. Once the buffer
// is full nothing more is read, so a program that writes faster than its
// bytes are taken waits on its terminal, as it would without the thread.
//
// Its descriptors (readable() and two signals to the thread) are
// close-on-exec, and the thread takes no signal: every signal is blocked on
// it.
class TerminalReader {
 public:
  static constexpr std::size_t kBuffered = 256 * 1024;
  // A full buffer is read into again once this much of it is free, so a
  // program that writes faster than its bytes are taken costs a wake-up of
  // the thread per half of the buffer, not per piece taken.
  static constexpr std::size_t kRoomToRead = kBuffered / 2;

  // Null when no thread or descriptor could be had for it. The terminal is
  // non-blocking and stays the caller's; it must outlive the reader.
  static std::unique_ptr<TerminalReader> start(int terminal);

  ~TerminalReader();
  TerminalReader(const TerminalReader&) = delete;
  TerminalReader& operator=(const TerminalReader&) = delete;

  // Readable while bytes wait to be taken, and once the terminal's end was
  // read.
  int readable() const { return readable_; }

  // As read(2) on the terminal: the bytes read, oldest first; -1 with EAGAIN
  // when none wait; once the buffer is empty after the terminal's end, what
  // that read gave (0, or -1 with its errno) every time. Called from one
  // thread only.
  ssize_t take(char* buffer, std::size_t size);

  // Ends the thread, waiting for it; what it read can still be taken.
  void stop();
  bool stopped() const { return !thread_.joinable(); }

 private:
  TerminalReader(int terminal, int readable, int roomMade, int stopSignal);
  void run();
  bool readOnce();
  bool waitForRoom();
  std::size_t room() const;
  void tellReadable();
  void quietWhenEmpty(std::uint64_t taken);

  // The buffer is shared without a lock: the thread alone writes bytes and
  // counts them in written_, the taker alone counts what it took in taken_,
  // so the bytes waiting are those between the two counts, wrapping.
  const int terminal_;
  int readable_;    // counts while told_
  int roomMade_;    // counts when the taker made room the thread waits for
  int stopSignal_;  // counts once the thread is to end
  std::unique_ptr<char[]> buffer_;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> taken_{0};
  std::atomic<bool> told_{false};
  std::atomic<bool> waitingForRoom_{false};
  std::atomic<bool> stopping_{false};
  // The terminal's end: endResult_ and endError_ are set before atEnd_.
  std::atomic<bool> atEnd_{false};
  ssize_t endResult_ = 0;
  int endError_ = 0;
  std::thread thread_;
};

}  // namespace suite::host
