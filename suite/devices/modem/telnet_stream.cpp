#include "suite/devices/modem/telnet_stream.h"

#include <libtelnet.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace suite::modem {
namespace {

constexpr unsigned char kIac = 255;
constexpr char kTerminalType[] = "DUMB";
// The terminal's window: 80 columns, 24 rows, as the option sends them.
constexpr std::array<char, 4> kWindowSize = {0, 80, 0, 24};

// What each side may do; libtelnet refuses every other option.
constexpr std::array<telnet_telopt_t, 6> kOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
}};

constexpr char kNul = 0;
// A zlib stream that ends at once (what compressing nothing gives).
constexpr std::array<char, 8> kEmptyZlibStream = {0x78, static_cast<char>(0x9c), 0x03, 0, 0, 0, 0, 0x01};
// What libtelnet says when a subnegotiation outgrows its buffer; it then
// reads the rest of the subnegotiation as text.
constexpr std::string_view kSubnegotiationTooLong = "subnegotiation buffer size limit";

// Relies on WILL, WONT, DO and DONT being consecutive, 251 to 254.
bool opensNegotiation(unsigned char command) { return command >= TELNET_WILL && command <= TELNET_DONT; }

}  // namespace

TelnetStream::TelnetStream(Start start)
    : mode_(start == Start::telnet ? Mode::telnet
            : start == Start::raw  ? Mode::raw
                                   : Mode::undecided) {
  if (mode_ == Mode::telnet) startTelnet();
}

TelnetStream::~TelnetStream() {
  if (telnet_ != nullptr) telnet_free(telnet_);
}

void TelnetStream::startTelnet() {
  mode_ = Mode::telnet;
  // libtelnet keeps both the table and this pointer, so the object must stay where it is; copying
  // is deleted.
  telnet_ = telnet_init(kOptions.data(), &TelnetStream::onEvent, 0, this);
  if (telnet_ == nullptr) throw std::bad_alloc();
}

void TelnetStream::fromFarEnd(std::string_view bytes, std::string& forTerminal, std::string& toFarEnd) {
  if (broken_) return;
  forTerminal_ = &forTerminal;
  toFarEnd_ = &toFarEnd;
  std::string opening;
  if (mode_ == Mode::undecided && !bytes.empty()) {
    opening = held_ + std::string(bytes);
    held_.clear();
    bytes = opening;
    if (static_cast<unsigned char>(bytes[0]) != kIac) {
      mode_ = Mode::raw;
    } else if (bytes.size() == 1) {
      held_ = std::string(bytes);
      return;
    } else if (opensNegotiation(static_cast<unsigned char>(bytes[1]))) {
      startTelnet();
    } else {
      mode_ = Mode::raw;
    }
  }
  if (mode_ == Mode::raw) {
    forTerminal.append(bytes);
  } else if (mode_ == Mode::telnet) {
    telnet_recv(telnet_, bytes.data(), bytes.size());
  }
}

void TelnetStream::fromTerminal(std::string_view bytes, std::string& toFarEnd) {
  // Undecided counts as raw here: typed bytes go out unchanged and do not settle the mode.
  if (mode_ != Mode::telnet) {
    toFarEnd.append(bytes);
    return;
  }
  toFarEnd_ = &toFarEnd;
  for (std::size_t start = 0; start < bytes.size();) {
    // Each piece ends after a carriage return and is followed by a NUL: "A\rB" goes as "A\r", NUL,
    // "B". Binary sends all of it in one piece.
    const std::size_t carriageReturn = ourBinary_ ? std::string_view::npos : bytes.find('\r', start);
    const std::size_t end = carriageReturn == std::string_view::npos ? bytes.size() : carriageReturn + 1;
    telnet_send(telnet_, bytes.data() + start, end - start);
    if (carriageReturn != std::string_view::npos) telnet_send(telnet_, &kNul, 1);
    start = end;
  }
}

// The service's text, with CR NUL made CR again while the far end is not binary.
void TelnetStream::takeData(std::string_view bytes) {
  if (broken_) return;
  for (const char byte : bytes) {
    const bool dropped = afterCarriageReturn_ && byte == '\0' && !farEndBinary_;
    afterCarriageReturn_ = byte == '\r';
    if (!dropped) forTerminal_->push_back(byte);
  }
}

void TelnetStream::onEvent(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetStream*>(self)->handle(*event);
}

void TelnetStream::handle(telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA: takeData({event.data.buffer, event.data.size}); break;
    case TELNET_EV_SEND: toFarEnd_->append(event.data.buffer, event.data.size); break;
    case TELNET_EV_WILL:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) farEndBinary_ = true;
      break;
    case TELNET_EV_WONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) farEndBinary_ = false;
      break;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) ourBinary_ = true;
      if (event.neg.telopt == TELNET_TELOPT_NAWS)
        telnet_subnegotiation(telnet_, TELNET_TELOPT_NAWS, kWindowSize.data(), kWindowSize.size());
      break;
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) ourBinary_ = false;
      break;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet_, kTerminalType);
      break;
    case TELNET_EV_COMPRESS:
      // Built with zlib, libtelnet inflates what follows IAC SB COMPRESS2
      // IAC SE though the option was refused. An empty stream, given at
      // once, ends that inflater before it takes a byte of the far end's.
      if (event.compress.state == 1) telnet_recv(telnet_, kEmptyZlibStream.data(), kEmptyZlibStream.size());
      break;
    case TELNET_EV_WARNING:
    case TELNET_EV_ERROR:
      if (std::string_view(event.error.msg).starts_with(kSubnegotiationTooLong)) broken_ = true;
      break;
    default: break;  // commands, warnings and a broken sequence carry no text
  }
}

}  // namespace suite::modem
