#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace avlib {

// Places on the earth found by nearness: each is kept in a cell of one
// degree, so a search looks at the cells within its reach only.
class NearestPlaces {
 public:
  // Latitude and longitude in decimal degrees (north and east positive).
  void add(float latitude, float longitude, int id);
  // The id of the place nearest to the point (great-circle distance) within
  // reach nautical miles, the one added first on a tie; nothing when none is.
  std::optional<int> nearest(float latitude, float longitude, double reach) const;
  // Hands each place within reach of the point to visit(id, distance).
  void forEachWithin(float latitude, float longitude, double reach,
                     const std::function<void(int, double)>& visit) const;

 private:
  struct Place {
    double latitude;
    double longitude;
    int id;
  };
  static long cellOf(int latitudeCell, int longitudeCell);
  std::unordered_map<long, std::vector<Place>> cells_;
};

// The great-circle distance in nautical miles.
double nauticalMiles(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace avlib
