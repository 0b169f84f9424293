#include "suite/host/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace suite::host {
namespace {

constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the handler needs, ready before any signal can come: a handler
// may only make async-signal-safe calls.
std::array<struct sigaction, kSignals.size()> previousActions;
termios savedMode;
char undo[512];
std::size_t undoLength = 0;
volatile sig_atomic_t active = 0;

void onSignal(int signal) {
  if (active != 0) {
    active = 0;
    if (undoLength > 0) {
      [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, undo, undoLength);
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  }
  // The disposition the program had before (the default action, or a
  // sanitizer's report); the signal raised again is delivered to it once this
  // handler returns.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  ::raise(signal);
}

}  // namespace

TerminalGuard::TerminalGuard(const termios& mode) {
  savedMode = mode;
  undoLength = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &previousActions[i]);
    // A signal the program was told to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
  active = 1;
}

TerminalGuard::~TerminalGuard() {
  active = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previousActions[i], nullptr);
}

void TerminalGuard::arm(const std::string& undoBytes) {
  active = 0;
  undoLength = std::min(undoBytes.size(), sizeof undo);
  std::memcpy(undo, undoBytes.data(), undoLength);
  active = 1;
}

}  // namespace suite::host
