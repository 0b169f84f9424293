#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "suite/host/io/loopback_socket.h"

namespace suite::testing {

// What the service says to each caller.
struct TelnetScript {
  std::string welcome;   // sent at once, after the offers
  std::string briefing;  // sent once the caller has typed a carriage return
  // Where the service hangs up in the middle of the briefing; nothing: it
  // sends all of it and waits for the caller to hang up.
  std::optional<std::size_t> cutAfter;
};

// A telnet service on 127.0.0.1, on a thread of its own, for end-to-end
// tests of the built-in modem. To each caller in turn it offers its echo,
// suppress go-ahead and binary both ways, asks for the caller's terminal
// type, window size and line mode, and asks for the terminal type; then
// the script. Its bytes go with IAC doubled; what a caller sends is taken
// apart into what was typed and the protocol's answers.
class ScriptedTelnetService {
 public:
  explicit ScriptedTelnetService(TelnetScript script);
  // Hangs up on a caller still there and stops.
  ~ScriptedTelnetService();
  ScriptedTelnetService(const ScriptedTelnetService&) = delete;
  ScriptedTelnetService& operator=(const ScriptedTelnetService&) = delete;

  int port() const { return listener_.port(); }
  // Every byte of the service's own (the offers, then the script, escaped).
  static std::string offers();
  // What the callers typed so far, the protocol taken out.
  std::string typed();
  // The protocol's answers the callers sent, as bytes.
  std::string answers();
  // Waits (in real time) until what was typed holds text.
  bool waitForTyped(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  int calls() const { return calls_; }
  // Whether the last caller has hung up (or been hung up on).
  bool callerGone() const { return callerGone_; }

 private:
  void serve();
  void take(std::string_view bytes);

  TelnetScript script_;
  host::LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> calls_{0};
  std::atomic<bool> callerGone_{false};
  std::mutex mutex_;
  std::string typed_;
  std::string answers_;
  std::string pending_;  // an answer cut between two reads
  std::thread thread_;
};

}  // namespace suite::testing
