#pragma once

#include <array>

#include "logbook/model/hour_columns.h"

namespace logbook {

// The hours of the flight being typed into the grid: figures in the order of
// the hour columns (SEL to DUAL) and the flight's total, the last category
// figure committed.
struct FlightHours {
  std::array<float, kFlightFigures> figures{};
  float flightTotal = 0.0F;

  // SEL + MEL + OTHER: what the flight adds to TOTAL.
  float categoryHours() const { return figures[kSel] + figures[kMel] + figures[kOther]; }
};

// The grid fields are numbered 1 (SEL) to 9 (DUAL).
constexpr int kFirstGridField = 1;
constexpr int kLastGridField = 9;

// Stores value in field gridField and keeps the flight consistent: a
// category figure becomes the total (the other two categories 0, DAY, VFR and
// PIC the total, NIGHT, IFR and DUAL 0); a figure of a pair is cut to the
// total and its partner takes the rest. Returns the field the cursor moves
// to: DAY after a category, VFR after DAY or NIGHT, PIC after VFR or IFR,
// SEL after PIC or DUAL.
int commitFigure(FlightHours& flight, int gridField, float value);

// Adds a logged flight to the ten running totals: each figure to its column
// and SEL + MEL + OTHER to TOTAL.
void addToTotals(std::array<float, kHourColumns>& hourTotals, const FlightHours& flight);

}  // namespace logbook
