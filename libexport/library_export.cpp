/*
 * Runs the export program as a loop in which each screen returns the next one to run, all of them
 * working on one shared context. Start-up has to come first: it loads the colours and the library
 * indexes that the later screens use. A program failure is reported and leads back to the
 * selection screen, but only once start-up has been completed. The way out, from whatever depth,
 * is a thrown suite::ProgramEnd that passes through the loop.
 */
#include "libexport/library_export.h"

#include "libexport/model/failure_sites.h"
#include "libexport/model/failures.h"
#include "libexport/model/library_commit.h"
#include "libexport/screens/disk_export.h"
#include "libexport/screens/runtime_error_report.h"
#include "libexport/screens/screen_listing.h"
#include "libexport/screens/screen_text.h"
#include "libexport/screens/selection_screen.h"
#include "libexport/screens/title_screen.h"
#include "suite/base/exits.h"
#include "suite/files/dos_names.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr int kFailed = 1;

}  // namespace

LibraryExport::LibraryExport(suite::Platform& platform) : context_(platform) {
  platform.console.setColors(7, 0);
  platform.console.showCursor(false);
}

void LibraryExport::startLibraryExport() {
  Screen screen = Screen::startUp;
  for (;;) {
    try {
      screen = dispatch(screen);
    } catch (const suite::ProgramFailure& failure) {
      // The report comes first in both cases, so a failed start-up is also explained before
      // endProgram clears the screen and throws out of this handler.
      reportRuntimeError(context_.platform, failure);
      // Libraries that did not all load would export as if they were whole.
      if (!started_) endProgram(kFailed);
      screen = Screen::selection;
    }
  }
}

// Runs one screen to its end. Both disk cases share exportToDisk, and the flag says whether the
// printed report follows the file.
Screen LibraryExport::dispatch(Screen screen) {
  switch (screen) {
    case Screen::startUp: startUp(); return Screen::selection;
    case Screen::selection: return showSelectionScreen(context_);
    case Screen::diskExport: return exportToDisk(context_, false);
    case Screen::printerExport: return exportToDisk(context_, true);
    case Screen::displayExport: return exportToDisplay(context_);
    case Screen::end: break;
  }
  // Screen::end arrives here. endProgram throws, so no screen has to be returned.
  endProgram(0);
}

void LibraryExport::startUp() {
  // Comes before the check and the loading, so that both see the library files as the finished
  // change leaves them.
  finishLibraryChange();
  findRequiredFiles();
  chooseColorScheme();
  showTitleScreen(context_);
  context_.indexes = loadLibraryIndexes(context_.platform.disk, context_.platform.finder);
  context_.form = defaultSelectionForm();
  context_.currentField = field::kAirportChoice;
  // Set last: a failure in a step above leaves it false, and the loop then ends the program with
  // status 1.
  started_ = true;
}

void LibraryExport::findRequiredFiles() {
  for (const std::string_view file : kRequiredFiles) {
    // A result above 0 counts as not found. The first such file ends the program, because
    // cantFindFile does not return.
    if (context_.platform.finder.findFirst(suite::upperDosName(file)) > 0) cantFindFile(file);
  }
}

// A replace of the library files that a build left unfinished is finished
// first: libraries half old and half new would export a new name with an
// old city. One that cannot be finished ends the program.
void LibraryExport::finishLibraryChange() {
  const suite::CommitFiles commit = libraryCommitFiles();
  const suite::CommitResult finished = suite::finishPendingCommit(context_.platform.disk, commit);
  if (finished.ok()) return;
  // Tells apart a change that never began from one that stopped part way, since the message must
  // say whether the libraries are still the old ones.
  const bool kept = finished.outcome == suite::CommitResult::Outcome::notDone;
  endWithMessage({"The library files cannot be brought up to date:", finished.problem + ".",
                  kept ? "Nothing has been changed; " + commit.intentFile + " is kept as it is."
                       : "The change is kept in " + commit.intentFile + " for the next start."});
}

void LibraryExport::cantFindFile(std::string_view file) {
  endWithMessage({"Can't find file " + suite::upperDosName(file)});
}

void LibraryExport::endWithMessage(std::initializer_list<std::string> lines) {
  suite::Platform& platform = context_.platform;
  platform.console.setColors(7, 0);
  platform.console.clear();
  for (const std::string& line : lines) writeLine(platform.console, line);
  suite::beep(platform);
  suite::pause(platform, 10);
  throw suite::ProgramEnd{suite::ProgramEnd::Next::exitToSystem, {}, kFailed};
}

// A settings file that cannot be read is raised as a failure, while one without a usable number
// still gives a scheme: its number is 0, which selects scheme 1. The roles are also copied to the
// platform, so the two must be changed together.
void LibraryExport::chooseColorScheme() {
  const suite::FileBytes settings = context_.platform.disk.readFile(kColorSchemeFile);
  if (!settings.ok()) raiseReadFailure(kColorSchemeFile, settings.status, site::kColorSchemeRead);
  context_.scheme = colorSchemeOf(schemeNumberOf(settings.bytes));
  context_.platform.colors = context_.scheme.roles;
}

void LibraryExport::endProgram(int status) {
  suite::Console& console = context_.platform.console;
  console.setColors(7, 0);
  console.setBorder(0);
  console.clear();
  throw suite::ProgramEnd{suite::ProgramEnd::Next::exitToSystem, {}, status};
}

}  // namespace libexport
