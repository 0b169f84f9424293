/*
 * Opens the real host port on a pseudo-terminal and wraps it, so the program's writes are logged
 * as they pass while the modem's end gathers what arrives. The wrapper keeps a reference to the
 * modem and changes its log and open count, so the modem must outlive every port it hands out.
 */
#include "testing/doubles/scripted_modem.h"

#include <memory>
#include <utility>

namespace suite::testing {

// The real port, its writes logged, named kLine for the script.
class ScriptedModem::LoggedPort : public SerialPort {
 public:
  LoggedPort(ScriptedModem& modem, std::unique_ptr<SerialPort> port) : modem_(modem), port_(std::move(port)) {
    ++modem_.openPorts_;
  }
  ~LoggedPort() override { close(); }

  int descriptor() const override { return kLine; }
  int write(std::string_view bytes) override {
    // Logged before the host port is asked, so a write it refuses or cuts short still stands here
    // in full.
    modem_.writes_.push_back({modem_.clock_ != nullptr ? modem_.clock_->steadyMs() : 0, std::string(bytes)});
    return port_->write(bytes);
  }
  int read(std::string& bytes, std::size_t maxBytes) override { return port_->read(bytes, maxBytes); }
  int drain() override { return port_->drain(); }
  void close() override {
    // The destructor closes too; the flag keeps openPorts_ from going down twice for one port.
    if (closed_) return;
    closed_ = true;
    port_->close();
    --modem_.openPorts_;
  }

 private:
  ScriptedModem& modem_;
  std::unique_ptr<SerialPort> port_;
  bool closed_ = false;
};

ScriptedModem::ScriptedModem(Terminal* clock, int writeLimitMs)
    : ports_(host::SerialDevices{line_.devicePath(), kMissingDevice, "", ""}, writeLimitMs), clock_(clock) {}

SerialPorts::Opened ScriptedModem::open(const SerialLine& line) {
  Opened opened = ports_.open(line);
  // A failed open goes back as it came and leaves lastLine_ alone.
  if (opened.port == nullptr) return opened;
  lastLine_ = line;
  return {std::make_unique<LoggedPort>(*this, std::move(opened.port)), 0};
}

const std::string& ScriptedModem::received() {
  received_ += line_.take();
  return received_;
}

bool ScriptedModem::waitForReceived(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (received().find(text) == std::string::npos) {
    // Worked out anew each turn, so bytes that do not complete text cannot extend the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !line_.waitReadable(static_cast<int>(left.count())))
      return received().find(text) != std::string::npos;
  }
  return true;
}

}  // namespace suite::testing
