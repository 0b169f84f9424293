/*
 * Runs the pilot logbook from start-up to its return to the menu. Start-up sets the date window
 * and print selection, picks the files, finishes a pending change and loads the profile; the
 * state's function number then chooses the first screen. From there a screen works on the shared
 * context and returns the next one, until leaveLogbook saves a changed profile and goes back to
 * the menu. In the context, logbook carries the edits in progress, while savedProfile follows what
 * the profile file holds.
 */
#include "logbook/logbook.h"

#include "logbook/model/dates.h"
#include "logbook/model/storage_option.h"
#include "logbook/screens/change_top_data.h"
#include "logbook/screens/hours_grid.h"
#include "logbook/screens/log_flight.h"
#include "logbook/screens/logbook_report.h"
#include "logbook/screens/logbook_screen.h"
#include "logbook/screens/print_selection.h"
#include "logbook/screens/reset_hours.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"
#include "suite/ui/menu_return.h"

namespace logbook {

std::optional<std::string> heldLogbookFile(const suite::SuiteState& state) {
  if (!keepsFiles(state)) return std::nullopt;
  return logbookFilesOf(state).profileFile;
}

Logbook::Logbook(suite::Platform& platform, suite::SuiteState& state) : context_(platform, state) {
  platform.colors = state.colors;
  programKey_ = platform.programKey.install([&platform, &state](suite::Key key) {
    if (key == suite::keys::kAltQ) suite::quitToMenu(platform, state);
  });
  // Asked to end by the system (the terminal closed, a shutdown): the leave
  // without its questions, so that a changed profile is not lost.
  endRequest_ = platform.onEndRequest.install([this](suite::EndRequest) {
    // profileChanged is false until a screen changes the profile, so an end request during the
    // start-up notices writes nothing.
    if (context_.profileChanged) commitProfile(context_.platform.disk, context_.files, context_.logbook);
  });
  suite::useNormalColors(platform);
  platform.console.showCursor(false);
}

void Logbook::startLogbook() {
  suite::Platform& platform = context_.platform;
  const suite::SuiteState& state = context_.state;
  suite::checkSuiteState(platform, state.suiteDate);
  // Without files there is nothing to load or save, so the run ends here: returnToMenu does not
  // come back, which the [[noreturn]] leaveLogbook relies on too.
  if (!keepsFiles(state)) {
    platform.console.clear();
    suite::returnToMenu(platform, state);
  }
  // The window comes first because the selection start and todayNumber are read in it. For suite
  // date 03-15-24 it runs from 1935 to 2034, the selection starts at 01-01-35, and todayNumber is
  // 30 x 3 - 30 + 15 + 365 x 124 = 45335.
  context_.century = CenturyWindow::around(state.suiteDate);
  context_.printSelection = {
      context_.century.selectionStart(), state.suiteDate, "ALL", "ALL", "ALL", "ALL", "ALL", "ALL"};
  context_.selectionCursor = 1;
  context_.todayNumber = dayNumber(state.suiteDate, context_.century);
  // chooseFiles goes first, since the next two steps take their paths from context_.files.
  chooseFiles();
  finishPendingChange();
  loadLogbookProfile();
  Screen screen = firstScreen();
  for (;;) screen = dispatch(screen);
}

void Logbook::chooseFiles() { context_.files = logbookFilesOf(context_.state); }

// The number is compared exactly: a value other than 1, 2 or 3, such as 0 or 1.5, goes straight to
// the leave, which has no profile change to save yet.
Screen Logbook::firstScreen() const {
  const float function = context_.state.logbookFunction();
  if (function == 1.0F) return Screen::logbookRecompute;
  if (function == 2.0F) return Screen::printSelection;
  if (function == 3.0F) return Screen::reset;
  return Screen::leave;
}

Screen Logbook::dispatch(Screen screen) {
  switch (screen) {
    // In this switch only this case refreshes the currency figures; Screen::logbook shows those
    // already in the context, so a screen that changes what they depend on must return
    // logbookRecompute.
    case Screen::logbookRecompute: computeCurrency(context_); return showLogbookScreen(context_);
    case Screen::logbook: return showLogbookScreen(context_);
    case Screen::changeTopData: return changeTopData(context_);
    case Screen::logFlight: return logFlight(context_);
    case Screen::confirmAbandon: return confirmAbandon(context_);
    case Screen::printSelection: return printSelectionScreen(context_);
    case Screen::report: return printLogbookReport(context_);
    case Screen::reset: return resetLogbookHours(context_);
    case Screen::leave: break;
  }
  leaveLogbook();
}

void Logbook::leaveLogbook() {
  if (context_.profileChanged) {
    context_.platform.console.clear();
    saveLogbookProfile();
  }
  suite::returnToMenu(context_.platform, context_.state);
}

// A change of the log and the profile that an earlier run could not finish
// is finished before either file is read.
void Logbook::finishPendingChange() {
  suite::Platform& platform = context_.platform;
  const CommitResult finished = logbook::finishPendingChange(platform.disk, context_.files);
  if (finished.ok()) return;
  const std::string intent = context_.files.intentFile;
  // The outcome decides what the pilot is told: notDone promises untouched files, another failure
  // only that the intent file stays for a later try.
  if (finished.outcome == CommitResult::Outcome::notDone) {
    suite::showNotice(platform, {"The logbook files cannot be brought up to date:", finished.problem + ".",
                                 "", "Nothing has been changed; " + intent + " is kept as it is.",
                                 "Press any key to return to the menu."});
  } else {
    suite::showNotice(platform, {"The logbook files cannot be brought up to date:", finished.problem + ".",
                                 "", "The change is kept in " + intent + " for the next start.",
                                 "Press any key to return to the menu."});
  }
  suite::waitKey(platform);
  platform.console.clear();
  suite::returnToMenu(platform, context_.state);
}

// A missing file is a first start; a damaged one is left alone and the
// program goes back to the menu without writing anything.
void Logbook::loadLogbookProfile() {
  suite::Platform& platform = context_.platform;
  ProfileLoad load = loadProfile(platform.disk, context_.files.profileFile);
  if (load.outcome != ProfileLoad::Outcome::unusable) {
    context_.logbook = std::move(load.profile);
    context_.savedProfile = context_.logbook;
    return;
  }
  suite::showNotice(
      platform, {"The logbook file " + context_.files.profileFile + " cannot be used:", load.problem + ".",
                 "", "The file has been left as it is.", "Press any key to return to the menu."});
  suite::waitKey(platform);
  platform.console.clear();
  suite::returnToMenu(platform, context_.state);
}

void Logbook::saveLogbookProfile() {
  for (;;) {
    const CommitResult saved = commitProfile(context_.platform.disk, context_.files, context_.logbook);
    // savedProfile moves on only after a successful write; a failed try leaves it alone. Each try
    // calls commitProfile anew, and the question comes only after a failure.
    if (saved.ok()) context_.savedProfile = context_.logbook;
    if (saved.ok() || !askSaveAgain(saved.problem)) return;
  }
}

// After a failed save: true to try again, false to leave without saving.
bool Logbook::askSaveAgain(const std::string& problem) {
  suite::Platform& platform = context_.platform;
  suite::showNotice(
      platform, {"The logbook file " + context_.files.profileFile + " could not be saved:", problem + ".", "",
                 "T  Try again", "L  Leave without saving the totals and profile changes"});
  const char answer = suite::chooseLetter(platform, "TL");
  platform.console.clear();
  return answer == 'T';
}

}  // namespace logbook
