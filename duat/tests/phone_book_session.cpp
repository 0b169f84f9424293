/*
 * Runs the built avduat program in a tmux window and plays the user at its keyboard, judging it by
 * the text on its screen and the files it writes. SetUp leaves a state file, startWith adds the
 * phone book and settings and launches the program, and the remaining steps send keys or read the
 * capture. startWith has to come before those steps, which depend on its session and directory.
 */
#include "duat/tests/phone_book_session.h"

#include "duat/model/settings_file.h"
#include "testing/doubles/state_file_text.h"
#include "testing/e2e/end_to_end.h"

namespace duat {
namespace {

namespace fs = std::filesystem;

const std::string kDuat = SUITE_BIN_DIR "/avduat";
const std::string kMenu = SUITE_BIN_DIR "/avrt";

}  // namespace

void PhoneBookSession::SetUp() {
  suite::testing::requireEndToEnd({kDuat, kMenu});
  files.writeFile("state.txt", suite::testing::stateFileText(suite::testing::withUsualColors({})));
}

// A fatal assertion in here returns from this function alone, so a test wraps the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void PhoneBookSession::startWith(const std::string& phoneBook, int entries, fs::perms bookMode,
                                 const std::string& toolsFirst) {
  files.writeFile("avphone.dat", phoneBook);
  fs::permissions(files.dir() / "avphone.dat", bookMode);
  StoredSettings settings;
  for (int entry = 1; entry <= entries; ++entry) {
    entryOf(settings.dialingDirectory, entry).name = fitted("Program " + std::to_string(entry), kNameWidth);
    // One digit completes the number: entry 3 dials 555-0203, but entry 10 would give 555-02010.
    entryOf(settings.dialingDirectory, entry).telephone =
        fitted("555-020" + std::to_string(entry), kTelephoneWidth);
  }
  files.writeFile("avduat.dat", settingsFileBytes(settings));
  const std::string path = toolsFirst.empty() ? "" : "PATH=" + toolsFirst + ":$PATH ";
  // The shell expands $PATH and redirects standard error, then exec hands its process over to
  // avduat.
  ASSERT_TRUE(tmux.start("/bin/sh", {"-c", path + "exec " + kDuat + " state.txt 2>stderr.txt"}, files.dir(),
                         {{"AV_COM1", "modem:tcp"}}));
  ASSERT_TRUE(tmux.waitFor("D U A T   C O M M U N I C A T I O N")) << tmux.screen();
}

::testing::AssertionResult PhoneBookSession::shows(const std::vector<std::string>& keys,
                                                   const std::string& shown,
                                                   std::chrono::milliseconds limit) {
  tmux.sendKeys(keys);
  if (tmux.waitFor(shown, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << shown << "\" on\n" << tmux.screen();
}

::testing::AssertionResult PhoneBookSession::hangUp() {
  if (auto asked = shows({"M-h"}, "Do you wish to print a DUAT report (Y/N)?"); !asked) return asked;
  return shows({"n"}, "D U A T   C O M M U N I C A T I O N");
}

std::string PhoneBookSession::captured() const {
  const std::string capture = files.readFile("duat.tmp");
  // The first blank-looking line, CR LF space CR LF, ends the header, and its 5 bytes are skipped
  // too. A capture without it is returned whole.
  const std::size_t header = capture.find("\r\n \r\n");
  return header == std::string::npos ? capture : capture.substr(header + 5);
}

void PhoneBookSession::leave() {
  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
}

}  // namespace duat
