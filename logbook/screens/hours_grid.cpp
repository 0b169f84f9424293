/*
 * Runs the entry line where the pilot types the hours of one flight, field by field. The loop in
 * runHoursGrid sends arrow keys and typing keys to a HoursGrid, which keeps the cursor and the
 * unfinished figure, while finished figures live in context.currentFlight and outlast the grid. An
 * empty typed text means that nothing is being entered, and this decides what Esc, Enter, the
 * arrows and the command letters do. Each key reports whether the key bar must be redrawn.
 */
#include "logbook/screens/hours_grid.h"

#include <string>

#include "logbook/screens/log_flight.h"
#include "suite/text/formats.h"
#include "suite/text/number_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

// A typed figure above this is committed without Enter.
constexpr float kAutoCommitHours = 5000.0F;
// The first field of the split columns (DAY), where the log command works.
constexpr int kFirstSplitField = kDay + 1;

// The cursor and the typed figure of the hours grid. Each move or key returns
// whether the key bar is due again before the next key.
class HoursGrid {
 public:
  HoursGrid(suite::Platform& platform, FlightHours& flight) : platform_(platform), flight_(flight) {}

  bool typing() const { return !typed_.empty(); }
  bool onSplitField() const { return field_ >= kFirstSplitField; }

  // Fields count from 1 and figures from 0, hence the - 1. Normal colors are put back so that
  // later writes are not highlighted.
  void showField(bool highlighted) {
    if (highlighted) suite::useBarColors(platform_);
    writeField(field_, flight_.figures[static_cast<std::size_t>(field_ - 1)]);
    suite::useNormalColors(platform_);
  }

  void showKeyBar() {
    const std::string_view bar = typing() ? kGridBarTyping : onSplitField() ? kGridBarFull : kGridBarNoLog;
    suite::showBar(platform_, 25, bar);
  }

  // Arrows are refused while a figure is typed, so it cannot be left behind uncommitted; other
  // extended keys end in the same beep.
  bool arrowKey(suite::Key key) {
    if (!typing() && key == suite::keys::kRight) return moveRight();
    if (!typing() && key == suite::keys::kLeft) return move(field_ > kFirstGridField || hasTotal(), -1);
    suite::beep(platform_);
    return false;
  }

  bool typingKey(suite::Key key) {
    const char c = static_cast<char>(key.code());
    if (c == '.' && !pointTyped_) {
      pointTyped_ = true;
      return append(c);
    }
    if (c == '.') return refuse();
    if (key == suite::keys::kBackspace) return backspace();
    // Esc gets here only with a figure typed, as runHoursGrid takes it otherwise. The stored
    // figure is shown again, unchanged.
    if (key == suite::keys::kEsc) {
      typed_.clear();
      pointTyped_ = false;
      showField(true);
      return true;
    }
    if (key == suite::keys::kEnter) {
      if (!typing()) return moveRight();
      commit();
      return true;
    }
    if (!key.isDigit()) return refuse();
    return append(c);
  }

 private:
  // Without at least a tenth of an hour in total there is nothing to split, so the cursor is held
  // on SEL, MEL and OTHER.
  bool hasTotal() const { return flight_.flightTotal >= 0.1F; }

  void writeField(int field, float value) {
    platform_.console.writeAt(kGridRow, gridColumnOf(field), suite::formatHours(value));
  }

  bool refuse() {
    suite::beep(platform_);
    return false;
  }

  // From SEL and MEL the way right is open; from OTHER on it needs a total.
  bool moveRight() { return move(field_ < kOther + 1 || hasTotal(), +1); }

  bool move(bool allowed, int step) {
    if (!allowed) return refuse();
    showField(false);
    // The cursor wraps at both ends. Left from field 1 gives (0 - 1 + last) % last + 1 = last;
    // without the added kLastGridField the remainder would be negative.
    field_ = (field_ - 1 + step + kLastGridField) % kLastGridField + 1;
    showField(true);
    return true;
  }

  // Taking back the point allows a new one. Only when the last character goes does the key bar
  // change, so only then is it due.
  bool backspace() {
    if (!typing()) return refuse();
    if (typed_.back() == '.') pointTyped_ = false;
    typed_.pop_back();
    if (!typing()) {
      showField(true);
      return true;
    }
    showTypedEntry();
    return false;
  }

  // The bar is due because the first character switches it to the typing bar and a commit switches
  // it back. Typing 9999 commits at the fourth digit, as 999 is below the limit; exactly 5000
  // still waits for Enter.
  bool append(char c) {
    typed_ += c;
    showTypedEntry();
    if (suite::valueOf(typed_) > kAutoCommitHours) commit();
    return true;
  }

  void showTypedEntry() {
    suite::useBarColors(platform_);
    writeField(field_, suite::valueOf(typed_));
    suite::useNormalColors(platform_);
  }

  // The value is read before the text is cleared. commitFigure gets the whole flight and names the
  // next field, so every field is redrawn in normal colors before the cursor is shown there.
  void commit() {
    const float value = suite::valueOf(typed_);
    typed_.clear();
    pointTyped_ = false;
    const int next = commitFigure(flight_, field_, value);
    for (int field = kFirstGridField; field <= kLastGridField; ++field) {
      writeField(field, flight_.figures[static_cast<std::size_t>(field - 1)]);
    }
    field_ = next;
    showField(true);
  }

  suite::Platform& platform_;
  FlightHours& flight_;
  int field_ = kFirstGridField;
  std::string typed_;
  bool pointTyped_ = false;
};

}  // namespace

// The grid object is new on each call, so the cursor starts at the first field.
Screen runHoursGrid(LogbookContext& context) {
  HoursGrid grid(context.platform, context.currentFlight);
  grid.showField(true);
  bool keyBarDue = true;
  for (;;) {
    if (keyBarDue) grid.showKeyBar();
    const suite::Key key = suite::waitKey(context.platform);
    if (key.isExtended()) {
      keyBarDue = grid.arrowKey(key);
      continue;
    }
    // Commands count only with nothing typed; during a figure the letters go on to typingKey,
    // which refuses them. So does L on SEL, MEL or OTHER.
    if (!grid.typing()) {
      if (key == suite::keys::kEsc) return Screen::confirmAbandon;
      if (key.isLetter('C')) return Screen::changeTopData;
      if (key.isLetter('L') && grid.onSplitField()) {
        if (flightReadyToLog(context)) return Screen::logFlight;
        keyBarDue = true;
        continue;
      }
    }
    keyBarDue = grid.typingKey(key);
  }
}

Screen confirmAbandon(LogbookContext& context) {
  // Hours are floats, so a small margin stands for "none entered" instead of a test for exact
  // zero.
  if (context.currentFlight.categoryHours() < 0.01F) return Screen::leave;
  suite::Console& console = context.platform.console;
  console.clear();
  console.writeAt(12, 10, "You are currently entering a flight that has not been logged.");
  console.writeAt(13, 10, "Do you wish to abandon this entry (Y/N)?");
  // N returns to the logbook with currentFlight untouched, so the entry can go on.
  return suite::askYesNo(context.platform, suite::EscKey::answers) ? Screen::leave : Screen::logbook;
}

}  // namespace logbook
