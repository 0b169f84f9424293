/*
 * Turns terminal bytes, network reports and the passing of time into modem behaviour, with state_
 * deciding what a typed byte means: command text, the end of a dial, or data for the far end. A
 * dial only starts the network's work; the result word comes later from connected, dialFailed or
 * timePasses. Result words and far-end text share forTerminal_, so the terminal gets them in the
 * order they arose. connection_ is separate from state_: the escape returns to command mode with
 * the connection kept, while hangUp ends both. connection_ and stream_ are set together and
 * cleared together.
 */
#include "suite/devices/modem/hayes_modem.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "suite/text/ascii.h"

namespace suite::modem {
namespace {

constexpr std::size_t kCommandLineLimit = 255;
constexpr std::string_view kIdentity = "AV TCP MODEM";
constexpr int kTelnetPort = 23;

// The registers a modem starts with; the rest are 0.
constexpr std::array<std::pair<int, int>, 11> kRegisterDefaults = {
    {{2, 43}, {3, 13}, {4, 10}, {5, 8}, {6, 2}, {7, 30}, {8, 2}, {9, 6}, {10, 14}, {11, 95}, {12, 50}}};

// The decimal number at the start of line, taken off it; 0 when there is none.
int takeNumber(std::string_view& line, bool& present) {
  int value = 0;
  // A modem's numbers are digits alone: no sign, so no register below S0.
  if (line.empty() || line.front() < '0' || line.front() > '9') {
    present = false;
    return value;
  }
  // On overflow from_chars steps past all the digits but leaves value at 0. The 1000 set below is
  // over 255, so "S7=99999999999" is refused by setRegister instead of storing 0.
  const auto [stop, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  present = error == std::errc{} && stop != line.data();
  if (error == std::errc::result_out_of_range) value = 1000;
  line.remove_prefix(static_cast<std::size_t>(stop - line.data()));
  return value;
}

int takeNumber(std::string_view& line) {
  bool present = false;
  return takeNumber(line, present);
}

std::string threeDigits(int value) {
  std::string text = std::to_string(value);
  // The min keeps the unsigned subtraction from wrapping on longer text; 7 gives "007" and 50
  // gives "050".
  return std::string(3 - std::min<std::size_t>(3, text.size()), '0') + text;
}

}  // namespace

HayesModem::HayesModem(ModemNetwork& network, PhoneBook book, int lineSpeed)
    : network_(network), book_(std::move(book)), lineSpeed_(lineSpeed) {
  reset();
}

HayesModem::~HayesModem() = default;

// Touches only the registers and echo; the connection, the state and the line kept for A/ stay,
// which is why Z hangs up separately.
void HayesModem::reset() {
  registers_.fill(0);
  for (const auto& [number, value] : kRegisterDefaults) registers_[static_cast<std::size_t>(number)] = value;
  echo_ = true;
}

// The default 50 gives 1000 ms; 0 means the escape needs no silence around it.
std::int64_t HayesModem::guardMs() const { return std::int64_t{registers_[12]} * 20; }

void HayesModem::result(std::string_view word) {
  const char end[] = {static_cast<char>(registers_[3]), static_cast<char>(registers_[4])};
  // The length is given because either register may be 0, and a NUL would otherwise end the text
  // early.
  const std::string_view lineEnd(end, 2);
  forTerminal_ += std::string(lineEnd) + std::string(word) + std::string(lineEnd);
}

void HayesModem::takeForTerminal(std::string& bytes, std::size_t maxBytes) {
  const std::size_t count = std::min(maxBytes, forTerminal_.size());
  bytes.append(forTerminal_, 0, count);
  forTerminal_.erase(0, count);
}

std::string HayesModem::takeForTerminal(std::size_t maxBytes) {
  std::string taken;
  takeForTerminal(taken, maxBytes);
  return taken;
}

void HayesModem::sendToFarEnd(std::string_view bytes) {
  if (bytes.empty() || !connection_) return;
  std::string wire;
  stream_->fromTerminal(bytes, wire);
  network_.send(wire);
}

void HayesModem::fromTerminal(std::string_view bytes, std::int64_t nowMs) {
  // Overdue time-outs and a completed escape take effect first, so these bytes are read in the
  // state that holds now. The state is checked again for each byte because a byte can change it.
  timePasses(nowMs);
  std::string pass;
  for (const char byte : bytes) {
    if (state_ == State::online) {
      onlineByte(byte, pass);
    } else if (state_ == State::dialing) {
      if (byte == '\r' || byte == '\n') continue;
      hangUp();
      result("NO CARRIER");
    } else {
      commandByte(byte);
    }
  }
  sendToFarEnd(pass);
}

// An escape character that may be part of an escape is held; the rest, and
// held ones whose sequence broke, go into pass.
void HayesModem::onlineByte(char byte, std::string& pass) {
  // The first escape character needs silence before it, the next two must follow closely, and a
  // fourth breaks the sequence. With a 1000 ms guard and typing last at 5000, '+' at 6000, 6400
  // and 6900 are held and complete the escape at 7900; another '+' at 7000 sends all four on.
  const bool mayEscape = heldEscapes_ == 0
                             ? nowMs_ - lastTypedMs_ >= guardMs()
                             : heldEscapes_ < 3 && (guardMs() == 0 || nowMs_ - lastEscapeMs_ < guardMs());
  // A value of S2 above 127 turns the escape off.
  if (registers_[2] <= 127 && byte == static_cast<char>(registers_[2]) && mayEscape) {
    ++heldEscapes_;
    lastEscapeMs_ = nowMs_;
    if (heldEscapes_ == 3 && guardMs() == 0) {
      // Earlier text must leave before the mode changes: an ATH later in the same bytes would
      // close the connection before fromTerminal sends pass.
      sendToFarEnd(pass);
      pass.clear();
      timePasses(nowMs_);
    }
    return;
  }
  pass.append(static_cast<std::size_t>(std::exchange(heldEscapes_, 0)), static_cast<char>(registers_[2]));
  pass += byte;
  lastTypedMs_ = nowMs_;
}

void HayesModem::commandByte(char byte) {
  if (echo_) forTerminal_ += byte;
  // Tested before line feeds are dropped, so a line feed can still end the line when S3 is 10.
  if (byte == static_cast<char>(registers_[3])) {
    const std::string line = std::exchange(commandLine_, std::string());
    runCommandLine(line);
    return;
  }
  if (byte == static_cast<char>(registers_[5])) {
    if (!commandLine_.empty()) commandLine_.pop_back();
    return;
  }
  if (byte == '\n' || byte == static_cast<char>(registers_[4])) return;
  if (upperAscii(byte) == '/' && commandLine_.size() == 1 && upperAscii(commandLine_[0]) == 'A') {
    commandLine_.clear();
    if (echo_) forTerminal_ += static_cast<char>(registers_[3]);
    // A copy, because runCommandLine replaces lastCommandLine_ while still reading its argument.
    const std::string last = lastCommandLine_;
    runCommandLine(last);
    return;
  }
  if (commandLine_.size() < kCommandLineLimit) commandLine_ += byte;
}

void HayesModem::runCommandLine(std::string_view line) {
  std::size_t start = 0;
  // Finds the first AT anywhere in the line, so "xATE0" runs E0. "AT" alone leaves nothing to run
  // and gives OK.
  while (start + 1 < line.size() && !(upperAscii(line[start]) == 'A' && upperAscii(line[start + 1]) == 'T'))
    ++start;
  if (start + 1 >= line.size()) return;
  lastCommandLine_ = std::string(line.substr(start));
  line.remove_prefix(start + 2);
  while (!line.empty()) {
    if (line.front() == ' ') {
      line.remove_prefix(1);
      continue;
    }
    if (!runCommand(line)) return;
  }
  result("OK");
}

// One command taken off the line; false when it gave its own result (or
// ERROR) and the line ends there.
bool HayesModem::runCommand(std::string_view& line) {
  const char command = upperAscii(line.front());
  line.remove_prefix(1);
  switch (command) {
    case 'Z':
      // The number is unused but must come off the line; the 0 of "Z0" would otherwise be taken as
      // the next command and give ERROR.
      takeNumber(line);
      hangUp();
      reset();
      return true;
    case 'E': echo_ = takeNumber(line) != 0; return true;
    case 'H':
      takeNumber(line);
      hangUp();
      return true;
    case 'I':
      takeNumber(line);
      result(kIdentity);
      return true;
    case 'O':
      takeNumber(line);
      if (!connection_) {
        result("NO CARRIER");
      } else {
        state_ = State::online;
        lastTypedMs_ = nowMs_;
        result("CONNECT " + std::to_string(lineSpeed_));
      }
      return false;
    case 'S': return setRegister(line);
    case 'D':
      dial(line);
      // The dial string is the whole rest of the line, and false keeps OK from being sent while
      // the dial is under way.
      line = {};
      return false;
    case 'A': result("NO CARRIER"); return false;
    case '&':
    case '\\':
    case '%':
      // These prefixes need a letter after them: "&F1" is taken whole, "&1" is an ERROR.
      if (line.empty() || std::isalpha(static_cast<unsigned char>(line.front())) == 0) break;
      line.remove_prefix(1);
      takeNumber(line);
      return true;
    default:
      if (std::string_view("BCLMNQVWXY").find(command) == std::string_view::npos) break;
      takeNumber(line);
      return true;
  }
  result("ERROR");
  return false;
}

// Sn=v sets a register, Sn? shows it, Sn alone is taken as it is.
bool HayesModem::setRegister(std::string_view& line) {
  bool present = false;
  const int number = takeNumber(line, present);
  // Keeps the index inside the 256 registers; an overflowing number arrives with present false.
  if (!present || number > 255) {
    result("ERROR");
    return false;
  }
  if (line.starts_with('?')) {
    line.remove_prefix(1);
    result(threeDigits(registers_[static_cast<std::size_t>(number)]));
  } else if (line.starts_with('=')) {
    line.remove_prefix(1);
    // No digits after '=' stores 0.
    const int value = takeNumber(line);
    if (value > 255) {
      result("ERROR");
      return false;
    }
    registers_[static_cast<std::size_t>(number)] = value;
  }
  return true;
}

void HayesModem::dial(std::string_view dialString) {
  // A connection kept after an escape must be hung up before another dial.
  if (connection_) {
    result("ERROR");
    return;
  }
  const DialLookup lookup = lookUpDialString(dialString, book_);
  switch (lookup.outcome) {
    case DialLookup::Outcome::bad: result("ERROR"); return;
    case DialLookup::Outcome::notInPhoneBook: result("NO CARRIER"); return;
    case DialLookup::Outcome::host:
    case DialLookup::Outcome::program: break;
  }
  // State, port, kind and deadline are set before the network is called, so a report made during
  // that call would find them ready.
  state_ = State::dialing;
  dialedPort_ = lookup.target.port;
  dialedProgram_ = lookup.outcome == DialLookup::Outcome::program;
  dialDeadlineMs_ = nowMs_ + std::int64_t{registers_[7]} * 1000;
  if (dialedProgram_) {
    network_.startProgram(lookup.program);
  } else {
    network_.connect(lookup.target);
  }
}

void HayesModem::hangUp() {
  heldEscapes_ = 0;
  // Calling this with nothing open makes no network request. It gives no result word; callers add
  // their own afterwards.
  if (connection_ || state_ == State::dialing) network_.close();
  connection_ = false;
  stream_.reset();
  state_ = State::command;
}

void HayesModem::connected(std::int64_t nowMs) {
  nowMs_ = nowMs;
  // A report that arrives after the dial was given up or timed out is ignored.
  if (state_ != State::dialing) return;
  state_ = State::online;
  connection_ = true;
  // The program test comes first because dialedPort_ means nothing for a program.
  const TelnetStream::Start start = dialedProgram_               ? TelnetStream::Start::raw
                                    : dialedPort_ == kTelnetPort ? TelnetStream::Start::telnet
                                                                 : TelnetStream::Start::rawUnlessNegotiated;
  stream_ = std::make_unique<TelnetStream>(start);
  lastTypedMs_ = nowMs;
  result("CONNECT " + std::to_string(lineSpeed_));
}

void HayesModem::dialFailed(DialFailure failure, std::int64_t nowMs) {
  nowMs_ = nowMs;
  if (state_ != State::dialing) return;
  hangUp();
  result(failure == DialFailure::refused ? "BUSY" : "NO CARRIER");
}

void HayesModem::farEndClosed(std::int64_t nowMs) {
  nowMs_ = nowMs;
  if (connection_) dropCarrier();
}

void HayesModem::dropCarrier() {
  hangUp();
  result("NO CARRIER");
}

void HayesModem::fromFarEnd(std::string_view bytes, std::int64_t nowMs) {
  nowMs_ = nowMs;
  if (!connection_) return;
  replies_.clear();
  stream_->fromFarEnd(bytes, forTerminal_, replies_);
  if (!replies_.empty()) network_.send(replies_);
  // connection_ is checked again because a hang-up during send would have cleared stream_. Text
  // received before the break stays ahead of NO CARRIER.
  if (connection_ && stream_->broken()) dropCarrier();
}

std::optional<std::int64_t> HayesModem::stallDeadlineMs() const {
  if (!connection_) return std::nullopt;
  const std::optional<std::int64_t> since = network_.stalledSinceMs();
  if (!since) return std::nullopt;
  // Bytes waiting since 10000 with S7 at 30 give a deadline of 40000.
  return *since + std::int64_t{registers_[7]} * 1000;
}

void HayesModem::sendHeldEscape() {
  if (heldEscapes_ == 0) return;
  const int held = std::exchange(heldEscapes_, 0);
  // The silence counts from when the character was typed, not from its release: a '+' typed at
  // 6000 and released at 7000 lets another at 7000 start a new escape.
  lastTypedMs_ = lastEscapeMs_;
  sendToFarEnd(std::string(static_cast<std::size_t>(held), static_cast<char>(registers_[2])));
}

void HayesModem::timePasses(std::int64_t nowMs) {
  // Time never moves backwards here, even if an earlier time is given.
  nowMs_ = std::max(nowMs_, nowMs);
  if (const std::optional<std::int64_t> stalled = stallDeadlineMs(); stalled && nowMs_ >= *stalled) {
    dropCarrier();
    return;
  }
  if (state_ == State::dialing && nowMs_ >= dialDeadlineMs_) {
    hangUp();
    result("NO ANSWER");
  }
  if (state_ == State::online && heldEscapes_ > 0 && nowMs_ - lastEscapeMs_ >= guardMs()) {
    // One or two characters followed by silence were ordinary data and are sent on; three complete
    // the escape and are dropped.
    if (heldEscapes_ < 3) {
      sendHeldEscape();
    } else {
      heldEscapes_ = 0;
      state_ = State::command;
      result("OK");
    }
  }
}

std::optional<std::int64_t> HayesModem::nextDeadlineMs() const {
  // Nothing else can be due while dialing, since there is no connection and no held escape. The
  // deadlines here must match the tests in timePasses, or a caller would wake it at the wrong
  // time.
  if (state_ == State::dialing) return dialDeadlineMs_;
  std::optional<std::int64_t> next = stallDeadlineMs();
  if (state_ == State::online && heldEscapes_ > 0) {
    const std::int64_t escape = lastEscapeMs_ + guardMs();
    next = next ? std::min(*next, escape) : escape;
  }
  return next;
}

}  // namespace suite::modem
