#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "suite/devices/modem/dial_string.h"
#include "suite/devices/modem/telnet_stream.h"

namespace suite::modem {

// Why a dial did not connect.
enum class DialFailure { refused, unreachable, nameNotFound };

// The network as the modem uses it. The host carries out each request
// without waiting and reports back through the modem's connected,
// dialFailed and farEndClosed.
class ModemNetwork {
 public:
  virtual ~ModemNetwork() = default;
  // Starts a connection to target.
  virtual void connect(const DialTarget& target) = 0;
  // Starts the program of a phone-book entry as the far end (or, for an
  // entry with a refusal, tells why none is started and fails the dial).
  virtual void startProgram(const ProgramCall& call) = 0;
  // Sends bytes on the open connection.
  virtual void send(std::string_view bytes) = 0;
  // Closes the connection, or gives up the dial under way; nothing when
  // there is neither.
  virtual void close() = 0;
  // Since when bytes sent have waited with the far end taking none of them;
  // nothing while none wait.
  virtual std::optional<std::int64_t> stalledSinceMs() const { return std::nullopt; }
};

// A Hayes modem that dials hosts instead of telephone numbers: the command
// interpreter and the online state of the built-in modem, as plain code.
// Time is the caller's, in milliseconds, given with every call.
//
// In command mode the terminal's bytes are echoed (E1, the default) and
// gathered into a command line ended by carriage return (S3; backspace,
// S5, takes back a character, line feeds are dropped); a line that does not
// start with AT (either case) is ignored, and "A/" repeats the last line.
// Commands: Z (defaults, hang up), E0/E1, H/H0 (hang up), I (the modem's
// name), O (back online), Sn=v and Sn? (registers 0 to 255; S2 the escape
// character, S7 the seconds a dial may take, S12 the guard time in 50ths of
// a second), D with T or P and a dial string (see lookUpDialString), A (no
// call to answer: NO CARRIER); B, C, L, M, N, Q, V, W, X, Y and the &, \ and
// % commands are taken without effect; anything else is ERROR. Results are
// words framed by CR LF: OK, ERROR, CONNECT <line speed>, NO CARRIER (the
// far end closed or could not be reached: no route, no such name, a number
// not in the phone book), BUSY (the far end refused the call), NO ANSWER
// (S7 seconds passed).
//
// Online, every byte goes both ways through the connection's TelnetStream
// (a program's bytes pass unchanged, never as telnet); a far end that breaks
// its protocol is hung up on with NO CARRIER, and so is one that takes none
// of what waits for it for S7 seconds (online or in command mode with the
// connection kept).
// Three escape characters after a guard time of silence, each within the
// guard time of the last, and then a guard time of silence return to command
// mode with OK, the connection kept (ATO goes back, ATH closes it); the
// escape characters are held meanwhile and sent on when the sequence breaks.
// A byte typed while a dial is under way (other than CR or LF, which end the
// dial command) gives the dial up with NO CARRIER.
class HayesModem {
 public:
  HayesModem(ModemNetwork& network, PhoneBook book, int lineSpeed);
  ~HayesModem();
  HayesModem(const HayesModem&) = delete;
  HayesModem& operator=(const HayesModem&) = delete;

  void fromTerminal(std::string_view bytes, std::int64_t nowMs);
  void fromFarEnd(std::string_view bytes, std::int64_t nowMs);
  void connected(std::int64_t nowMs);
  void dialFailed(DialFailure failure, std::int64_t nowMs);
  void farEndClosed(std::int64_t nowMs);
  // Acts on what is due by nowMs: a dial's time-out, the escape's guard times.
  void timePasses(std::int64_t nowMs);
  // When timePasses is next due, if anything is waiting for time.
  std::optional<std::int64_t> nextDeadlineMs() const;

  // Takes at most maxBytes of what the terminal is to receive, appended to
  // bytes (or returned).
  void takeForTerminal(std::string& bytes, std::size_t maxBytes);
  std::string takeForTerminal(std::size_t maxBytes);
  std::size_t waitingForTerminal() const { return forTerminal_.size(); }
  // Whether the far end's bytes are passed on now (online); in command mode
  // they wait on the connection.
  bool online() const { return state_ == State::online; }
  bool dialing() const { return state_ == State::dialing; }
  int registerValue(int number) const { return registers_[static_cast<std::size_t>(number)]; }

 private:
  enum class State { command, dialing, online };

  void commandByte(char byte);
  void runCommandLine(std::string_view line);
  bool runCommand(std::string_view& line);
  bool setRegister(std::string_view& line);
  void dial(std::string_view dialString);
  void onlineByte(char byte, std::string& pass);
  void sendHeldEscape();
  void hangUp();
  void reset();
  void result(std::string_view word);
  void sendToFarEnd(std::string_view bytes);
  void dropCarrier();
  std::int64_t guardMs() const;
  std::optional<std::int64_t> stallDeadlineMs() const;

  ModemNetwork& network_;
  PhoneBook book_;
  int lineSpeed_;
  std::array<int, 256> registers_{};
  bool echo_ = true;
  State state_ = State::command;
  bool connection_ = false;
  std::unique_ptr<TelnetStream> stream_;
  std::string commandLine_;
  std::string lastCommandLine_;
  std::string forTerminal_;
  std::string replies_;  // the protocol's answers to one chunk of the far end's
  std::int64_t nowMs_ = 0;
  std::int64_t dialDeadlineMs_ = 0;
  std::int64_t lastTypedMs_ = 0;
  std::int64_t lastEscapeMs_ = 0;
  int heldEscapes_ = 0;
  int dialedPort_ = 23;
  bool dialedProgram_ = false;
};

}  // namespace suite::modem
