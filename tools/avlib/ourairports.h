#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "libexport/model/library_files.h"
#include "tools/avlib/csv_table.h"

namespace avlib {

// Which rows of the published files go into the libraries.
struct Selection {
  std::vector<std::string> regions;  // ISO regions (US-CO); empty: every region
  std::string country;               // ISO country (US); empty: every country
  std::vector<std::string> types = {"large_airport", "medium_airport", "small_airport"};
};

// The bytes of the published files: airports.csv, runways.csv,
// airport-frequencies.csv, navaids.csv, and the user's own airports (rows in
// the layout of airports.csv) when there is a file of them.
struct PublishedFiles {
  std::string airports;
  std::string runways;
  std::string frequencies;
  std::string navaids;
  std::optional<std::string> userAirports;
  std::string userAirportsName = "user airports";  // the file's name for messages
};

// A published file read in parts, as often as the reading needs: each call
// hands its parts in order to `part` until that returns false, and gives
// nothing, or why the file cannot be read.
struct PublishedSource {
  std::string name;  // for messages
  std::function<std::optional<std::string>(const std::function<bool(std::string_view)>& part)> read;
};

struct PublishedSources {
  PublishedSource airports;
  PublishedSource runways;
  PublishedSource frequencies;
  PublishedSource navaids;
  std::optional<PublishedSource> userAirports;
};

// The entries of the three libraries; no user entries means the user
// library is left as it is.
struct PublishedLibraries {
  std::vector<libexport::LibraryEntry> airports;
  std::optional<std::vector<libexport::LibraryEntry>> users;
  std::vector<libexport::LibraryEntry> vors;
  std::vector<Refusal> refusals;
  std::vector<Refusal> warnings;     // values of selected rows that could not be used
  std::vector<std::string> written;  // lines for the user: counts
};

// The libraries of the selected airports and VORs. Only the rows the
// selection takes are checked: a value of one that cannot be used is left
// out with a warning (the row too when it has no usable position or name);
// a library over its capacity is refused with its count by region, and so
// is a file that is not CSV or lacks a column.
// The files are read one after the other, navaids.csv twice, and of a row
// outside the selection only what the joins need is kept (a VOR's place and
// variation, the region of an airport near a VOR or associated with it), so
// that memory follows the selection, not the size of the files.
PublishedLibraries readPublishedLibraries(const PublishedSources& sources, const Selection& selection);
// The same of files held in memory.
PublishedLibraries readPublishedLibraries(const PublishedFiles& files, const Selection& selection);

// Nautical miles within which the nearest VOR's variation is an airport's.
constexpr double kVariationReach = 200.0;

}  // namespace avlib
