#include "suite/host/io/tcp_modem.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "suite/devices/modem/hayes_modem.h"
#include "suite/host/io/event_counts.h"
#include "suite/host/io/phone_book_file.h"
#include "suite/host/io/program_line.h"

namespace suite::host {
namespace {

using failure::kDeviceIoError;
using failure::kDeviceTimeout;
using suite::modem::DialFailure;
using suite::modem::DialTarget;
using suite::modem::ProgramCall;

// What the far end may have sent and not yet been passed on, at most.
constexpr std::size_t kReceiveChunk = 4096;
// What typed bytes may wait for a far end that is slow to take them.
constexpr std::size_t kSendBacklog = 64 * 1024;
// The far end is read only while less than this waits to be sent to it: the
// protocol's answers to one chunk are at most four times its size (IAC DO
// NAWS, three bytes, is answered by twelve), so answers alone never take
// what waits past kSendBacklog, and a far end that sends without reading is
// no longer read.
constexpr std::size_t kReadWhileWaitingBelow = 32 * 1024;
// While a program's terminal keeps giving bytes, its end is looked for at
// most this often; whenever the terminal is empty, at once.
constexpr std::int64_t kEndLookEveryMs = 10;

// On Linux this clock is CLOCK_MONOTONIC, the one timer_ runs on, so update can hand the modem's
// deadlines to the timer as absolute times.
std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A name under the top-level domain "invalid" never resolves (RFC 6761): it
// is answered at once as not found, without asking a name server.
bool namesNoHost(std::string_view host) {
  // The final dot of a fully written name is dropped, so "x.INVALID." matches by its last eight
  // characters; "notinvalid" does not, since the dot before the word is part of the match.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  constexpr std::string_view kInvalid = ".invalid";
  if (host.size() < kInvalid.size()) return false;
  const std::string_view end = host.substr(host.size() - kInvalid.size());
  return std::equal(end.begin(), end.end(), kInvalid.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// One name look-up, shared with the thread that makes it: the thread may
// outlive the dial it was for (a hang-up in the middle), and then the last
// of the two to let go closes the descriptor that tells it is done.
struct Lookup {
  explicit Lookup(const DialTarget& target)
      : host(target.host), port(std::to_string(target.port)), done(makeEventCounter()) {}
  ~Lookup() { closeDescriptor(done); }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  void run() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error =
        namesNoHost(host) ? EAI_NONAME : ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    {
      std::lock_guard<std::mutex> lock(mutex);
      failed = error != 0;
      for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, at->ai_addr, at->ai_addrlen);
        addresses.push_back({address, at->ai_addrlen, at->ai_family});
      }
      finished = true;
    }
    if (found != nullptr) ::freeaddrinfo(found);
    addCount(done);
  }

  struct Address {
    sockaddr_storage address;
    socklen_t length;
    int family;
  };
  // Copies of the target's values, set once and const, so the thread reads them without the mutex.
  const std::string host;
  const std::string port;
  int done;
  // Guards finished, failed and addresses, which the thread writes and the port reads.
  std::mutex mutex;
  bool finished = false;
  bool failed = false;
  std::vector<Address> addresses;
};

// What the user is told when the program ends, each thing once.
void addNote(std::vector<std::string>* notes, const std::string& text) {
  if (notes != nullptr && std::find(notes->begin(), notes->end(), text) == notes->end())
    notes->push_back(text);
}

class TcpModemPort : public SerialPort {
 public:
  TcpModemPort(suite::modem::PhoneBook book, int speed, int writeLimitMs, std::vector<std::string>* notes);
  ~TcpModemPort() override { close(); }
  TcpModemPort(const TcpModemPort&) = delete;
  TcpModemPort& operator=(const TcpModemPort&) = delete;

  // The constructor does not throw when a descriptor cannot be had; openTcpModem asks here before
  // it hands the port out.
  bool ready() const { return epoll_ >= 0 && wake_ >= 0 && timer_ >= 0; }
  int descriptor() const override { return epoll_; }
  int write(std::string_view bytes) override;
  int read(std::string& bytes, std::size_t maxBytes) override;
  int drain() override;
  void close() override;

 private:
  // The modem's requests, carried out by the port.
  struct Network : suite::modem::ModemNetwork {
    explicit Network(TcpModemPort& owner) : port(owner) {}
    void connect(const DialTarget& target) override { port.connect(target); }
    void startProgram(const ProgramCall& call) override { port.startProgram(call); }
    void send(std::string_view bytes) override { port.send(bytes); }
    void close() override { port.hangUpNetwork(); }
    std::optional<std::int64_t> stalledSinceMs() const override { return port.stalledSinceMs_; }
    TcpModemPort& port;
  };

  void connect(const DialTarget& target);
  void send(std::string_view bytes);
  void hangUpNetwork();

  // The far end: the socket, or the terminal of a program of the phone book.
  int farEnd() const { return program_ != nullptr ? program_->terminal() : socket_; }
  ssize_t sendSome(std::string_view bytes);
  ssize_t receiveSome(char* buffer, std::size_t size);
  void startProgram(const ProgramCall& call);
  void programNews();
  bool programHasEnded(std::int64_t nowMs, bool terminalEmpty);

  void lookupFinished();
  void tryNextAddress();
  void checkConnecting();
  void receiveFromFarEnd(std::size_t maxBytes);
  bool flushOutgoing();
  bool waitForRoom(std::int64_t deadlineMs);
  std::size_t waitingToSend() const { return outgoing_.size() - outgoingSent_; }
  void update();
  void watch(int descriptor, std::uint32_t events, bool& watched);
  void watchSocket(std::uint32_t events);

  Network network_{*this};
  suite::modem::HayesModem modem_;
  int writeLimitMs_;
  int epoll_ = -1;
  int wake_ = -1;   // counts while the modem has bytes for the terminal
  int timer_ = -1;  // the modem's next time
  int socket_ = -1;
  bool connecting_ = false;
  bool socketWatched_ = false;
  bool lookupWatched_ = false;
  bool woken_ = false;
  // What the timer and the socket's watch were last set to: each is set
  // again only when that changes, so a chunk of a flood costs few calls.
  std::optional<std::int64_t> armedMs_;
  std::uint32_t socketEvents_ = 0;
  // A program's terminal is watched for room and its going; what was read
  // of it, on a descriptor of its own.
  bool readableWatched_ = false;
  std::uint32_t readableEvents_ = 0;
  std::shared_ptr<Lookup> lookup_;
  std::vector<Lookup::Address> addresses_;
  std::size_t nextAddress_ = 0;
  std::optional<DialFailure> lastFailure_;
  // What waits to be sent: the bytes of outgoing_ from outgoingSent_ on.
  std::string outgoing_;
  std::size_t outgoingSent_ = 0;
  std::optional<std::int64_t> stalledSinceMs_;  // while bytes wait, since the far end last took any
  // One chunk of the far end's, read into the same place every time.
  std::array<char, kReceiveChunk> received_{};
  int speed_;
  std::vector<std::string>* notes_;
  std::unique_ptr<ProgramLine> program_;
  bool programNews_ = false;   // a program started or refused, for the modem at the next read
  bool programEnded_ = false;  // its end seen: what its terminal holds is the last
  std::int64_t nextEndLookMs_ = 0;
};

TcpModemPort::TcpModemPort(suite::modem::PhoneBook book, int speed, int writeLimitMs,
                           std::vector<std::string>* notes)
    : modem_(network_, std::move(book), speed),
      writeLimitMs_(writeLimitMs),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(makeEventCounter()),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      speed_(speed),
      notes_(notes) {
  if (!ready()) return;
  bool wakeWatched = false;
  bool timerWatched = false;
  watch(wake_, EPOLLIN, wakeWatched);
  watch(timer_, EPOLLIN, timerWatched);
}

void TcpModemPort::watch(int descriptor, std::uint32_t events, bool& watched) {
  epoll_event event{};
  event.events = events;
  event.data.fd = descriptor;
  ::epoll_ctl(epoll_, watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, descriptor, &event);
  watched = true;
}

void TcpModemPort::connect(const DialTarget& target) {
  // A new dial drops whatever the last one left: its look-up, its socket and its unsent bytes.
  hangUpNetwork();
  lookup_ = std::make_shared<Lookup>(target);
  // Without a descriptor to tell its end the look-up is not made, and the
  // dial runs out of time.
  if (lookup_->done < 0) {
    lookup_.reset();
    return;
  }
  lookupWatched_ = false;
  watch(lookup_->done, EPOLLIN, lookupWatched_);
  // The lambda holds its own shared_ptr and nothing of the port, so the port can be closed or
  // destroyed while getaddrinfo is still at work.
  std::thread([lookup = lookup_] { lookup->run(); }).detach();
}

void TcpModemPort::hangUpNetwork() {
  if (program_ != nullptr) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, program_->terminal(), nullptr);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, program_->readable(), nullptr);
    readableWatched_ = false;
    if (program_->endDescriptor() >= 0)
      ::epoll_ctl(epoll_, EPOLL_CTL_DEL, program_->endDescriptor(), nullptr);
    socketWatched_ = false;
    program_.reset();
  }
  programNews_ = false;
  programEnded_ = false;
  if (lookup_ != nullptr) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, lookup_->done, nullptr);
    lookupWatched_ = false;
    lookup_.reset();
  }
  if (socket_ >= 0) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket_, nullptr);
    socketWatched_ = false;
    closeDescriptor(socket_);
  }
  connecting_ = false;
  addresses_.clear();
  outgoing_.clear();
  outgoingSent_ = 0;
  stalledSinceMs_.reset();
}

void TcpModemPort::lookupFinished() {
  // Moved out of the member first: dialFailed below may call back into the port, and the local
  // pointer keeps the mutex alive while it is held.
  std::shared_ptr<Lookup> lookup = std::exchange(lookup_, nullptr);
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, lookup->done, nullptr);
  lookupWatched_ = false;
  {
    std::lock_guard<std::mutex> lock(lookup->mutex);
    addresses_ = lookup->addresses;
    if (lookup->failed || addresses_.empty()) {
      modem_.dialFailed(DialFailure::nameNotFound, steadyMs());
      return;
    }
  }
  nextAddress_ = 0;
  lastFailure_.reset();
  tryNextAddress();
}

// A connection begun to the next address the name gave; when none is left,
// the dial failed as the last address did.
void TcpModemPort::tryNextAddress() {
  while (nextAddress_ < addresses_.size()) {
    const Lookup::Address& address = addresses_[nextAddress_++];
    socket_ = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
      lastFailure_ = DialFailure::unreachable;
      continue;
    }
    const int result =
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    if (result == 0 || errno == EINPROGRESS) {
      connecting_ = true;
      socketWatched_ = false;
      watchSocket(EPOLLOUT);
      return;
    }
    lastFailure_ = errno == ECONNREFUSED ? DialFailure::refused : DialFailure::unreachable;
    closeDescriptor(socket_);
  }
  const DialFailure failure = lastFailure_.value_or(DialFailure::unreachable);
  hangUpNetwork();
  modem_.dialFailed(failure, steadyMs());
}

void TcpModemPort::checkConnecting() {
  pollfd writable{socket_, POLLOUT, 0};
  // No waiting: a connection still in progress is not writable yet and is looked at again at a
  // later read.
  if (::poll(&writable, 1, 0) <= 0) return;
  int error = 0;
  socklen_t length = sizeof error;
  // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for a connection
  // made.
  if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error == 0) {
    connecting_ = false;
    // Typed characters go out one by one; without this the system may hold small pieces back to
    // join them.
    const int noDelay = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    addresses_.clear();
    modem_.connected(steadyMs());
    return;
  }
  lastFailure_ = error == ECONNREFUSED ? DialFailure::refused : DialFailure::unreachable;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket_, nullptr);
  socketWatched_ = false;
  closeDescriptor(socket_);
  tryNextAddress();
}

void TcpModemPort::send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (waitingToSend() == 0) stalledSinceMs_ = steadyMs();
  outgoing_.append(bytes);
  flushOutgoing();
}

// Sends what waits, as much as the connection takes now; false when the
// far end has gone (the modem is told). What was sent is passed over, and
// given back once it is a backlog's worth, so a send never moves what waits.
bool TcpModemPort::flushOutgoing() {
  while (waitingToSend() > 0 && farEnd() >= 0 && !connecting_) {
    const ssize_t sent = sendSome({outgoing_.data() + outgoingSent_, waitingToSend()});
    if (sent > 0) {
      outgoingSent_ += static_cast<std::size_t>(sent);
      stalledSinceMs_ = steadyMs();
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    modem_.farEndClosed(steadyMs());
    return false;
  }
  if (waitingToSend() == 0) {
    outgoing_.clear();
    outgoingSent_ = 0;
    stalledSinceMs_.reset();
  } else if (outgoingSent_ >= kSendBacklog) {
    outgoing_.erase(0, outgoingSent_);
    outgoingSent_ = 0;
  }
  return true;
}

// Waits until what waits for the far end is within the backlog; false when
// deadlineMs came first.
bool TcpModemPort::waitForRoom(std::int64_t deadlineMs) {
  while (waitingToSend() > kSendBacklog && farEnd() >= 0) {
    const std::int64_t left = deadlineMs - steadyMs();
    if (left <= 0) return false;
    pollfd writable{farEnd(), POLLOUT, 0};
    if (::poll(&writable, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    if (!flushOutgoing()) return true;
  }
  return true;
}

void TcpModemPort::receiveFromFarEnd(std::size_t maxBytes) {
  if (farEnd() < 0 || connecting_) return;
  if (!modem_.online()) {
    // In command mode the far end's bytes wait; only its going is noticed.
    pollfd gone{farEnd(), 0, 0};
    if ((::poll(&gone, 1, 0) > 0 && (gone.revents & (POLLHUP | POLLERR)) != 0) ||
        programHasEnded(steadyMs(), true))
      modem_.farEndClosed(steadyMs());
    return;
  }
  if (modem_.waitingForTerminal() >= maxBytes || waitingToSend() >= kReadWhileWaitingBelow) return;
  // A program that ended may have written its last bytes just before; the
  // terminal is read once more after its end is seen.
  const bool endedBefore = programHasEnded(steadyMs(), false);
  const auto receive = [&] {
    ssize_t got = 0;
    do got = receiveSome(received_.data(), std::min(maxBytes, received_.size()));
    while (got < 0 && errno == EINTR);
    return got;
  };
  ssize_t got = receive();
  const bool empty = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  if (empty && !endedBefore && programHasEnded(steadyMs(), true)) got = receive();
  if (got > 0) {
    modem_.fromFarEnd({received_.data(), static_cast<std::size_t>(got)}, steadyMs());
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || programEnded_) {
    modem_.farEndClosed(steadyMs());
  }
}

int TcpModemPort::read(std::string& bytes, std::size_t maxBytes) {
  if (epoll_ < 0) return kDeviceIoError;
  if (std::exchange(woken_, false)) takeCount(wake_);
  if (armedMs_ && steadyMs() >= *armedMs_) {
    takeCount(timer_);
    armedMs_.reset();
  }
  modem_.timePasses(steadyMs());
  if (lookup_ != nullptr) {
    bool finished = false;
    {
      std::lock_guard<std::mutex> lock(lookup_->mutex);
      finished = lookup_->finished;
    }
    if (finished) lookupFinished();
  }
  programNews();
  if (socket_ >= 0 && connecting_) checkConnecting();
  flushOutgoing();
  receiveFromFarEnd(std::min(maxBytes, kReceiveChunk));
  modem_.takeForTerminal(bytes, maxBytes);
  update();
  return 0;
}

int TcpModemPort::write(std::string_view bytes) {
  if (epoll_ < 0) return kDeviceIoError;
  modem_.fromTerminal(bytes, steadyMs());
  const bool taken = waitForRoom(steadyMs() + writeLimitMs_);
  update();
  return taken ? 0 : kDeviceTimeout;
}

// The modem has taken every byte written; what waits for the far end is the
// modem's (bounded, and hung up on after S7 seconds of the far end taking
// none), so the escape and the hang-up always reach it.
int TcpModemPort::drain() {
  if (epoll_ < 0) return kDeviceIoError;
  flushOutgoing();
  update();
  return 0;
}

// The descriptor made to tell what is next: bytes for the terminal, the
// modem's next time, and what the connection is awaited for.
void TcpModemPort::update() {
  // A program that has ended is looked at again until its last bytes are in.
  if ((modem_.waitingForTerminal() > 0 || programNews_ || programEnded_) && !woken_) woken_ = addCount(wake_);
  if (const std::optional<std::int64_t> due = modem_.nextDeadlineMs(); due != armedMs_) {
    itimerspec when{};
    if (due) {
      const std::int64_t at = std::max<std::int64_t>(*due, 1);
      when.it_value.tv_sec = at / 1000;
      when.it_value.tv_nsec = (at % 1000) * 1000000;
    }
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
    armedMs_ = due;
  }
  if (farEnd() >= 0) {
    std::uint32_t events = 0;
    if (connecting_ || waitingToSend() > 0) events |= EPOLLOUT;
    if (!connecting_ && modem_.online() && modem_.waitingForTerminal() < kReceiveChunk &&
        waitingToSend() < kReadWhileWaitingBelow)
      events |= EPOLLIN;
    watchSocket(events);
  }
}

void TcpModemPort::watchSocket(std::uint32_t events) {
  if (program_ != nullptr) {
    const std::uint32_t reading = events & EPOLLIN;
    if (!readableWatched_ || reading != readableEvents_) {
      watch(program_->readable(), reading, readableWatched_);
      readableEvents_ = reading;
    }
    events &= ~static_cast<std::uint32_t>(EPOLLIN);
  }
  if (socketWatched_ && events == socketEvents_) return;
  watch(farEnd(), events, socketWatched_);
  socketEvents_ = events;
}

// Safe to call again, and after a construction that got only some of its
// descriptors.
void TcpModemPort::close() {
  // Comes before epoll_ is closed, as it removes the look-up and socket from it. With epoll_ at
  // -1, later reads, writes and drains give kDeviceIoError.
  hangUpNetwork();
  closeDescriptor(timer_);
  closeDescriptor(wake_);
  closeDescriptor(epoll_);
}

ssize_t TcpModemPort::sendSome(std::string_view bytes) {
  if (program_ != nullptr) return program_->write(bytes);
  return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

ssize_t TcpModemPort::receiveSome(char* buffer, std::size_t size) {
  if (program_ != nullptr) return program_->read(buffer, size);
  return ::recv(socket_, buffer, size, MSG_DONTWAIT);
}

// The program is started at once; the modem hears of it (CONNECT, or NO
// CARRIER with the reason noted) at the next read.
void TcpModemPort::startProgram(const ProgramCall& call) {
  hangUpNetwork();
  programNews_ = true;
  if (!call.refusal.empty()) {
    addNote(notes_, std::string(kPhoneBookFile) + " " + call.refusal + ": nothing is started");
    return;
  }
  ProgramLine::Started started = ProgramLine::start(call.words, speed_);
  if (started.line == nullptr) {
    addNote(notes_, std::string(kPhoneBookFile) + ": " + started.failure);
    return;
  }
  program_ = std::move(started.line);
  socketWatched_ = false;
  readableWatched_ = false;
  if (program_->endDescriptor() >= 0) {
    bool endWatched = false;
    watch(program_->endDescriptor(), EPOLLIN, endWatched);
  }
}

void TcpModemPort::programNews() {
  if (std::exchange(programNews_, false)) {
    if (program_ != nullptr) {
      modem_.connected(steadyMs());
    } else {
      modem_.dialFailed(DialFailure::unreachable, steadyMs());
    }
  }
}

// A look at a program's end costs a call; it is made when its terminal is
// empty and otherwise every kEndLookEveryMs, so a flood costs few of them
// and a program whose group keeps writing after it ended is still ended.
// Its end descriptor goes with the look that finds it ended.
bool TcpModemPort::programHasEnded(std::int64_t nowMs, bool terminalEmpty) {
  if (program_ == nullptr || programEnded_) return programEnded_;
  if (!terminalEmpty && nowMs < nextEndLookMs_) return false;
  nextEndLookMs_ = nowMs + kEndLookEveryMs;
  programEnded_ = program_->ended();
  return programEnded_;
}

}  // namespace

SerialPorts::Opened openTcpModem(const SerialLine& line, const std::filesystem::path& phoneBook,
                                 int writeLimitMs, std::vector<std::string>* notes) {
  PhoneBookFile book = readPhoneBookFile(phoneBook);
  if (!book.refusal.empty()) addNote(notes, book.refusal);
  auto port = std::make_unique<TcpModemPort>(std::move(book.book), line.speed, writeLimitMs, notes);
  if (!port->ready()) return {nullptr, kDeviceIoError};
  return {std::move(port), 0};
}

}  // namespace suite::host
