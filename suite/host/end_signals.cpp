/*
 * One process-wide variable, noted, carries a signal from the handler to take(). The constructor
 * clears it and saves the old actions for the destructor. A signal still blocked has run no
 * handler, so it is looked up with sigpending.
 */
#include "suite/host/end_signals.h"

#include <array>

namespace suite::host {
namespace {

constexpr std::array<int, 4> kEndSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

std::array<struct sigaction, kEndSignals.size()> previousActions;
// 0 while nothing has come, then the signal's number, and -1 once take() has reported it; the
// handler writes only over 0.
volatile sig_atomic_t noted = 0;

void noteEndSignal(int signal) {
  if (noted == 0) noted = signal;
}

// True when an end signal waits, blocked, to be delivered.
bool endSignalPending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return false;
  for (int signal : kEndSignals) {
    if (sigismember(&pending, signal) == 1) return true;
  }
  return false;
}

sigset_t makeSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

const sigset_t& EndSignals::set() {
  static const sigset_t endSignals = makeSet();
  return endSignals;
}

EndSignals::EndSignals() {
  noted = 0;
  struct sigaction action {};
  action.sa_handler = noteEndSignal;
  // Holds back the other end signals while the handler runs, so none can come between its test of
  // noted and its write.
  action.sa_mask = set();
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    ::sigaction(kEndSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kEndSignals[i], &action, nullptr);
  }
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    ::sigaction(kEndSignals[i], &previousActions[i], nullptr);
}

bool EndSignals::asked() { return noted != 0 || endSignalPending(); }

std::optional<EndRequest> EndSignals::take() {
  // sigprocmask delivers at least one pending unblocked signal before it returns, so noted is set
  // by the next line.
  if (noted == 0 && endSignalPending()) {
    // Let the handler note it, then block it again.
    ::sigprocmask(SIG_UNBLOCK, &set(), nullptr);
    ::sigprocmask(SIG_BLOCK, &set(), nullptr);
  }
  const int signal = noted;
  if (signal <= 0) return std::nullopt;
  noted = -1;  // reported: the program is ending
  return signal == SIGHUP ? EndRequest::hangUp : EndRequest::terminate;
}

}  // namespace suite::host
