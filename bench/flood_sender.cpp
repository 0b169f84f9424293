/*
 * Sends a block of bytes down a line from a background thread, in chunks, once or until stopped.
 * The stop flag and the byte count are atomic and the failure text has a mutex, so the owner may
 * use them while the thread runs.
 */
#include "bench/flood_sender.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

constexpr std::size_t kSendBytes = 64 * 1024;
constexpr std::uint32_t kSeed = 1989;

}  // namespace

std::string floodBytes(std::size_t count) {
  std::mt19937 generator(kSeed);
  std::string bytes(count, '\0');
  // The standard fixes this generator's output for a given seed, so the bytes are the same on
  // every platform.
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

// thread_ is declared last, so the members send uses exist before it starts.
FloodSender::FloodSender(suite::host::PseudoTerminal& line, const std::string& flood, Repeat repeat,
                         double bytesPerSecond)
    : repeat_(repeat),
      thread_([this, &line, &flood, bytesPerSecond] { send(line, flood, bytesPerSecond); }) {}

FloodSender::~FloodSender() {
  if (repeat_ == Repeat::untilStopped) stop();
  thread_.join();
}

std::string FloodSender::failure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void FloodSender::send(suite::host::PseudoTerminal& line, const std::string& flood, double bytesPerSecond) {
  const auto began = std::chrono::steady_clock::now();
  try {
    do {
      for (std::size_t start = 0; start < flood.size() && !stopped_; start += kSendBytes) {
        const std::string_view chunk = std::string_view(flood).substr(start, kSendBytes);
        line.send(chunk);
        sent_ += chunk.size();
        // The pace is reckoned from the start, so a slow chunk is made up for later. At 1,000,000
        // bytes a second the first 65,536 bytes are due at about 0.066 s.
        if (bytesPerSecond > 0)
          std::this_thread::sleep_until(
              began + std::chrono::duration<double>(static_cast<double>(sent_) / bytesPerSecond));
      }
    } while (repeat_ == Repeat::untilStopped && !stopped_);
  } catch (const std::runtime_error& failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = failure.what();
  }
}

}  // namespace bench
