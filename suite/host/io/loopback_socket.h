#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace suite::host {

// One TCP connection, for the services that tests and benchmarks run on the
// loopback address. Closed by close() or destruction.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(int descriptor) : descriptor_(descriptor) {}
  ~LoopbackConnection() { close(); }
  LoopbackConnection(LoopbackConnection&& other) noexcept;
  LoopbackConnection& operator=(LoopbackConnection&&) = delete;
  LoopbackConnection(const LoopbackConnection&) = delete;

  // Sends every byte, waiting while the far end takes none; false when the
  // far end has gone.
  bool send(std::string_view bytes);
  // Appends what came, waiting at most timeoutMs for the first byte; false
  // when the far end has closed (or the connection failed).
  bool receive(std::string& bytes, int timeoutMs);
  // Ends both ways at once; a send or receive waiting on another thread
  // returns (false).
  void shutdown();
  void close();

 private:
  int descriptor_;
};

// A listener on 127.0.0.1 at a port the system chooses (nothing but the
// loopback address is ever listened on). Throws std::runtime_error when the
// machine gives none.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // The next caller, or nothing after timeoutMs.
  std::optional<LoopbackConnection> accept(int timeoutMs);

 private:
  int descriptor_;
  int port_ = 0;
};

// A port of the loopback address that nothing listens on (one just given up).
int refusingLoopbackPort();

}  // namespace suite::host
