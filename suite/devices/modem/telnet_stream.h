#pragma once

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace suite::modem {

// The bytes of one connection as the far end and the terminal see them.
// A telnet connection (on port 23, or one whose far end opens with a
// negotiation) goes through the telnet protocol: the far end's options are
// answered (its echo, suppress go-ahead and binary taken; on our side
// suppress go-ahead, binary, the terminal type "DUMB" and the window size
// 80 x 24, as the terminal's window is; everything else refused, compression
// among them), IAC bytes are escaped and unescaped, a carriage return goes
// out as CR NUL and comes in from CR NUL as CR while that side is not
// binary, and nothing of the protocol reaches the terminal. A far end that
// breaks the protocol beyond repair (a subnegotiation longer than the
// parser holds, 16 KiB) has broken the connection: nothing more of it
// reaches the terminal. A compressed stream the far end starts though it was
// refused is not inflated: what follows arrives as it was sent. Any other
// connection carries every byte unchanged both ways.
class TelnetStream {
 public:
  // raw: every byte unchanged both ways, whatever the far end sends.
  enum class Start { telnet, rawUnlessNegotiated, raw };
  explicit TelnetStream(Start start);
  ~TelnetStream();
  TelnetStream(const TelnetStream&) = delete;
  TelnetStream& operator=(const TelnetStream&) = delete;

  // Bytes from the far end: the service's own appended to forTerminal, the
  // protocol's answers appended to toFarEnd.
  void fromFarEnd(std::string_view bytes, std::string& forTerminal, std::string& toFarEnd);
  // Bytes typed, as they go on the wire, appended to toFarEnd.
  void fromTerminal(std::string_view bytes, std::string& toFarEnd);

  bool telnet() const { return telnet_ != nullptr; }
  // Whether the far end broke the protocol: the connection is to be ended.
  bool broken() const { return broken_; }

 private:
  enum class Mode { undecided, raw, telnet };
  static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void handle(telnet_event_t& event);
  void startTelnet();
  void takeData(std::string_view bytes);

  Mode mode_;
  telnet_t* telnet_ = nullptr;
  std::string held_;  // an IAC that opened a connection, until the byte after it shows
  bool farEndBinary_ = false;
  bool ourBinary_ = false;
  bool afterCarriageReturn_ = false;
  bool broken_ = false;
  std::string* forTerminal_ = nullptr;
  std::string* toFarEnd_ = nullptr;
};

}  // namespace suite::modem
