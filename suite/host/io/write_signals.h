#pragma once

#include <signal.h>

namespace suite::host {

// The signals by which the system ends a program whose write cannot be
// done: SIGPIPE (a printer command that stopped reading) and SIGXFSZ (a
// file grown past the user's file-size limit, ulimit -f). Ignored, the write
// fails instead (EPIPE, EFBIG) and takes the program's own way for a failed
// write: a printer problem, or a full disk with the old file kept. Every
// program of the suite ignores them first thing.
void ignoreWriteSignals();

// The write signals at their defaults for as long as this lives, as a
// program started by exec expects them; as they were afterwards.
class DefaultWriteSignals {
 public:
  DefaultWriteSignals();
  ~DefaultWriteSignals();
  DefaultWriteSignals(const DefaultWriteSignals&) = delete;
  DefaultWriteSignals& operator=(const DefaultWriteSignals&) = delete;

 private:
  struct sigaction brokenPipe_ {};
  struct sigaction fileTooLarge_ {};
};

}  // namespace suite::host
