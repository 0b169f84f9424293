#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "logbook/model/profile.h"
#include "logbook/tests/sample_logbook.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"

namespace logbook {
namespace {

using suite::testing::ProgramScreen;

const std::string kLogbook = SUITE_BIN_DIR "/avpl";
constexpr int kQuietMs = 150;
constexpr auto kLimit = std::chrono::seconds(10);
// What a typed digit may cost on an xterm-256color screen: its field, and on
// the first digit the key bar that changes with it, without a cursor parked
// or a long colour reset after every key.
constexpr std::size_t kMostBytesPerDigit = 64;

// The real logbook on a pseudo-terminal screen: the bytes drawn for each
// digit of a figure typed into the hours grid, on SEL with the cursor there
// when the screen comes.
TEST(DrawnBytes, ATypedDigitInTheHoursGridDrawsAtMost64Bytes) {
  suite::testing::requireEndToEnd({kLogbook});
  suite::testing::TempDirectory directory;
  std::ofstream(directory.path() / "pl.dat", std::ios::binary) << profileBytes(testing::sampleProfile());
  std::ofstream(directory.path() / "state.txt", std::ios::binary)
      << suite::testing::stateFileText(suite::testing::withUsualColors({.logbookFunction = 1}));
  ProgramScreen screen;
  suite::testing::StartedProgram program(kLogbook, {"avpl", "state.txt"},
                                         suite::testing::programEnvironment(), directory.path(), screen);
  ASSERT_TRUE(suite::testing::waitUntil([&] { return screen.rowHolds(25, U"Change top data"); }, kLimit))
      << screen.shown();
  ASSERT_TRUE(screen.waitQuiet(kQuietMs * 2, kLimit));

  for (const char digit : std::string("125")) {
    const auto answer = screen.answerTo(std::string(1, digit), kQuietMs, kLimit);
    ASSERT_TRUE(answer) << digit << " drew nothing\n" << screen.shown();
    EXPECT_LE(answer->bytes, kMostBytesPerDigit) << "typing " << digit;
  }
  EXPECT_TRUE(screen.rowHolds(21, U"  125.0")) << screen.shown();
  EXPECT_TRUE(screen.rowHolds(25, U"MAKE ENTRY     Esc")) << screen.shown();
}

}  // namespace
}  // namespace logbook
