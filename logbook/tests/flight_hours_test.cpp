/*
 * Drives commitFigure through series of entries on one flight, so each entry starts from the
 * figures the one before it left. A category figure becomes the total and goes whole to DAY, VFR
 * and PIC. A figure in one of the later pairs is cut to the total, and its partner takes the rest.
 */
#include "logbook/model/flight_hours.h"

#include <gtest/gtest.h>

#include <vector>

namespace logbook {
namespace {

using Figures = std::array<float, kFlightFigures>;

TEST(CommitFigure, FollowsTheFlightThroughItsFields) {
  struct Step {
    int field;
    float value;
    Figures expected;
    int next;
  };
  // With a total of 1.5, DAY 0.5 leaves NIGHT 1.0, and NIGHT 9.0 is cut to 1.5 and leaves DAY 0.
  // The last number is the field to go to next: 4 after a category, then 6, 8 and back to 1.
  const Step steps[] = {
      {2, 1.5F, {0, 1.5F, 0, 1.5F, 0, 1.5F, 0, 1.5F, 0}, 4},
      {4, 0.5F, {0, 1.5F, 0, 0.5F, 1.0F, 1.5F, 0, 1.5F, 0}, 6},
      {7, 2.0F, {0, 1.5F, 0, 0.5F, 1.0F, 0, 1.5F, 1.5F, 0}, 8},  // IFR cut to the total
      {9, 0.3F, {0, 1.5F, 0, 0.5F, 1.0F, 0, 1.5F, 1.2F, 0.3F}, 1},
      {5, 9.0F, {0, 1.5F, 0, 0, 1.5F, 0, 1.5F, 1.2F, 0.3F}, 6},
      {6, 1.0F, {0, 1.5F, 0, 0, 1.5F, 1.0F, 0.5F, 1.2F, 0.3F}, 8},
      {8, 1.5F, {0, 1.5F, 0, 0, 1.5F, 1.0F, 0.5F, 1.5F, 0}, 1},
      {1, 2.0F, {2.0F, 0, 0, 2.0F, 0, 2.0F, 0, 2.0F, 0}, 4},  // a new category starts the flight over
      {3, 0.0F, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 4},
  };
  FlightHours flight;
  for (const Step& step : steps) {
    EXPECT_EQ(commitFigure(flight, step.field, step.value), step.next) << "field " << step.field;
    for (int i = 0; i < kFlightFigures; ++i) {
      EXPECT_FLOAT_EQ(flight.figures[static_cast<std::size_t>(i)], step.expected[static_cast<std::size_t>(i)])
          << "field " << step.field << ", figure " << i + 1;
    }
  }
}

TEST(CommitFigure, ThePairsAlwaysAddUpToTheTotal) {
  const std::vector<std::pair<int, float>> commits = {{1, 3.7F}, {5, 1.1F}, {6, 9.9F}, {9, 0.4F}, {4, 2.2F},
                                                      {7, 0.1F}, {8, 3.7F}, {2, 0.9F}, {5, 0.8F}, {9, 5.0F}};
  FlightHours flight;
  for (const auto& [field, value] : commits) {
    commitFigure(flight, field, value);
    const auto& f = flight.figures;
    EXPECT_FLOAT_EQ(flight.categoryHours(), flight.flightTotal);
    EXPECT_FLOAT_EQ(f[kDay] + f[kNight], flight.flightTotal);
    EXPECT_FLOAT_EQ(f[kVfr] + f[kIfr], flight.flightTotal);
    EXPECT_FLOAT_EQ(f[kPic] + f[kDual], flight.flightTotal);
    // The sums above allow for float rounding, but this comparison does not: no figure may pass
    // the total by even the last bit.
    for (float figure : f) EXPECT_LE(figure, flight.flightTotal);
  }
}

}  // namespace
}  // namespace logbook
