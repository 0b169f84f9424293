/*
 * Finds places near a point by sorting them into a grid of one-degree cells, each keyed by a
 * single number. A search works out which rows and columns its reach can touch, measures the
 * great-circle distance to the places filed there and passes on those within reach. The search for
 * the nearest place runs on top of this and keeps the best one seen.
 */
#include "tools/avlib/nearest_places.h"

#include <algorithm>
#include <cmath>

namespace avlib {
namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;
constexpr double kEarthRadiusNm = 3440.065;

// % keeps the sign of its left side, hence the added 360: -181 gives -1, then 359, and so 179. 180
// becomes -180.
int wrapped(int longitudeCell) { return ((longitudeCell + 180) % 360 + 360) % 360 - 180; }

}  // namespace

double nauticalMiles(double latitude1, double longitude1, double latitude2, double longitude2) {
  const double dLat = (latitude2 - latitude1) * kRadians;
  const double dLon = (longitude2 - longitude1) * kRadians;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(latitude1 * kRadians) *
                                                                 std::cos(latitude2 * kRadians) *
                                                                 std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadiusNm * std::asin(std::min(1.0, std::sqrt(a)));
}

// 360 cells to a row: latitude 39 and longitude -105 give 129 * 360 + 75 = 46515.
long NearestPlaces::cellOf(int latitudeCell, int longitudeCell) {
  return static_cast<long>(latitudeCell + 90) * 360 + (wrapped(longitudeCell) + 180);
}

void NearestPlaces::add(float latitude, float longitude, int id) {
  const int row = static_cast<int>(std::floor(latitude));
  const int column = static_cast<int>(std::floor(longitude));
  cells_[cellOf(row, column)].push_back({latitude, longitude, id});
}

void NearestPlaces::forEachWithin(float latitude, float longitude, double reach,
                                  const std::function<void(int, double)>& visit) const {
  const double latitudeSpan = reach / 60.0 + 1;
  // Meridians draw together towards the poles, so the width is taken at the latitude farthest from
  // the equator. From 89 degrees on, where the cosine nears 0, the full circle is searched.
  const double widest = std::max(std::fabs(latitude) + latitudeSpan, 0.0);
  const double longitudeSpan =
      widest >= 89 ? 180 : std::min(180.0, reach / (60.0 * std::cos(widest * kRadians)) + 1);
  const int firstRow = std::max(-90, static_cast<int>(std::floor(latitude - latitudeSpan)));
  const int lastRow = std::min(89, static_cast<int>(std::floor(latitude + latitudeSpan)));
  const int firstColumn = static_cast<int>(std::floor(longitude - longitudeSpan));
  // More than 360 columns would visit a cell twice and report its places twice.
  const int columns =
      std::min(360, static_cast<int>(std::floor(longitude + longitudeSpan)) - firstColumn + 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
      const auto cell = cells_.find(cellOf(row, column));
      if (cell == cells_.end()) continue;
      for (const Place& place : cell->second) {
        const double distance = nauticalMiles(latitude, longitude, place.latitude, place.longitude);
        if (distance <= reach) visit(place.id, distance);
      }
    }
  }
}

std::optional<int> NearestPlaces::nearest(float latitude, float longitude, double reach) const {
  std::optional<int> best;
  double bestDistance = reach;
  forEachWithin(latitude, longitude, reach, [&](int id, double distance) {
    // A tie goes to the lower id, so the order of the cells does not matter.
    if (!best || distance < bestDistance || (distance == bestDistance && id < *best)) {
      best = id;
      bestDistance = distance;
    }
  });
  return best;
}

}  // namespace avlib
