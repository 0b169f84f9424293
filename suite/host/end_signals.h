#pragma once

#include <signal.h>

#include <optional>

#include "suite/base/exits.h"

namespace suite::host {

// The signals by which the system asks a program to end (SIGHUP when the
// terminal closes; SIGTERM; SIGINT and SIGQUIT, which raw mode keeps from the
// keyboard, sent by kill) turned into requests the key waits report. The
// owner keeps them blocked except inside its ppoll, so the handler, which only
// notes the first of them, never runs in the middle of the program's work: a
// save under way finishes first. A signal the program was started to ignore
// stays ignored. One per process.
class EndSignals {
 public:
  EndSignals();
  // Puts the dispositions back as they were.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The end signals, for the owner's masks.
  static const sigset_t& set();
  // The request noted so far, or one whose signal is pending (a look without
  // waiting); taken once.
  std::optional<EndRequest> take();
  // True once an end signal has come, taken or not: the program is asked to
  // end or is ending. Takes nothing; for waits outside the key waits.
  static bool asked();
};

}  // namespace suite::host
