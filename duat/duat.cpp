/*
 * Runs the program as a loop in which a screen returns the screen to follow it. The screens work
 * on the one context_, which startUp has to fill before the others use it. A ProgramFailure thrown
 * in a screen comes back to the loop, where recoverFromFailure picks the screen to go on with. The
 * loop has no ordinary exit: leaveDuat ends it by throwing ProgramEnd.
 */
#include "duat/duat.h"

#include "duat/model/settings_file.h"
#include "duat/screens/connection.h"
#include "duat/screens/dial_screen.h"
#include "duat/screens/directory_editor.h"
#include "duat/screens/error_recovery.h"
#include "duat/screens/help_screen.h"
#include "duat/screens/report_printing.h"
#include "suite/base/exits.h"
#include "suite/ui/menu_return.h"

namespace duat {

Duat::Duat(suite::Platform& platform, suite::SuiteState& state, suite::SerialPorts& serialPorts,
           suite::FileCreator& files)
    : context_(platform, state, serialPorts, files) {
  // The hook holds this, so the object must stay where it is; the deleted copy operations see to
  // that.
  endRequest_ = platform.onEndRequest.install([this](suite::EndRequest) {
    if (context_.directoryChanged) saveDialSettings(context_.platform.disk, context_.stored());
  });
}

void Duat::startDuat() {
  Screen screen = Screen::startUp;
  for (;;) {
    // The try stands inside the outer loop, so that after a failure the inner loop starts again
    // with the screen the handler chose.
    try {
      for (;;) screen = dispatch(screen);
    } catch (const suite::ProgramFailure& failure) {
      screen = recoverFromFailure(context_, failure.code);
    }
  }
}

Screen Duat::dispatch(Screen screen) {
  switch (screen) {
    case Screen::startUp: return startUp();
    case Screen::dial: return showDialScreen(context_);
    case Screen::help: return showHelpScreen(context_);
    case Screen::editDirectory: return editDirectoryEntry(context_);
    case Screen::connection: return startConnection(context_);
    case Screen::printReport: return printLastReport(context_);
    case Screen::leave: break;
  }
  // Reached by Screen::leave; it does not return, so no value is needed here.
  leaveDuat();
}

// The settings as the file holds them, or the defaults, written at once,
// when there is none. A file that cannot be read whole is not rewritten
// unless something is changed.
Screen Duat::startUp() {
  suite::Platform& platform = context_.platform;
  suite::checkSuiteState(platform, context_.state.suiteDate);
  platform.colors = context_.state.colors;
  platform.disk.removeLeftoverTemporaries(kSettingsFile);
  const SettingsLoad load = loadDialSettings(platform.disk, platform.finder);
  context_.dialSettings = load.stored.dialSettings;
  context_.dialingDirectory = load.stored.dialingDirectory;
  // entryOf does not check its index, so a selection such as 0 or 11 has to become 1 before a
  // screen uses it.
  context_.selectedEntry = validSelection(load.stored.selectedEntry);
  if (load.missing) {
    if (const int failure = saveDialSettings(platform.disk, context_.stored()); failure != 0)
      throw suite::ProgramFailure{failure};
  }
  // Thrown only now that the context is filled: after a short file the screens have the values
  // that were read, with defaults for the rest.
  if (load.failure != 0) throw suite::ProgramFailure{load.failure};
  return Screen::dial;
}

// A failed save keeps the change noted, so the next Esc tries again.
void Duat::leaveDuat() {
  if (context_.directoryChanged) {
    if (const int failure = saveDialSettings(context_.platform.disk, context_.stored()); failure != 0)
      throw suite::ProgramFailure{failure};
    // Cleared only once the save has succeeded; the end request hook tests the same flag and then
    // has nothing left to write.
    context_.directoryChanged = false;
  }
  throw suite::ProgramEnd{suite::ProgramEnd::Next::startMenu};
}

}  // namespace duat
