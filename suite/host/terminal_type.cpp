#include "suite/host/terminal_type.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace suite::host {
namespace {

bool hasString(const char* capability) {
  const char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// The system's reason when no file can be opened at all (no descriptor left
// for the program or the system, no memory): a look-up that found no
// description then could not read the terminal database.
std::optional<std::string> noFileCanBeOpened() {
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe >= 0) {
    ::close(probe);
    return std::nullopt;
  }
  const int error = errno;
  if (error != EMFILE && error != ENFILE && error != ENOMEM) return std::nullopt;
  return std::string(std::strerror(error));
}

}  // namespace

bool carriesFullScreen() { return hasString("cup") && hasString("clear"); }

bool sendsEightBitMeta(const char* setting) {
  return setting != nullptr && *setting != '\0' && tigetflag("km") > 0;
}

bool sendsEightBitMeta() { return sendsEightBitMeta(std::getenv("AV_8BIT_META")); }

bool drawsUtf8(const char* codeset, const char* term) {
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) return false;
  const std::string_view type = term != nullptr ? term : "";
  const bool decVt =
      type.size() > 2 && type.starts_with("vt") && std::isdigit(static_cast<unsigned char>(type[2]));
  return !decVt;
}

std::optional<std::string> unusableTerminalType(const char* term) {
  if (term == nullptr || *term == '\0') return "TERM is not set; set it to the type of this terminal";
  const std::string named = std::string("the terminal type TERM=") + term;
  // The description is looked up on its own and dropped again, so that the
  // screen set up afterwards starts from nothing.
  TERMINAL* const before = set_curterm(nullptr);
  int found = 0;
  std::optional<std::string> problem;
  // A hard-copy terminal is found but refused.
  const bool accepted = setupterm(term, STDOUT_FILENO, &found) == OK;
  const std::optional<std::string> unreadable = found <= 0 ? noFileCanBeOpened() : std::nullopt;
  if (unreadable) {
    problem = "cannot look up " + named + ": " + *unreadable;
  } else if (found < 0) {
    problem = "there is no terminal database to look up " + named;
  } else if (found == 0) {
    problem = named + " is unknown, or too generic for a full screen";
  } else if (!accepted || !carriesFullScreen()) {
    problem = named + " cannot place the cursor or clear the screen";
  }
  if (TERMINAL* const looked = set_curterm(before); looked != nullptr) del_curterm(looked);
  return problem;
}

}  // namespace suite::host
