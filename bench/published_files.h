#pragma once

#include <filesystem>

namespace bench {

// Published airport files (airports.csv, runways.csv,
// airport-frequencies.csv, navaids.csv) of the given number of airports in
// directory, quoted as published: `selected` of them in US-CO, the others
// spread over 60 other regions; a runway and two frequencies each, and a
// VORTAC for every 25 airports. Written row by row, never held whole.
void writePublishedFiles(const std::filesystem::path& directory, int airports, int selected);

}  // namespace bench
