#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "suite/host/io/pseudo_terminal.h"

namespace bench {

// count fixed pseudo-random bytes (every byte value, the same in every run).
std::string floodBytes(std::size_t count);

// Sends a flood to the far end of a line as fast as the pair takes it (or at
// most bytesPerSecond when that is not 0), on a thread of its own: the
// bytes once, or over and over until stopped. The
// line and the bytes must outlive the sender; it goes once the thread has
// ended (after the last byte; a repeated flood is stopped first).
class FloodSender {
 public:
  enum class Repeat { once, untilStopped };

  FloodSender(suite::host::PseudoTerminal& line, const std::string& flood, Repeat repeat = Repeat::once,
              double bytesPerSecond = 0);
  ~FloodSender();
  FloodSender(const FloodSender&) = delete;
  FloodSender& operator=(const FloodSender&) = delete;

  // Ends a repeated flood after the chunk being sent.
  void stop() { stopped_ = true; }
  std::size_t bytesSent() const { return sent_; }
  // Why sending stopped early; empty while it goes well.
  std::string failure();

 private:
  void send(suite::host::PseudoTerminal& line, const std::string& flood, double bytesPerSecond);

  Repeat repeat_;
  std::atomic<bool> stopped_{false};
  std::atomic<std::size_t> sent_{0};
  std::mutex mutex_;
  std::string failure_;
  std::thread thread_;
};

}  // namespace bench
