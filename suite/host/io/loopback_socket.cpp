/*
 * Wraps stream sockets on the loopback address so that each descriptor has one owner that closes
 * it. A listener binds in its constructor, and accept hands each caller to a new
 * LoopbackConnection. Waiting for a caller or for bytes goes through waitFor, which bounds it with
 * poll.
 */
#include "suite/host/io/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace suite::host {
namespace {

bool waitFor(int descriptor, short events, int timeoutMs) {
  pollfd wait{descriptor, events, 0};
  int ready = 0;
  do ready = ::poll(&wait, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  // A hang-up or an error also counts as ready, so the call that follows finds it out.
  return ready == 1;
}

}  // namespace

// The source is left with -1, so its destructor closes nothing.
LoopbackConnection::LoopbackConnection(LoopbackConnection&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

bool LoopbackConnection::send(std::string_view bytes) {
  while (!bytes.empty() && descriptor_ >= 0) {
    const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      // A send may take only part: after 300 of 1000 bytes the loop goes on with the other 700.
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno != EINTR) {
      return false;
    }
  }
  return bytes.empty();
}

bool LoopbackConnection::receive(std::string& bytes, int timeoutMs) {
  if (descriptor_ < 0) return false;
  // A time-out returns true with nothing appended; false is kept for a connection that has ended.
  if (!waitFor(descriptor_, POLLIN, timeoutMs)) return true;
  char buffer[65536];
  ssize_t got = 0;
  do got = ::recv(descriptor_, buffer, sizeof buffer, 0);
  while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  bytes.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void LoopbackConnection::shutdown() {
  if (descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}

void LoopbackConnection::close() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

LoopbackListener::LoopbackListener() : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in address is still 0, which lets the system choose one; getsockname then reads it
  // back.
  if (descriptor_ < 0 || ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(descriptor_, 8) != 0 ||
      ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (descriptor_ >= 0) ::close(descriptor_);
    throw std::runtime_error("no port to listen on at 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(descriptor_); }

std::optional<LoopbackConnection> LoopbackListener::accept(int timeoutMs) {
  if (!waitFor(descriptor_, POLLIN, timeoutMs)) return std::nullopt;
  const int connection = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return std::nullopt;
  return LoopbackConnection(connection);
}

int refusingLoopbackPort() {
  // The listener closes on return, after its port number has been copied out.
  const LoopbackListener given;
  return given.port();
}

}  // namespace suite::host
