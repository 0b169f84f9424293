#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/expect.h"
#include "suite/devices/modem/hayes_modem.h"

namespace {

using suite::modem::DialTarget;

// The network as the modem must use it: one connection at a time, bytes
// only on a connection that is up.
struct CheckedNetwork : suite::modem::ModemNetwork {
  void connect(const DialTarget& target) override {
    fuzz::expect(!dialing && !up, "one connection at a time");
    fuzz::expect(!target.host.empty() && target.port >= 1 && target.port <= 65535, "a dial names a host");
    dialing = true;
  }
  void startProgram(const suite::modem::ProgramCall& call) override {
    fuzz::expect(!dialing && !up, "one connection at a time");
    fuzz::expect(call.words.empty() != call.refusal.empty(), "a program named, or why not");
    dialing = true;
  }
  void send(std::string_view) override { fuzz::expect(up, "bytes go only on a connection that is up"); }
  void close() override {
    dialing = up = false;
    stalled.reset();
  }
  std::optional<std::int64_t> stalledSinceMs() const override { return stalled; }
  bool dialing = false;
  bool up = false;
  std::optional<std::int64_t> stalled;  // since when the far end takes nothing
};

}  // namespace

// The built-in modem driven by records of the input: an operation byte, a
// length byte and that many bytes (0 typed bytes, 1 the far end's bytes,
// 2 time passing by the first byte's 50 ms, 3 the connection up, 4 a dial
// failed, 5 the far end gone, 6 the far end taking nothing from now on, or
// again taking); the first record's bytes are the phone book. The modem
// keeps to the network's rules, answers only what it is given and hangs up
// on a far end that took nothing for S7 seconds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckedNetwork network;
  std::string book;
  if (!input.empty()) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(input[0]), input.size() - 1);
    book = std::string(input.substr(1, length));
    input.remove_prefix(1 + length);
  }
  suite::modem::HayesModem modem(network, suite::modem::PhoneBook::fromText(book), 2400);
  std::int64_t nowMs = 0;
  while (input.size() >= 2) {
    const auto operation = static_cast<std::uint8_t>(input[0]) % 7;
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(input[1]), input.size() - 2);
    const std::string_view bytes = input.substr(2, length);
    input.remove_prefix(2 + length);
    switch (operation) {
      case 0: modem.fromTerminal(bytes, nowMs); break;
      case 1: modem.fromFarEnd(bytes, nowMs); break;
      case 2:
        nowMs += 50 * (bytes.empty() ? 1 : static_cast<std::uint8_t>(bytes[0]));
        modem.timePasses(nowMs);
        if (network.stalled)
          fuzz::expect(nowMs < *network.stalled + std::int64_t{modem.registerValue(7)} * 1000,
                       "a far end that takes nothing for S7 seconds is hung up on");
        break;
      case 3:
        if (network.dialing) {
          network.up = true;
          network.dialing = false;
          modem.connected(nowMs);
          fuzz::expect(modem.online(), "a connection made while dialing is online");
        }
        break;
      case 4:
        if (network.dialing) {
          network.dialing = false;
          modem.dialFailed(static_cast<suite::modem::DialFailure>(length % 3), nowMs);
        }
        break;
      case 6:
        if (network.up) network.stalled = network.stalled ? std::nullopt : std::optional<std::int64_t>(nowMs);
        break;
      default:
        if (network.up) {
          network.up = false;
          modem.farEndClosed(nowMs);
          fuzz::expect(!modem.online(), "a far end gone is not online");
        }
        break;
    }
    modem.takeForTerminal(4096);
    if (const auto due = modem.nextDeadlineMs()) fuzz::expect(*due >= 0, "a time to come");
  }
  modem.takeForTerminal(modem.waitingForTerminal());
  fuzz::expect(modem.waitingForTerminal() == 0, "everything taken");
  return 0;
}
