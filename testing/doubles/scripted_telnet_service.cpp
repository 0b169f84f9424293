/*
 * Serves telnet callers one at a time on a background thread, which sends the offers and the
 * script and sorts the incoming bytes into typed text and answers. The test's thread reads those
 * two strings through copies made under the mutex, while the flags and the call count are atomics.
 * Waits on the socket are cut into short polls so that the thread notices when it has to stop.
 */
#include "testing/doubles/scripted_telnet_service.h"

#include <utility>

namespace suite::testing {
namespace {

constexpr char kIac = '\xff', kWill = '\xfb', kDo = '\xfd', kSb = '\xfa', kSe = '\xf0';
constexpr char kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31, kLinemode = 34;
constexpr int kPollMs = 50;

std::string escaped(std::string_view bytes) {
  std::string wire;
  for (const char byte : bytes) {
    wire += byte;
    if (byte == kIac) wire += kIac;
  }
  return wire;
}

}  // namespace

// The thread is the last member, so all that serve() uses is built before it starts.
ScriptedTelnetService::ScriptedTelnetService(TelnetScript script)
    : script_(std::move(script)), thread_([this] { serve(); }) {}

ScriptedTelnetService::~ScriptedTelnetService() {
  // Set before the join, which would otherwise wait for ever; the members go only after the thread
  // has ended.
  stopping_ = true;
  thread_.join();
}

std::string ScriptedTelnetService::offers() {
  // Built from a list of characters because kBinary is 0 and would end a C string early.
  return std::string{kIac, kWill, kEcho,   kIac, kWill, kSga,      kIac, kDo,   kTtype,
                     kIac, kDo,   kNaws,   kIac, kDo,   kLinemode, kIac, kWill, kBinary,
                     kIac, kDo,   kBinary, kIac, kSb,   kTtype,    1,    kIac,  kSe};
}

void ScriptedTelnetService::serve() {
  while (!stopping_) {
    std::optional<host::LoopbackConnection> caller = listener_.accept(kPollMs);
    if (!caller) continue;
    ++calls_;
    callerGone_ = false;
    bool briefed = false;
    bool open = caller->send(offers() + escaped(script_.welcome));
    while (open && !stopping_) {
      std::string bytes;
      open = caller->receive(bytes, kPollMs);
      // Taken before open is looked at, so bytes that came along with a hang-up are not lost.
      take(bytes);
      if (!open || briefed || typed().find('\r') == std::string::npos) continue;
      briefed = true;
      if (!script_.cutAfter) {
        open = caller->send(escaped(script_.briefing));
      } else {
        // A cutAfter of 0 sends none of the briefing, one past its end sends it whole; either way
        // the call then ends.
        caller->send(escaped(script_.briefing.substr(0, *script_.cutAfter)));
        open = false;
      }
    }
    caller->close();
    callerGone_ = true;
  }
}

// Splits a caller's bytes into typed text and the protocol's answers.
void ScriptedTelnetService::take(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // What the last read left unfinished goes in front, so a sequence split between reads is parsed
  // as one.
  std::string stream = std::exchange(pending_, std::string()) + std::string(bytes);
  for (std::size_t at = 0; at < stream.size();) {
    if (stream[at] != kIac) {
      typed_ += stream[at++];
      continue;
    }
    if (at + 1 >= stream.size()) {
      pending_ = stream.substr(at);
      return;
    }
    const char command = stream[at + 1];
    std::size_t length = 2;
    if (command == kIac) {
      typed_ += kIac;
      at += 2;
      continue;
    }
    if (command == kSb) {
      const std::size_t end = stream.find(std::string{kIac, kSe}, at);
      if (end == std::string::npos) {
        pending_ = stream.substr(at);
        return;
      }
      // For IAC SB NAWS 0 80 0 24 IAC SE at 0, end is 7 and the length 9, closing pair included.
      length = end + 2 - at;
    } else if (const auto verb = static_cast<unsigned char>(command); verb >= 251 && verb <= 254) {
      length = 3;  // WILL, WONT, DO or DONT and the option
    }
    if (at + length > stream.size()) {
      pending_ = stream.substr(at);
      return;
    }
    answers_ += stream.substr(at, length);
    at += length;
  }
}

std::string ScriptedTelnetService::typed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return typed_;
}

std::string ScriptedTelnetService::answers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

bool ScriptedTelnetService::waitForTyped(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Each turn searches a fresh copy and sleeps without the lock, so the service can go on adding
  // text.
  while (typed().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace suite::testing
