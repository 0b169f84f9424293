#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "libexport/model/selection_form.h"
#include "libexport/tests/sample_libraries.h"
#include "suite/input/key.h"
#include "testing/doubles/test_platform.h"

namespace libexport {

inline constexpr suite::Key kAltX = suite::Key::extended(suite::scan::kAltX);
inline constexpr suite::Key kAltQ = suite::keys::kAltQ;

// The export in a current directory that holds every required file, with
// empty libraries and colour scheme 1 until a test writes others.
class ExportTest : public ::testing::Test {
 protected:
  ExportTest() { writeEmptyLibraries(tp); }

  // Runs the program until it ends and returns its exit status.
  int runExport();
  // The libraries built from the demo data in data/.
  void writeDemoLibraries();

  // Arrow keys from field to field, by the shortest way; returns to.
  int goTo(int from, int to);
  // Y on the field reached from field from; returns the field Y moves to.
  int choose(int from, int choiceField);
  // From field from: types the five limits, each ended by Enter (an empty
  // one is passed over with Down); returns the field the keys end on.
  int typeLimits(int from, const std::string& state, const std::string& lowerLatitude,
                 const std::string& upperLatitude, const std::string& lowerLongitude,
                 const std::string& upperLongitude);
  // Ends the run at the selection screen with Alt-Q.
  void thenQuit() { tp.terminal.key(kAltQ); }

  // Attributes of the colour roles of scheme 1.
  static std::uint8_t normal() { return suite::attributeOf(7, 1); }
  static std::uint8_t value() { return suite::attributeOf(14, 1); }
  static std::uint8_t bar() { return suite::attributeOf(4, 7); }

  suite::testing::TestPlatform tp;
};

// The export lines of a file, without their line ends.
std::vector<std::string> linesOf(const std::string& bytes);

}  // namespace libexport
