/*
 * Generates the four airport CSV files from a row counter alone, so the same arguments give the
 * same bytes. One loop writes an airport together with its runway, frequencies and sometimes a
 * navaid, and the shared id and ident tie those rows together. Errors are not looked at while
 * writing; they stay in each stream's state until it is closed at the end.
 */
#include "bench/published_files.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

namespace fs = std::filesystem;

namespace {

// A failed open is not reported here: the stream stays failed, later writes do nothing, and closed
// throws. The directory must already exist, since opening a file does not create it.
std::ofstream created(const fs::path& path, const char* header) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  return out;
}

// Closing first flushes what is still buffered, so the check also catches a disk that fills up on
// the last bytes.
void closed(std::ofstream& out, const fs::path& path) {
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void writePublishedFiles(const fs::path& directory, int airports, int selected) {
  const fs::path paths[] = {directory / "airports.csv", directory / "runways.csv",
                            directory / "airport-frequencies.csv", directory / "navaids.csv"};
  std::ofstream airportRows = created(
      paths[0],
      "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\",\"continent\","
      "\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"gps_code\",\"iata_code\","
      "\"local_code\",\"home_link\",\"wikipedia_link\",\"keywords\"\n");
  std::ofstream runways =
      created(paths[1],
              "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\","
              "\"closed\","
              "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
              "\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_"
              "elevation_ft\","
              "\"he_heading_degT\",\"he_displaced_threshold_ft\"\n");
  std::ofstream frequencies = created(
      paths[2], "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n");
  std::ofstream navaids = created(
      paths[3],
      "\"id\",\"filename\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\",\"longitude_deg\","
      "\"elevation_ft\",\"iso_country\",\"dme_frequency_khz\",\"dme_channel\",\"dme_latitude_deg\","
      "\"dme_longitude_deg\",\"dme_elevation_ft\",\"slaved_variation_deg\",\"magnetic_variation_deg\","
      "\"usageType\",\"power\",\"associated_airport\"\n");
  for (int k = 0; k < airports; ++k) {
    const std::string id = std::to_string(k + 1);
    const std::string ident = "\"X" + id + "\"";
    // The selected airports come first. With 2999 selected, k = 2998 is the last in US-CO, k =
    // 2999 gets US-R59 and k = 3000 gets US-R0.
    const std::string region = k < selected ? "US-CO" : "US-R" + std::to_string(k % 60);
    // Positions form a grid of 2400 latitudes, 0.01 degrees apart: k = 2399 lies at 48.99, -125.0
    // and k = 2400 starts again at 25.0, -124.5. No two airports share a position.
    const std::string latitude = std::to_string(25.0 + (k % 2400) * 0.01);
    const std::string longitude = std::to_string(-125.0 + (k / 2400) * 0.5);
    // The commas inside the quoted name and keywords make a reader honour the quotes, as splitting
    // at every comma would shift the columns.
    airportRows << id << "," << ident << ",\"small_airport\",\"Strip Number " << id
                << " Municipal Airport, Town\"," << latitude << "," << longitude << ",5000,\"NA\",\"US\",\""
                << region << "\",\"Town " << id << "\",\"no\"," << ident << ",,,,,\"keyword, other\"\n";
    runways << id << "," << id << "," << ident << ",4000,75,\"ASP\",1,0,\"09\",,,,,,\"27\",,,,,\n";
    // A digit appended to the airport's id keeps frequency ids unique: airport 12 gets 121 and
    // 122.
    frequencies << id << "1," << id << "," << ident << ",\"CTAF\",\"CTAF\",122.8\n"
                << id << "2," << id << "," << ident << ",\"ATIS\",\"ATIS, arrival\",125.65\n";
    // As k is a multiple of 25 here, k % 100 gives only V0, V25, V50 and V75, so navaid idents
    // repeat while their ids do not.
    if (k % 25 == 0) {
      navaids << id << ",\"V_VOR_US\",\"V" << k % 100 << "\",\"Place " << id << "\",\"VORTAC\",113600,"
              << latitude << "," << longitude << ",5000,\"US\",,,,,,10,9.5,\"BOTH\",\"HIGH\"," << ident
              << "\n";
    }
  }
  closed(airportRows, paths[0]);
  closed(runways, paths[1]);
  closed(frequencies, paths[2]);
  closed(navaids, paths[3]);
}

}  // namespace bench
