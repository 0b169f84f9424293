#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logbook/model/flight_log.h"
#include "logbook/tests/sample_logbook.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
namespace keys = suite::keys;

// A logbook kept in another folder (a synced one) through two links in the
// current directory logs a flight: both files it names change together, the
// links stay links and nothing is left beside either.
TEST_F(SampleLogbookTest, ALogbookKeptElsewhereThroughLinksLogsAFlightIntoBothFiles) {
  const fs::path synced = tp.dir() / "synced";
  fs::create_directories(synced);
  fs::rename(tp.dir() / "pl.dat", synced / "pl.dat");
  tp.writeFile("synced/pllog.dat",
               testing::flightLogBytes({testing::loggedFlight("06-01-89", 1, {.sel = 2.1F}, "ONE")}));
  fs::create_symlink("synced/pl.dat", tp.dir() / "pl.dat");
  fs::create_symlink(synced / "pllog.dat", tp.dir() / "pllog.dat");

  tp.terminal.type("\r1\rl1\r010189yX\r").key(keys::kEsc);
  run(1);
  EXPECT_TRUE(fs::is_symlink(tp.dir() / "pl.dat"));
  EXPECT_TRUE(fs::is_symlink(tp.dir() / "pllog.dat"));
  EXPECT_EQ(parseFlightLog(tp.readFile("synced/pllog.dat")).size(), 2U);
  const ProfileRead saved = parseProfile(tp.readFile("synced/pl.dat"));
  ASSERT_TRUE(saved.profile) << saved.problem;
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kTotal], testing::sampleProfile().hourTotals[kTotal] + 1.0F);
  std::size_t beside = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(synced)) ++beside;
  EXPECT_EQ(beside, 2U);
  EXPECT_FALSE(tp.exists("plintent.dat"));
}

}  // namespace
}  // namespace logbook
