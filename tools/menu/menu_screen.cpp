/*
 * Draws the menu screen, turns a key into a choice, and maps the choice to a program and a logbook
 * function number. showMenu draws everything once and then loops on keys; the loop itself rewrites
 * only the message row, so the date and the missing files shown are those found when it was
 * called. One table of entries serves both the drawing and the key matching. The text of a first
 * state file is made here too, with its date in the form later starts write.
 */
#include "tools/menu/menu_screen.h"

#include <array>
#include <cstdio>

#include "libexport/model/library_layout.h"
#include "suite/files/dos_names.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace menu {
namespace {

struct Entry {
  char key;
  const char* label;
  MenuChoice choice;
};

// The order counts: entries are drawn from top to bottom, and Quit must stay last because Esc
// picks kEntries.back().
constexpr std::array<Entry, 6> kEntries = {{
    {'1', "Pilot logbook", MenuChoice::logbook},
    {'2', "Print the pilot logbook", MenuChoice::printLogbook},
    {'3', "Reset logbook hours", MenuChoice::resetHours},
    {'4', "Library export", MenuChoice::libraryExport},
    {'5', "DUAT communication", MenuChoice::duat},
    {'Q', "Quit", MenuChoice::quit},
}};

// Rows 3 to 6 lie between the title bar and the first entry on row 7, which leaves room for four
// lines.
constexpr int kMissingRow = 3;
constexpr int kMissingColumn = 3;
constexpr std::size_t kMissingWidth = 76;

// Says which files the library export needs and does not find here, so that
// they are built before the export is chosen.
void showMissingLibraryFiles(suite::Platform& platform) {
  const std::vector<std::string> missing = missingLibraryFiles(platform.finder);
  if (missing.empty()) return;
  std::vector<std::string> lines{"Library files missing here:"};
  for (const std::string& file : missing) {
    // The two added ones keep a wrapped line at 75 characters or fewer. The heading has 27, so
    // three names of 12 bring it to 66; a fourth would count as 80 and starts a new line, without
    // a leading space.
    if (lines.back().size() + 1 + file.size() + 1 > kMissingWidth) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + file;
  }
  lines.push_back("Build them with:  avlib CSVDIR .  (CSVDIR: airports.csv, users.csv, vors.csv)");
  int row = kMissingRow;
  for (const std::string& line : lines) platform.console.writeAt(row++, kMissingColumn, line);
}

void drawMenu(suite::Platform& platform, const suite::SuiteState& state) {
  suite::useNormalColors(platform);
  platform.console.clear();
  suite::showBar(platform, 1, "S U I T E   M E N U");
  showMissingLibraryFiles(platform);
  // Two rows apart, the six entries take rows 7 to 17, clear of the date on row 21 and the
  // messages below it.
  int row = 7;
  for (const Entry& entry : kEntries) {
    platform.console.writeAt(row, 28, std::string(1, entry.key) + ".  " + entry.label);
    row += 2;
  }
  platform.console.writeAt(21, 28, "Date: " + state.suiteDate);
  if (state.logbookFunction() == suite::SuiteState::kQuitLogbookFunction)
    platform.console.writeAt(22, 28, "The logbook was left with Alt+Q.");
  suite::showBar(platform, 25, "Press 1 to 5, or Q to quit");
}

void showNotice(suite::Platform& platform, std::string_view notice) {
  // Blanking the whole row first keeps the end of a longer notice from showing behind a shorter
  // one; an empty notice just clears the row.
  platform.console.blankAt(23, 1, suite::Console::kColumns);
  platform.console.writeAt(23, 28, notice);
}

}  // namespace

std::vector<std::string> missingLibraryFiles(suite::FileFinder& finder) {
  std::vector<std::string> missing;
  for (const std::string_view file : libexport::kRequiredFiles) {
    // A result above 0 counts as not found.
    if (finder.findFirst(file) > 0) missing.push_back(suite::upperDosName(file));
  }
  return missing;
}

// The empty name for quit is what lets showMenu return it without asking isAvailable. With no
// default case, a compiler can warn when a new choice is not handled.
std::string programOf(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::logbook:
    case MenuChoice::printLogbook:
    case MenuChoice::resetHours: return "avpl";
    case MenuChoice::libraryExport: return "avlx";
    case MenuChoice::duat: return "avduat";
    case MenuChoice::quit: break;
  }
  return {};
}

// With 0 the menu program leaves the state file's logbook function as it was.
int logbookFunctionOf(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::logbook: return 1;
    case MenuChoice::printLogbook: return 2;
    case MenuChoice::resetHours: return 3;
    default: return 0;
  }
}

MenuChoice showMenu(suite::Platform& platform, const suite::SuiteState& state,
                    const std::function<bool(std::string_view program)>& isAvailable,
                    std::string_view notice) {
  drawMenu(platform, state);
  showNotice(platform, notice);
  for (;;) {
    const suite::Key key = suite::waitKey(platform);
    const Entry* picked = nullptr;
    for (const Entry& entry : kEntries) {
      if (key.isLetter(entry.key) || key.isChar(entry.key)) picked = &entry;
    }
    if (key == suite::keys::kEsc) picked = &kEntries.back();
    if (picked == nullptr) {
      suite::beep(platform);
      continue;
    }
    const std::string program = programOf(picked->choice);
    // A refused program keeps the loop waiting, and its message replaces the notice from the last
    // run.
    if (program.empty() || isAvailable(program)) return picked->choice;
    showNotice(platform, program + " is not built yet; it cannot be started.");
    suite::beep(platform);
  }
}

std::string suiteDateOf(const suite::CalendarTime& day) {
  char date[16];
  // The remainders keep two digits of each number: 7 March 2025 becomes 03-07-25.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", day.month % 100, day.day % 100, day.year % 100);
  return date;
}

std::string newStateFile(const suite::CalendarTime& today) {
  std::string file =
      "# Suite state: one name=value line a field.\n"
      "option.13=0\n"
      "option.20=0\n"
      "dataDrive=\n"
      "textColor=7\n"
      "valueColor=14\n"
      "highlightForeColor=4\n"
      "highlightBackColor=7\n"
      "backgroundColor=1\n"
      "borderColor=4\n";
  const char* const aircraft[] = {"N4321K CESSNA 172", "N55PA PIPER SENECA", "N12AB DECATHLON",
                                  "N733TW CESSNA 210"};
  // Slots count from 1, so the first line is aircraft.1=N4321K CESSNA 172 and the last is
  // aircraft.4.
  int slot = 1;
  for (const char* name : aircraft) file += "aircraft." + std::to_string(slot++) + "=" + name + "\n";
  file += "ownerText=\nsuiteDate=" + suiteDateOf(today) + "\n";
  return file;
}

}  // namespace menu
