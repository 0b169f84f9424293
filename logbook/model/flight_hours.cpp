/*
 * Keeps the figures of one flight consistent while they are typed, then adds them to the running
 * totals. A category figure sets flightTotal, which splitPair later uses as the limit for both
 * halves of a pair. A category must therefore be committed first: while the total is still 0, a
 * positive pair figure is cut to 0.
 */
#include "logbook/model/flight_hours.h"

#include <algorithm>

namespace logbook {
namespace {

// The field of a pair (DAY/NIGHT, VFR/IFR, PIC/DUAL) takes at most the total;
// its partner takes the rest.
void splitPair(FlightHours& flight, int own, int partner) {
  float& figure = flight.figures[static_cast<std::size_t>(own)];
  // The cut comes before the subtraction so that the partner cannot go below 0. With a total of
  // 2.5, DAY 3.0 becomes 2.5 and NIGHT 0; NIGHT 1.0 leaves DAY 1.5.
  figure = std::min(figure, flight.flightTotal);
  flight.figures[static_cast<std::size_t>(partner)] = flight.flightTotal - figure;
}

}  // namespace

int commitFigure(FlightHours& flight, int gridField, float value) {
  const int index = std::clamp(gridField, kFirstGridField, kLastGridField) - 1;
  flight.figures[static_cast<std::size_t>(index)] = value;
  switch (index) {
    case kSel:
    case kMel:
    case kOther:
      flight.flightTotal = value;
      for (int category : {kSel, kMel, kOther}) {
        if (category != index) flight.figures[static_cast<std::size_t>(category)] = 0.0F;
      }
      for (int column : {kDay, kVfr, kPic}) flight.figures[static_cast<std::size_t>(column)] = value;
      for (int column : {kNight, kIfr, kDual}) flight.figures[static_cast<std::size_t>(column)] = 0.0F;
      // Columns count from 0 and grid fields from 1, hence the + 1 on the returned field.
      return kDay + 1;
    case kDay: splitPair(flight, kDay, kNight); return kVfr + 1;
    case kNight: splitPair(flight, kNight, kDay); return kVfr + 1;
    case kVfr: splitPair(flight, kVfr, kIfr); return kPic + 1;
    case kIfr: splitPair(flight, kIfr, kVfr); return kPic + 1;
    case kPic: splitPair(flight, kPic, kDual); return kSel + 1;
    default: splitPair(flight, kDual, kPic); return kSel + 1;
  }
}

void addToTotals(std::array<float, kHourColumns>& hourTotals, const FlightHours& flight) {
  for (std::size_t k = 0; k < flight.figures.size(); ++k) hourTotals[k] += flight.figures[k];
  hourTotals[kTotal] += flight.categoryHours();
}

}  // namespace logbook
