/*
 * Drives the demo program through a fixed tour of its screens inside tmux and records chosen
 * screens as cells. Each step sends keys and then waits for text that proves the program has
 * reacted, so the steps are chained with && and the first one that fails ends the tour. Every
 * screen's walk starts from the menu and must lead back to it, because the next one begins with a
 * menu key. A scripted telnet service on a local port plays the briefing service, and its number
 * is written into the demo's phone file before the program starts. Failure text and pictures
 * gather in one DemoWalk that the steps share.
 */
#include "testing/pictures/demo_walk.h"

#include <cstdlib>
#include <fstream>
#include <functional>

#include "testing/doubles/scripted_telnet_service.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::pictures {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMenu = "S U I T E   M E N U";

// The first service of the demo's dialing directory, and what the scripted
// service answers as a briefing service would (it echoes what was typed
// with the briefing).
constexpr std::string_view kServiceNumber = "1-800-555-0134";
// walkDuat waits for "TYPE THE DEPARTURE" and "THEN RETURN" from this text and "END OF BRIEFING"
// from the next, so a change of wording has to be made there too.
constexpr std::string_view kWelcome =
    "\r\nWEATHER BRIEFING SERVICE - DEMONSTRATION\r\n"
    "TYPE THE DEPARTURE AND DESTINATION, THEN RETURN\r\n";
constexpr std::string_view kBriefing =
    "KAPA KCOS\r\n\r\nSTANDARD BRIEFING  KAPA TO KCOS\r\n\r\n"
    "METAR KAPA 031453Z 17008KT 10SM FEW080 M02/M11 A3012\r\n"
    "METAR KCOS 031454Z 16010KT 10SM SCT100 01/M09 A3009\r\n\r\n"
    "TAF KCOS 031120Z 0312/0412 16008KT P6SM SCT100\r\n"
    "     FM031800 18012G20KT P6SM BKN120\r\n\r\n"
    "WINDS ALOFT  FT  6000  9000   12000\r\n"
    "             COS        2315  2525-05\r\n\r\n"
    "NO PIREPS ON FILE.  END OF BRIEFING\r\n";

// The sanitizer build's programs start under faketime's preloaded library,
// which would come before the sanitizer's own.
std::string sanitizerOptions() {
  // Options already set are kept in front, joined by a colon: "detect_leaks=0" becomes
  // "detect_leaks=0:verify_asan_link_order=0". Unset or empty gives the one option alone.
  const char* options = std::getenv("ASAN_OPTIONS");
  return (options != nullptr && *options != 0 ? std::string(options) + ":" : std::string()) +
         "verify_asan_link_order=0";
}

// The demo under tmux, and the pictures taken so far.
class Walk {
 public:
  // Keeps a reference, so the result must outlive the walk.
  explicit Walk(DemoWalk& result) : result_(result) {}

  bool start(const fs::path& binDirectory, const fs::path& dataDirectory, const fs::path& demo, int port,
             const std::string& terminalType) {
    std::error_code made;
    fs::create_directories(demo, made);
    std::ofstream book(demo / "avphone.dat", std::ios::binary);
    book << "# the scripted briefing service of the pictures\r\n"
         << kServiceNumber << " 127.0.0.1:" << port << "\r\n";
    // Closed before the program starts, so that the whole entry is in the file when it is read.
    book.close();
    fs::permissions(
        demo / "avphone.dat",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        made);
    suite::testing::TmuxDriver::Environment environment = {{"AV_COM1", "modem:tcp"},
                                                           {"AV_LPT1", (demo / "lpt1.prn").string()},
                                                           {"ASAN_OPTIONS", sanitizerOptions()}};
    if (!terminalType.empty()) environment["TERM"] = terminalType;
    // faketime takes the date first, then the program to run and that program's own arguments.
    if (!tmux_.start(
            "faketime",
            {kPictureDate, (binDirectory / "avdemo").string(), demo.string(), dataDirectory.string()}, demo,
            environment))
      return fail("tmux could not start avdemo under faketime");
    // Both texts must be there before the first key is sent, as the screen may be caught half
    // drawn.
    return shows(kMenu) && shows("Press 1 to 5");
  }

  // Waits until text is on the screen; a failure names what was missing.
  bool shows(std::string_view text) {
    // Waits for the driver's default time, ten seconds, before giving up.
    if (tmux_.waitFor(std::string(text))) return true;
    return fail("the screen never showed \"" + std::string(text) + "\"; it showed:\n" + tmux_.screen());
  }
  // The text in then should be one that is not on the screen yet; otherwise the wait succeeds at
  // once and proves nothing about the keys.
  bool press(const std::vector<std::string>& keys, std::string_view then) {
    tmux_.sendKeys(keys);
    return shows(then);
  }
  bool type(const std::string& text, std::string_view then) {
    tmux_.typeText(text);
    return shows(then);
  }
  bool take(const std::string& name) {
    // 80 is the width the driver gives its window; a wider row would be refused by cellsOfCapture.
    CellsRead read = cellsOfCapture(tmux_.screenCells(), 80);
    if (!read.cells) return fail("the screen " + name + " could not be read: " + read.failure);
    result_.pictures.push_back(ScreenPicture{name, std::move(*read.cells)});
    return true;
  }
  // Returns false so that a step can record its reason and stop the chain in one statement.
  bool fail(std::string why) {
    result_.failure = std::move(why);
    return false;
  }
  suite::testing::TmuxDriver& tmux() { return tmux_; }

 private:
  DemoWalk& result_;
  // Its destructor kills the tmux server, so the demo does not outlive the walk, even one that
  // stopped early.
  suite::testing::TmuxDriver tmux_;
};

// Leaves the 1.5 hours as an unfinished entry for the picture, then answers y to the question
// about abandoning it, which brings the menu back.
bool walkLogbook(Walk& walk) {
  return walk.press({"1"}, "MAKE ENTRY") && walk.type("1.5", "1.5") && walk.press({"Enter"}, "Log hours") &&
         walk.take("logbook") && walk.press({"Escape"}, "Do you wish to abandon this entry") &&
         walk.press({"y"}, kMenu);
}

bool walkPrintSelection(Walk& walk) {
  return walk.press({"2"}, "P R I N T   P I L O T   L O G B O O K") && walk.shows("Use......") &&
         walk.take("print-selection") && walk.press({"Escape"}, kMenu);
}

// The airports of Colorado on the screen: the printer off, the display on,
// the state CO.
bool walkExport(Walk& walk) {
  return walk.press({"4"}, "Alt-Xport") && walk.take("export-selection") &&
         walk.press({"Right", "n", "Down", "y"}, "Display      YES") && walk.type("CO", "CO ") &&
         walk.press({"Down"}, "Alt-Xport") && walk.press({"M-x"}, "PgDn    PgUp    Esc") &&
         walk.take("export-listing") && walk.press({"Escape"}, "Alt-Xport") && walk.press({"M-q"}, kMenu);
}

// The service sends back the typed airports only with the briefing, so after typing the wait is
// for "THEN RETURN" from the welcome. waitForTyped then checks what really reached the service; it
// is the one step here that fails without recording a reason.
bool walkDuat(Walk& walk, suite::testing::ScriptedTelnetService& service) {
  return walk.press({"5"}, "D U A T   C O M M U N I C A T I O N") && walk.shows("Help") &&
         walk.take("duat-dial") && walk.press({"Enter"}, "TYPE THE DEPARTURE") &&
         walk.type("KAPA KCOS", "THEN RETURN") && walk.press({"Enter"}, "END OF BRIEFING") &&
         service.waitForTyped("KAPA KCOS\r") && walk.take("duat-briefing") &&
         walk.press({"M-h"}, "Do you wish to print a DUAT report (Y/N)?") &&
         walk.press({"n"}, "D U A T   C O M M U N I C A T I O N") && walk.press({"Escape"}, kMenu);
}

}  // namespace

DemoWalk walkDemo(const fs::path& binDirectory, const fs::path& dataDirectory, const fs::path& workDirectory,
                  const std::string& terminalType) {
  DemoWalk result;
  // Created before the walk because its port goes into the phone file, and destroyed after it, so
  // it is there as long as the demo runs.
  suite::testing::ScriptedTelnetService service(
      suite::testing::TelnetScript{std::string(kWelcome), std::string(kBriefing), std::nullopt});
  Walk walk(result);
  const bool walked =
      walk.start(binDirectory, dataDirectory, workDirectory / "demo", service.port(), terminalType) &&
      walk.take("menu") && walkLogbook(walk) && walkPrintSelection(walk) && walkExport(walk) &&
      walkDuat(walk, service);
  if (!walked) {
    // The other steps record their own reason through fail, so an empty one can only come from
    // waitForTyped.
    if (result.failure.empty()) result.failure = "the briefing service never heard the airports typed";
    // A walk that stopped early hands back no pictures at all.
    result.pictures.clear();
    return result;
  }
  walk.tmux().sendKeys({"q"});
  // Here the pictures stay although failure is set, so a caller has to look at failure and not at
  // whether the list is empty.
  if (!walk.tmux().waitForExit()) walk.fail("the menu did not end on Q:\n" + walk.tmux().screen());
  return result;
}

}  // namespace suite::pictures
