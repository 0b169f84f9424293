#include "suite/host/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "suite/host/curses_keys.h"
#include "suite/host/end_signals.h"
#include "suite/host/line_drawing.h"
#include "suite/host/terminal_guard.h"
#include "suite/host/terminal_type.h"
#include "suite/text/cp437.h"

namespace suite::host {
namespace {

// How long an Esc (or a high byte) waits for the rest of what it starts: the
// keys of one Alt combination arrive together, a person types slower.
constexpr int kSettleMs = 25;
// Wake-ups with input reported but none there: the terminal has gone.
constexpr int kGoneAfterEmptyWakes = 10;

// White on black, the colours of the PC's blank screen.
constexpr std::uint8_t kPlainAttribute = 0x07;

// Whether the name of the locale the user asked for says UTF-8, as
// "en_US.UTF-8" or "de_DE.utf8" do.
bool namedUtf8(const char* name) {
  std::string lower = name != nullptr ? name : "";
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale's character handling, and whether the screen may carry UTF-8.
// Only the character handling follows the user: numbers in the data files
// are read and written with a point whatever the user's locale, and no other
// part of the locale is loaded at start. A UTF-8 locale that is not
// installed is C.UTF-8. Where the screen may not carry UTF-8 the handling is
// that of the C locale, so that ncurses writes nothing but ASCII and the
// terminal's line-drawing set.
bool takeCharacterHandling() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    const char* asked = nullptr;
    for (const char* setting : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      asked = std::getenv(setting);
      if (asked != nullptr && *asked != '\0') break;
    }
    if (namedUtf8(asked)) std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  const bool utf8 = drawsUtf8(nl_langinfo(CODESET), std::getenv("TERM"));
  if (!utf8) std::setlocale(LC_CTYPE, "C");
  return utf8;
}

// The terminfo strings that leave the full-screen mode, for the signal guard.
std::string undoBytes() {
  std::string bytes;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* value = tigetstr(capability);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) bytes += value;
  }
  return bytes;
}

// Standard input first, then the watched descriptors.
std::vector<pollfd> pollList(std::span<const int> descriptors) {
  std::vector<pollfd> polls{{STDIN_FILENO, POLLIN, 0}};
  for (const int descriptor : descriptors) polls.push_back({descriptor, POLLIN, 0});
  return polls;
}

// Blocks until input, a signal of mask or waitMs (negative: no limit). False
// when the keyboard reports an end without input: the terminal has gone.
bool pollOnce(std::vector<pollfd>& polls, int waitMs, const sigset_t& mask) {
  for (pollfd& poll : polls) poll.revents = 0;
  const timespec limit{waitMs / 1000, (waitMs % 1000) * 1000000L};
  const int ready = ::ppoll(polls.data(), polls.size(), waitMs < 0 ? nullptr : &limit, &mask);
  if (ready < 0) {
    if (errno == EINTR) return true;
    throw std::runtime_error(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
  }
  return polls[0].revents == 0 || (polls[0].revents & POLLIN) != 0;
}

// The first watched descriptor the last poll found readable; a hang-up or an
// error counts too, for its reader to find out.
std::optional<int> readyDescriptor(const std::vector<pollfd>& polls) {
  for (std::size_t index = 1; index < polls.size(); ++index) {
    const short events = polls[index].revents;
    if ((events & POLLNVAL) != 0) throw std::runtime_error("a watched descriptor is not open");
    if (events != 0) return polls[index].fd;
  }
  return std::nullopt;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  utf8_ = takeCharacterHandling();
  termios mode{};
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &mode) != 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') throw std::runtime_error(unusableTerminalType(term).value());
  guard_ = std::make_unique<TerminalGuard>(mode);
  // The type is looked up once, by newterm, which writes nothing yet: a type
  // that cannot carry the screen is given up before a byte reaches the
  // terminal, and looked up again only to say why.
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr || !carriesFullScreen()) {
    if (screen_ != nullptr) {
      ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
      delscreen(screen_);
      screen_ = nullptr;
    }
    guard_.reset();
    throw std::runtime_error(
        unusableTerminalType(term).value_or(std::string("cannot use the terminal type ") + term));
  }
  guard_->arm(undoBytes());
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // xterm's description names Esc [ < as the mouse key, the start of a mouse
  // report: the library would take those three bytes alone and hand on the
  // rest of the report (0;10;5M) as typed characters. Read as bytes, the whole
  // report is one sequence no screen takes.
  keyok(KEY_MOUSE, FALSE);
  // No meta(): ncurses keeps all eight bits on an 8-bit line already, and the
  // meta mode it would switch on makes some terminals send Alt+letter as a
  // UTF-8 letter with an accent instead of Esc and the letter. A terminal
  // set to send 8-bit meta says so through the user's setting.
  decoder_.eightBitMeta(sendsEightBitMeta());
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  set_escdelay(kSettleMs);
  // Until the screen has once been left with endwin, ncurses writes its
  // output out at every cursor move: a full screen went out in fifty writes.
  // Leaving it once before anything is drawn makes each update one write
  // (a long one two); the first update takes the screen back, so no blank
  // screen is drawn before it. The keyboard goes back to the program's
  // modes at once, so that nothing typed meanwhile is echoed.
  endwin();
  reset_prog_mode();
  setUpColors();
  // A resize and a request to end are noticed only while waiting for input,
  // so that neither can be missed between a look at the input and the wait,
  // and no work is cut off by them.
  endSignals_ = std::make_unique<EndSignals>();
  sigset_t waitSignals = EndSignals::set();
  sigaddset(&waitSignals, SIGWINCH);
  ::sigprocmask(SIG_BLOCK, &waitSignals, &originalMask_);
  waitMask_ = originalMask_;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&waitSignals, signal) == 1) sigdelset(&waitMask_, signal);
  }
  // The first render draws every cell; only a window too small for it shows
  // something before.
  small_ = tooSmall();
  if (small_) {
    erase();
    showNotice();
    refresh();
  }
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  if (screen_ == nullptr) return;
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  guard_.reset();
  endSignals_.reset();
  ::sigprocmask(SIG_SETMASK, &originalMask_, nullptr);
}

void CursesTerminal::setUpColors() {
  // NO_COLOR set and not empty asks for no colours: the screens are drawn as
  // on a terminal without them.
  const char* noColor = std::getenv("NO_COLOR");
  const bool colorsRefused = noColor != nullptr && *noColor != 0;
  const bool colored = !colorsRefused && has_colors() && start_color() != ERR;
  const bool canBlink = (termattrs() & A_BLINK) != 0;
  colors_ =
      ColorPairs(colored ? COLORS : 0, colored ? COLOR_PAIRS : 0, canBlink, [](const PairColors& colors) {
        return init_pair(colors.pair, colors.foreground, colors.background) != ERR;
      });
  // ncurses ends every update by going back to pair 0. When no cell is drawn
  // in it, pair 0 becomes the terminal's own colours, whose reset is the
  // shortest; erased blanks and the notice keep white on black through the
  // window's background.
  if (colors_.everyCombinationPaired() && use_default_colors() == OK)
    bkgdset(' ' | static_cast<chtype>(COLOR_PAIR(colors_.lookOf(kPlainAttribute).pair)));
}

bool CursesTerminal::tooSmall() const { return LINES < Console::kRows || COLS < Console::kColumns; }

namespace {

// A cell as ncurses draws it: its glyph, or where the screen may not carry
// UTF-8 the line-drawing character (ncurses' own form of it, which is the
// ASCII one on a terminal without that character) or the ASCII stand-in.
cchar_t glyphOf(ColorPairs& colors, Cell cell, bool utf8) {
  const CellLook look = colors.lookOf(cell.attr);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  std::array<wchar_t, CCHARW_MAX + 1> text{};
  if (utf8) {
    text[0] = static_cast<wchar_t>(cp437ToUnicode(cell.ch));
  } else if (const char letter = lineDrawingLetter(cell.ch); letter != '\0') {
    attr_t lineAttributes = A_NORMAL;
    short linePair = 0;
    getcchar(NCURSES_WACS(letter), text.data(), &lineAttributes, &linePair, nullptr);
    attributes |= lineAttributes;
  } else {
    text[0] = static_cast<wchar_t>(cp437AsciiStandIn(cell.ch));
  }
  cchar_t glyph{};
  setcchar(&glyph, text.data(), attributes, look.pair, nullptr);
  return glyph;
}

}  // namespace

void CursesTerminal::drawRun(int row, int first, int last) {
  std::array<cchar_t, Console::kColumns> glyphs{};
  const auto rowStart = static_cast<std::size_t>(row * Console::kColumns);
  for (int column = first; column <= last; ++column) {
    const auto at = static_cast<std::size_t>(column - first);
    const std::size_t index = rowStart + static_cast<std::size_t>(column);
    // Runs of one cell (blanks above all) take the glyph made for the first.
    glyphs[at] = column > first && shown_[index] == shown_[index - 1]
                     ? glyphs[at - 1]
                     : glyphOf(colors_, shown_[index], utf8_);
  }
  // Copied in as they are: every glyph is a printing character of one column
  // and every look names its colours, so the window's background adds nothing.
  mvadd_wchnstr(row, first, glyphs.data(), last - first + 1);
}

void CursesTerminal::showCursorAs(int visibility) {
  if (visibility == visibility_) return;
  // A terminal that cannot hide its cursor shows it all the same.
  cursorHidden_ = curs_set(visibility) != ERR && visibility == 0;
  visibility_ = visibility;
}

void CursesTerminal::placeCursor() {
  showCursorAs(!cursor_.visible ? 0 : (cursor_.block ? 2 : 1));
  // A hidden cursor stays where the drawing left it: taking it back to the
  // console's cursor after every update would cost bytes and show nothing.
  leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
  if (!cursorHidden_) move(cursor_.row - 1, cursor_.column - 1);
}

void CursesTerminal::showNotice() {
  showCursorAs(0);
  attrset(A_NORMAL);
  mvaddnstr(0, 0, "Please make the window at least 80 columns by 25 rows.", COLS);
}

void CursesTerminal::repaint() {
  erase();
  if (small_) {
    showNotice();
  } else {
    for (int row = 0; row < Console::kRows; ++row) drawRun(row, 0, Console::kColumns - 1);
    placeCursor();
  }
  refresh();
}

void CursesTerminal::render(const Console& console) {
  if (screen_ == nullptr || (everRendered_ && console.version() == version_)) return;
  // The first time every cell, blanks too: the terminal's own colours are not the PC's.
  const bool everyCell = !everRendered_;
  everRendered_ = true;
  version_ = console.version();
  for (int row = 0; row < Console::kRows; ++row) {
    int first = Console::kColumns;
    int last = -1;
    for (int column = 0; column < Console::kColumns; ++column) {
      const Cell& cell = console.cell(row + 1, column + 1);
      Cell& shown = shown_[static_cast<std::size_t>(row * Console::kColumns + column)];
      if (cell == shown && !everyCell) continue;
      shown = cell;
      first = std::min(first, column);
      last = column;
    }
    if (!small_ && last >= 0) drawRun(row, first, last);
  }
  cursor_ = Cursor{console.cursorRow(), console.cursorColumn(), console.cursorVisible(),
                   console.cursorStop() - console.cursorStart() >= 3};
  if (!small_) placeCursor();
  refresh();
}

int CursesTerminal::pump() {
  int events = 0;
  for (int code = wgetch(stdscr); code != ERR; code = wgetch(stdscr)) {
    ++events;
    if (code == KEY_RESIZE) {
      small_ = tooSmall();
      repaint();
    } else {
      decoder_.feed(inputEventOf(code));
    }
  }
  return events;
}

std::optional<Key> CursesTerminal::takeKey() {
  // Input that gave no key: one beep for all that came together.
  if (decoder_.takeRefused() > 0) beep();
  while (std::optional<Key> key = decoder_.take()) {
    if (!small_) return key;
    // The screen cannot be seen: nothing may act on a key typed at it.
    beep();
  }
  return std::nullopt;
}

std::optional<int> CursesTerminal::settleWait() {
  if (!decoder_.unsettled()) {
    settleBy_.reset();
    return std::nullopt;
  }
  const SteadyClock::time_point now = SteadyClock::now();
  if (!settleBy_) settleBy_ = now + std::chrono::milliseconds(kSettleMs);
  if (now < *settleBy_)
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*settleBy_ - now).count());
  decoder_.settle();
  settleBy_.reset();
  return std::nullopt;
}

Wake CursesTerminal::waitForInput(std::span<const int> descriptors, int timeoutMs) {
  if (screen_ == nullptr) {
    if (timeoutMs < 0) throw std::logic_error("a wait for a key after the terminal was given back");
    return TimeUp{};
  }
  const SteadyClock::time_point deadline =
      SteadyClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::vector<pollfd> polls = pollList(descriptors);
  bool polled = false;
  bool terminalGone = false;
  for (;;) {
    if (const std::optional<EndRequest> end = endSignals_->take()) return EndAsked{*end};
    const int events = pump();
    // Input reported again and again but nothing to read: end of file.
    emptyWakes_ = (polls[0].revents & POLLIN) != 0 && events == 0 ? emptyWakes_ + 1 : 0;
    // A terminal that has gone is a hang-up, whether or not its signal came.
    if (emptyWakes_ >= kGoneAfterEmptyWakes || terminalGone) return EndAsked{EndRequest::hangUp};
    // New input starts the short delay again; a busy line does not.
    if (events > 0) settleBy_.reset();
    const std::optional<int> settling = settleWait();
    if (std::optional<Key> key = takeKey()) return *key;
    if (const std::optional<int> descriptor = readyDescriptor(polls)) return Readable{*descriptor};
    int wait = -1;
    if (settling) {
      wait = *settling;
    } else if (timeoutMs >= 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
      // At least one look, so that a wait of no time still sees a readable descriptor.
      if (left <= 0 && polled) return TimeUp{};
      wait = static_cast<int>(std::max<decltype(left)>(left, 0));
    }
    terminalGone = !pollOnce(polls, wait, waitMask_);
    polled = true;
  }
}

bool CursesTerminal::keyWaiting() {
  if (screen_ == nullptr) return false;
  // A look at the keyboard costs a fraction of a read through curses, and
  // the terminal asks between every two chunks of a flood.
  pollfd keyboard{STDIN_FILENO, POLLIN, 0};
  if (!decoder_.hasKey() && !decoder_.unsettled() && ::poll(&keyboard, 1, 0) == 0) return false;
  pump();
  if (small_ || !decoder_.hasKey()) takeKey();
  return decoder_.hasKey() || decoder_.unsettled();
}

std::optional<EndRequest> CursesTerminal::endAsked() {
  return endSignals_ != nullptr ? endSignals_->take() : std::nullopt;
}

std::int64_t CursesTerminal::steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

void CursesTerminal::bell() {
  if (screen_ != nullptr) beep();
}

void CursesTerminal::tone(int /*hertz*/, int /*ticks*/) { bell(); }

}  // namespace suite::host
