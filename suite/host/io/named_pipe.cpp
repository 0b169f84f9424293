/*
 * Reads whatever a named pipe holds without blocking, and tells an empty pipe from one without
 * writers.
 */
#include "suite/host/io/named_pipe.h"

#include <fcntl.h>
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
  // With a writer still there, an empty pipe fails with EAGAIN; a read of zero means no writer has
  // it open.
  taken.ended = count == 0 || errno != EAGAIN;
  return taken;
}

}  // namespace suite::host
