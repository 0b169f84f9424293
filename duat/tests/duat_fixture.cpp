/*
 * Runs the whole program on a queued script and turns its way of ending into something a test can
 * check. Both run methods build a new Duat, so only the fixture's own state, terminal, modem and
 * files last from one run to the next.
 */
#include "duat/tests/duat_fixture.h"

#include "duat/duat.h"
#include "suite/screen/console.h"

namespace duat {

DuatTest::DuatTest() {
  state.suiteDate = "12-25-89";
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
}

suite::ProgramEnd DuatTest::runDuat() {
  try {
    // The program ends by throwing ProgramEnd. ScriptExhausted is not caught here, so a script
    // that stops short fails the test.
    Duat(tp.platform, state, modem, files).startDuat();
  } catch (const suite::ProgramEnd& end) {
    return end;
  }
  return {};
}

void DuatTest::runUntilTheScriptEnds() {
  try {
    Duat(tp.platform, state, modem, files).startDuat();
  } catch (const suite::testing::ScriptExhausted&) {
    return;
  } catch (const suite::ProgramEnd&) {
    ADD_FAILURE() << "the program ended before the script did";
  }
}

void DuatTest::writeSettings(const StoredSettings& stored) {
  tp.writeFile(std::string(kSettingsFile), settingsFileBytes(stored));
}

StoredSettings DuatTest::settingsFile() const {
  const SettingsRead read = readSettingsBytes(tp.readFile(std::string(kSettingsFile)));
  // An incomplete file fails the test without stopping it, and what was read is still returned.
  EXPECT_TRUE(read.complete());
  return read.stored;
}

std::uint8_t DuatTest::normal() const {
  return suite::attributeOf(state.colors.textColor, state.colors.backgroundColor);
}
std::uint8_t DuatTest::value() const {
  return suite::attributeOf(state.colors.valueColor, state.colors.backgroundColor);
}
std::uint8_t DuatTest::highlight() const {
  return suite::attributeOf(state.colors.highlightForeColor, state.colors.highlightBackColor);
}
std::uint8_t DuatTest::bar() { return suite::attributeOf(0, 7); }

}  // namespace duat
