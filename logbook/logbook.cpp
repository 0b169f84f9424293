#include "logbook/logbook.h"

#include "logbook/model/dates.h"
#include "logbook/screens/notice.h"
#include "suite/bars.h"
#include "suite/key_wait.h"

namespace logbook {
namespace {

constexpr int kStorageOption = 13;
constexpr int kLogbookFunction = 20;
constexpr std::string_view kFixedDataPath = "d:\\avpro\\";

}  // namespace

Logbook::Logbook(suite::Platform& platform, suite::SuiteState& state) : platform_(platform), state_(state) {
  platform_.colors = state_.colors;
  platform_.programKey = [this](suite::Key key) {
    if (key == suite::keys::kAltQ) suite::quitToMenu(platform_, state_);
  };
  suite::useNormalColors(platform_);
  platform_.console.showCursor(false);
}

Logbook::~Logbook() { platform_.programKey = nullptr; }

void Logbook::startLogbook() {
  suite::checkSuiteState(platform_, state_.suiteDate);
  if (state_.option(kStorageOption) > 1.0F) {
    platform_.console.clear();
    suite::returnToMenu(platform_, state_);
  }
  printSelection_ = {"01-01-01", state_.suiteDate, "ALL", "ALL", "ALL", "ALL", "ALL", "ALL"};
  selectionCursor_ = 1;
  todayNumber_ = dayNumber(state_.suiteDate);
  chooseFiles();
  loadLogbookProfile();
  Screen screen = firstScreen();
  for (;;) screen = dispatch(screen);
}

void Logbook::chooseFiles() {
  const std::string path = state_.option(kStorageOption) > 0.0F ? std::string(kFixedDataPath) : "";
  profileFile_ = path + "pl.dat";
  flightLogFile_ = path + "pllog.dat";
}

Screen Logbook::firstScreen() const {
  const float function = state_.option(kLogbookFunction);
  if (function == 1.0F) return Screen::logbookRecompute;
  if (function == 2.0F) return Screen::printSelection;
  if (function == 3.0F) return Screen::reset;
  return Screen::leave;
}

Screen Logbook::dispatch(Screen screen) {
  switch (screen) {
    case Screen::logbookRecompute: computeCurrency(); return showLogbookScreen();
    case Screen::logbook: return showLogbookScreen();
    case Screen::changeTopData: return changeTopData();
    case Screen::logFlight: return logFlight();
    case Screen::confirmAbandon: return confirmAbandon();
    case Screen::printSelection: return printSelectionScreen();
    case Screen::report: return printLogbookReport();
    case Screen::reset: return resetLogbookHours();
    case Screen::leave: break;
  }
  leaveLogbook();
}

void Logbook::leaveLogbook() {
  if (profileChanged_) {
    platform_.console.clear();
    saveLogbookProfile();
  }
  suite::returnToMenu(platform_, state_);
}

suite::Key Logbook::readKey() { return suite::waitKey(platform_); }

// A missing file is a first start; a damaged one is left alone and the
// program goes back to the menu without writing anything.
void Logbook::loadLogbookProfile() {
  ProfileLoad load = loadProfile(platform_.disk, profileFile_);
  if (load.outcome != ProfileLoad::Outcome::unusable) {
    logbook_ = std::move(load.profile);
    return;
  }
  showNotice(platform_, {"The logbook file " + profileFile_ + " cannot be used:", load.problem + ".", "",
                         "The file has been left as it is.", "Press any key to return to the menu."});
  readKey();
  platform_.console.clear();
  suite::returnToMenu(platform_, state_);
}

void Logbook::saveLogbookProfile() {
  for (;;) {
    const suite::DiskStatus status = saveProfile(platform_.disk, profileFile_, logbook_);
    if (status.ok() || !askSaveAgain(status)) return;
  }
}

// After a failed save: true to try again, false to leave without saving.
bool Logbook::askSaveAgain(const suite::DiskStatus& status) {
  showNotice(platform_, {"The logbook file " + profileFile_ + " could not be saved:", status.reason + ".", "",
                         "T  Try again", "L  Leave without saving the totals and profile changes"});
  suite::Console& console = platform_.console;
  for (;;) {
    const suite::Key key = readKey();
    if (key.isLetter('T')) {
      console.clear();
      return true;
    }
    if (key.isLetter('L')) {
      console.clear();
      return false;
    }
    suite::beep(platform_);
  }
}

}  // namespace logbook
