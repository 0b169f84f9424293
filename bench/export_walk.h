#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "bench/key_walk.h"

namespace bench {

// What a walk through the library export's screens measured.
struct ExportWalk {
  std::vector<KeyTime> keys;
  // The most memory avlx had resident at the end, in kilobytes.
  std::size_t peakKilobytes = 0;
};

// Runs avlx in directory (which holds the libraries) as the pilot would: the
// selection screen's fields gone through and the library and the output
// chosen, the display output of the airport library started with Alt-X, the
// listing paged with PgDn pageTurns times and PgUp, Esc back to the selection
// screen, where the memory is read, then Alt-Q. Every key is timed. Throws
// std::runtime_error when the run does not go as scripted.
ExportWalk walkExport(const std::filesystem::path& avlx, const std::filesystem::path& directory,
                      int pageTurns);

}  // namespace bench
