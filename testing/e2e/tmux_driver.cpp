#include "testing/e2e/tmux_driver.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "suite/host/io/processes.h"

namespace suite::testing {
namespace fs = std::filesystem;
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};
const char* const kSession = "main";

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string searchPath() { return setting("PATH").empty() ? "/usr/bin:/bin" : setting("PATH"); }

std::optional<fs::path> tmuxPath() { return host::findOnPath("tmux", searchPath()); }

// The terminal type the panes get: tmux's own when this system describes it.
std::string terminalType() {
  const std::vector<fs::path> places = {setting("HOME") + "/.terminfo", "/etc/terminfo", "/lib/terminfo",
                                        "/usr/share/terminfo"};
  for (const fs::path& place : places) {
    std::error_code ignored;
    if (fs::exists(place / "t" / "tmux-256color", ignored)) return "tmux-256color";
  }
  return "screen-256color";
}

// The environment tmux and the program under test start with: nothing of
// the test's own settings leaks in but what a run needs.
std::vector<std::string> cleanEnvironment() {
  std::vector<std::string> environment = {"PATH=" + searchPath(), "LANG=C.UTF-8"};
  for (const char* name :
       {"HOME", "USER", "TMPDIR", "TMUX_TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

std::string uniqueSocketName() {
  static std::atomic<int> counter{0};
  return "avsuite-" + std::to_string(host::processId()) + "-" + std::to_string(counter++);
}

}  // namespace

bool TmuxDriver::available() { return tmuxPath().has_value(); }

TmuxDriver::TmuxDriver() : socket_(uniqueSocketName()) {}

TmuxDriver::~TmuxDriver() {
  if (!started_) return;
  // The server leaves its socket behind when killed.
  const std::string socketPath = tmux({"display-message", "-p", "#{socket_path}"}).output;
  tmux({"kill-server"});
  if (socketPath.size() > 1) host::removeSocket(socketPath.substr(0, socketPath.find('\n')));
}

host::ProcessOutput TmuxDriver::tmux(std::vector<std::string> arguments) {
  const std::optional<fs::path> program = tmuxPath();
  if (!program) return {};
  arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
  return host::runCapturingOutput(*program, arguments, cleanEnvironment());
}

bool TmuxDriver::start(const std::string& command, const std::vector<std::string>& args,
                       const fs::path& directory, const Environment& env) {
  if (started_) return false;
  // The server outlives this first client, with the pane kept after its
  // program ends; all is set before the program starts, so nothing races it.
  const host::ProcessOutput server =
      tmux({"start-server", ";", "set", "-g", "exit-empty",     "off", ";", "set", "-g", "status",
            "off",          ";", "set", "-g", "remain-on-exit", "on",  ";", "set", "-g", "default-terminal",
            terminalType()});
  if (server.status != 0) return false;
  started_ = true;
  // Without a line of its own about the dead pane (older tmux has no such option).
  tmux({"set", "-g", "remain-on-exit-format", ""});
  // tmux gives the pane its default-terminal as TERM, over any -e setting.
  if (const auto term = env.find("TERM"); term != env.end())
    tmux({"set", "-g", "default-terminal", term->second});
  std::vector<std::string> session = {"new-session", "-d", "-s", kSession, "-x",
                                      "80",          "-y", "25", "-c",     directory.string()};
  for (const auto& [name, value] : env) session.insert(session.end(), {"-e", name + "=" + value});
  // Through exec, so that the pane's process is the program itself.
  session.insert(session.end(), {"--", "/bin/sh", "-c", "exec \"$0\" \"$@\"", command});
  session.insert(session.end(), args.begin(), args.end());
  // The program's last words must reach the screen. When the program ends
  // before the server has read them from the pane's terminal, tmux 3.3a
  // closes the pane at the child's exit and drops them, unless the pane's
  // output is piped: then it reads the terminal dry first. The pipe is
  // opened in the same command list as the session, before the server
  // turns to the child's exit.
  session.insert(session.end(), {";", "pipe-pane", "-O", "-t", kSession, "exec cat >/dev/null"});
  return tmux(session).status == 0;
}

void TmuxDriver::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSession};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxDriver::typeText(const std::string& text) { tmux({"send-keys", "-t", kSession, "-l", "--", text}); }

void TmuxDriver::closeWindow() { tmux({"kill-session", "-t", kSession}); }

std::string TmuxDriver::screen() { return tmux({"capture-pane", "-p", "-t", kSession}).output; }

std::string TmuxDriver::screenWithColors() {
  return tmux({"capture-pane", "-p", "-e", "-t", kSession}).output;
}

std::string TmuxDriver::screenCells() {
  return tmux({"capture-pane", "-p", "-e", "-N", "-t", kSession}).output;
}

bool TmuxDriver::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (screen().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxDriver::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (exited()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxDriver::paneFormat(const std::string& format) {
  std::string value = tmux({"display-message", "-p", "-t", kSession, format}).output;
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// The pane dies when the program's terminal closes; its status is known a
// moment later, once tmux has collected the process.
bool TmuxDriver::exited() { return exitStatus().has_value(); }

std::optional<int> TmuxDriver::exitStatus() {
  const std::string value = paneFormat("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
  std::stringstream fields(value);
  std::string dead;
  std::string status;
  std::string signal;
  std::getline(fields, dead, ':');
  std::getline(fields, status, ':');
  std::getline(fields, signal, ':');
  if (dead != "1") return std::nullopt;
  if (!status.empty()) return std::stoi(status);
  if (!signal.empty()) return 128 + std::stoi(signal);
  // Dead but not collected: now and then the server misses the child's
  // SIGCHLD (seen with tmux 3.3a under load) and would never learn the status.
  // Another SIGCHLD makes it collect the process.
  if (const std::string server = paneFormat("#{pid}"); !server.empty()) {
    host::signalChildEnded(std::stoi(server));
  }
  return std::nullopt;
}

pid_t TmuxDriver::pid() {
  const std::string value = paneFormat("#{pane_pid}");
  return value.empty() ? -1 : static_cast<pid_t>(std::stol(value));
}

double TmuxDriver::cpuSeconds() { return host::cpuSeconds(pid()); }

void TmuxDriver::resize(int columns, int rows) {
  tmux({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

}  // namespace suite::testing
