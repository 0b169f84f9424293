#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "bench/key_walk.h"
#include "bench/logbook_files.h"

namespace bench {

// What a walk through the logbook's screens measured.
struct LogbookWalk {
  std::vector<KeyTime> keys;
  // From the key that starts the report to the report printed whole.
  double reportMs = 0;
  // The most memory avpl had resident at the end of each of its three runs
  // (logbook screen, print, reset), in kilobytes.
  std::vector<std::size_t> peakKilobytes;
  std::size_t logBytes = 0;  // the flight log's size at the end
};

// Runs avpl three times in a new temporary directory holding a logbook of
// that size, as the pilot would: function 1 (the hours grid: figures typed,
// refused keys, the fields gone through; a flight logged: aircraft, date,
// remarks; Esc), function 2 (the print selection gone through, the report of
// every entry with totals to printer 1, a file), and function 3 (the reset's
// question answered NO). Every key is timed. Each run ends on the request
// for the data disk, where its memory is read before the disk is given
// and the menu program (avrt beside it) starts.
// Throws std::runtime_error when a run does not go as scripted.
LogbookWalk walkLogbook(const std::filesystem::path& avpl, const LogbookSize& size);

}  // namespace bench
