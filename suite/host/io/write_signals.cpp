/*
 * Sets what SIGPIPE and SIGXFSZ do: ignored from the call on, or at their defaults while a
 * DefaultWriteSignals lives. The object keeps the whole earlier actions and puts them back, so
 * nested ones must end innermost first.
 */
#include "suite/host/io/write_signals.h"

namespace suite::host {
namespace {

void setHandler(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, previous);
}

}  // namespace

void ignoreWriteSignals() {
  setHandler(SIGPIPE, SIG_IGN, nullptr);
  setHandler(SIGXFSZ, SIG_IGN, nullptr);
}

DefaultWriteSignals::DefaultWriteSignals() {
  setHandler(SIGPIPE, SIG_DFL, &brokenPipe_);
  setHandler(SIGXFSZ, SIG_DFL, &fileTooLarge_);
}

DefaultWriteSignals::~DefaultWriteSignals() {
  ::sigaction(SIGPIPE, &brokenPipe_, nullptr);
  ::sigaction(SIGXFSZ, &fileTooLarge_, nullptr);
}

}  // namespace suite::host
