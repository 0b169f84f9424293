/*
 * Makes, reads and feeds named pipes, with read errors folded into Taken::ended and the other
 * failures told in words. The reader takes what is waiting without blocking, while feedNamedPipe
 * blocks on a full pipe until all bytes are written or the write fails.
 */
#include "suite/host/io/named_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace suite::host {

NamedPipeReader::NamedPipeReader(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  if (descriptor_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
}

NamedPipeReader::~NamedPipeReader() { ::close(descriptor_); }

NamedPipeReader::Taken NamedPipeReader::take() {
  Taken taken;
  char buffer[256];
  ssize_t count = 0;
  while ((count = ::read(descriptor_, buffer, sizeof buffer)) > 0)
    taken.bytes.append(buffer, static_cast<std::size_t>(count));
  // A count of 0 means that no writer has the pipe open; EAGAIN means that one has, with nothing
  // waiting now.
  taken.ended = count == 0 || errno != EAGAIN;
  return taken;
}

void makeNamedPipe(const std::string& path) {
  if (::mkfifo(path.c_str(), 0600) != 0)
    throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

std::string feedNamedPipe(const std::string& path, std::string_view bytes) {
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  // With O_NONBLOCK, opening for writing fails at once when there is no reader. The flag is
  // cleared afterwards so that writes wait for room.
  const int pipe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (pipe < 0) return "cannot open " + path + ": " + std::strerror(errno);
  ::fcntl(pipe, F_SETFL, 0);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = ::write(pipe, bytes.data() + sent, bytes.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    sent += static_cast<std::size_t>(wrote);
  }
  ::close(pipe);
  if (sent == bytes.size()) return "";
  return "the reader of " + path + " took " + std::to_string(sent) + " of " + std::to_string(bytes.size()) +
         " bytes";
}

}  // namespace suite::host
