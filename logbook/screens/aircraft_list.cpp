/*
 * Draws the suite's aircraft as a numbered table and tells whether a typed number picks a filled
 * slot.
 */
#include "logbook/screens/aircraft_list.h"

#include <string_view>

#include "suite/text/formats.h"

namespace logbook {

void showAircraftList(suite::Platform& platform, const std::array<std::string, 31>& aircraftList,
                      int firstRow) {
  constexpr int kNumberColumns[] = {1, 27, 53};
  for (int i = 1; i <= 10; ++i) {
    for (int block = 0; block < 3; ++block) {
      // Slots run down a block first: i = 3 in block 1 is slot 13.
      const int slot = i + 10 * block;
      const std::string_view name = aircraftList[static_cast<std::size_t>(slot)];
      platform.console.writeAt(firstRow + i - 1, kNumberColumns[block], suite::formatIndex(slot));
      platform.console.writeAt(firstRow + i - 1, kNumberColumns[block] + 3, name.substr(0, 21));
    }
  }
}

bool isAircraftSlot(float number, const std::array<std::string, 31>& aircraftList) {
  if (number < 1.0F || number > 30.0F) return false;
  // The range test above keeps the index inside the 31 elements.
  return aircraftList[static_cast<std::size_t>(number)].size() >= 2;
}

}  // namespace logbook
