#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Builds the export's libraries into directory with the library builder,
// from CSV files made of the rows of data/: airportCount airports (the rows
// of airports.csv over and over, each name from the second time round cut
// and followed by the round's number, so that no two are the same), the user
// airports of users.csv, and as many VORs (the rows of vors.csv over and
// over) as fill the VOR library to the share of its capacity that the
// airports fill of theirs; with fullUserLibrary, the user airports too are
// repeated (renamed the same way) to the user library's capacity. Returns
// the name of the last airport. Throws std::runtime_error when the builder
// refuses a row or cannot write.
std::string buildScaledLibraries(const std::filesystem::path& directory, int airportCount,
                                 bool fullUserLibrary = false);

// Builds the libraries of the demonstration into directory from the files of
// data/ as they are, as the demonstration script does.
void buildDemoLibraries(const std::filesystem::path& directory);

}  // namespace bench
