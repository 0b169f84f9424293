#include "logbook/tests/logbook_fixture.h"

namespace logbook {

LogbookTest::LogbookTest() {
  state.suiteDate = "12-25-89";
  state.setOption(13, 0);
  state.setOption(20, 1);
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
  state.aircraftList[1] = "N4321K CESSNA 172";
  state.aircraftList[2] = "N55PA PIPER SENECA";
  state.aircraftList[3] = "N12AB DECATHLON";
  state.aircraftList[4] = "N733TW CESSNA 210";
  state.aircraftList[5] = "X";  // shorter than 2 characters: no aircraft
  tp.writeFile("avwrnd.dat", "");
}

suite::ProgramEnd LogbookTest::runLogbook() {
  return programEndOf([&] { Logbook(tp.platform, state).startLogbook(); });
}

std::uint8_t LogbookTest::normal() const { return suite::attributeOf(7, 1); }
std::uint8_t LogbookTest::bar() const { return suite::attributeOf(4, 7); }
std::uint8_t LogbookTest::warning() const { return suite::attributeOf(31, 1); }
std::uint8_t LogbookTest::marker() const { return suite::attributeOf(23, 1); }

void LogbookTest::writeProfile(const LogbookProfile& profile) {
  tp.writeFile("pl.dat", profileBytes(profile));
}

}  // namespace logbook
