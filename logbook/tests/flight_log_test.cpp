/*
 * Checks the flight log as text in which a record is a code and its remarks, each closed by a
 * comma. Records are built, joined and parsed again, then appended to a file on a test disk and
 * read back.
 */
#include "logbook/model/flight_log.h"

#include <gtest/gtest.h>

#include "logbook/model/flight_code.h"
#include "testing/doubles/test_platform.h"

namespace logbook {
namespace {

TEST(FlightLog, RecordsKeepTabsAndTrailingBlanksOfTheirCodes) {
  FlightHours flight;
  flight.figures[kSel] = 1.0F;
  flight.figures[kPic] = 3.2F;  // the code ends in a blank
  const FlightRecord first{flightCode("09-10-00", 1, flight), "@KDEN-KCOS  training"};  // a tab first
  const FlightRecord second{flightCode("10-10-89", 30, flight), ""};
  ASSERT_EQ(first.flightCode[0], '\t');
  ASSERT_EQ(first.flightCode.back(), ' ');
  // The line break between the records has to be skipped without taking the tab along that can be
  // the first byte of a code.
  const std::string bytes = flightRecordBytes(first) + "\r\n" + flightRecordBytes(second);
  const std::vector<FlightRecord> records = parseFlightLog(bytes);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].flightCode, first.flightCode);
  EXPECT_EQ(records[0].remarks, first.remarks);
  EXPECT_EQ(records[1].flightCode, second.flightCode);
  EXPECT_EQ(records[1].remarks, "");
  EXPECT_EQ(decodeTenths(records[0].flightCode.substr(13, 2)), 32);
}

TEST(FlightLog, AnUnfinishedLastRecordIsNoRecord) {
  EXPECT_TRUE(parseFlightLog("").empty());
  EXPECT_TRUE(parseFlightLog("  \r\n").empty());
  // CODE2 has its own comma but no remarks closed by a second one, so only the first record
  // counts. Likewise 3000 commas make 1500 empty records.
  EXPECT_EQ(parseFlightLog("CODE,one,CODE2,").size(), 1U);
  EXPECT_EQ(parseFlightLog("CODE,one,CODE2,   ").size(), 1U);
  EXPECT_EQ(parseFlightLog(std::string(3000, ',')).size(), 1500U);
}

TEST(FlightLog, AppendsRecordsToTheFile) {
  suite::testing::TestPlatform tp;
  ASSERT_TRUE(appendFlightRecord(tp.disk, "pllog.dat", {"A", "first"}).ok());
  ASSERT_TRUE(appendFlightRecord(tp.disk, "pllog.dat", {"B", ""}).ok());
  EXPECT_EQ(tp.readFile("pllog.dat"), "A,first,B,,");
  EXPECT_EQ(parseFlightLog(tp.readFile("pllog.dat")).size(), 2U);
  // No drive D has been added to this platform, so the append has to report a failure.
  EXPECT_FALSE(appendFlightRecord(tp.disk, "d:\\avpro\\pllog.dat", {"C", ""}).ok());
}

}  // namespace
}  // namespace logbook
