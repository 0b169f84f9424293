#include "bench/full_libraries.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "bench/floors.h"
#include "libexport/model/library_layout.h"
#include "suite/host/io/posix_disk.h"
#include "tools/avlib/library_builder.h"

namespace bench {
namespace fs = std::filesystem;
namespace {

// A renamed airport keeps this much of its name, then a blank and the round's
// number: a digit for the airports, two for the user airports (a user
// library holds 40 rounds of them), within the 12 characters of a name.
constexpr std::size_t kKeptNameLength = 10;
constexpr std::size_t kKeptUserNameLength = 9;

struct CsvLines {
  std::string header;
  std::vector<std::string> rows;
};

CsvLines dataFile(std::string_view name) {
  const std::string bytes = fileBytes(fs::path(SUITE_SOURCE_DIR) / "data" / name);
  CsvLines csv;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (csv.header.empty()) {
      csv.header = std::move(line);
    } else if (!line.empty()) {
      csv.rows.push_back(std::move(line));
    }
    start = end + 1;
  }
  if (csv.rows.empty()) throw std::runtime_error("no rows in data/" + std::string(name));
  return csv;
}

// The row with its name (the first field) cut to kept and followed by round.
std::string renamed(const std::string& row, std::size_t round, std::size_t kept) {
  const std::size_t comma = row.find(',');
  std::string name = row.substr(0, std::min(comma, kept));
  name.erase(name.find_last_not_of(' ') + 1);
  return name + ' ' + std::to_string(round) + row.substr(comma);
}

// count rows of csv over and over, renamed from the second time round (each
// name cut to kept) when kept is not 0.
std::vector<std::string> repeatedRows(const CsvLines& csv, int count, std::size_t kept) {
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const std::string& row = csv.rows[k % csv.rows.size()];
    const std::size_t round = k / csv.rows.size() + 1;
    rows.push_back(kept > 0 && round > 1 ? renamed(row, round, kept) : row);
  }
  return rows;
}

void writeCsv(const fs::path& path, const std::string& header, const std::vector<std::string>& rows) {
  std::string bytes = header + '\n';
  for (const std::string& row : rows) bytes += row + '\n';
  writeAtOnce(path, bytes);
}

int capacityOf(libexport::LibraryKind kind) { return libexport::layoutOf(kind).capacity; }

void build(const fs::path& sourceDirectory, const fs::path& directory) {
  suite::host::PosixDisk sources(sourceDirectory, {});
  suite::host::PosixDisk target(directory, {});
  const avlib::BuildOutcome built = avlib::buildLibraries(sources, target);
  if (!built.ok()) throw std::runtime_error("avlib refused: " + avlib::refusalText(built.refusals.front()));
}

}  // namespace

std::string buildScaledLibraries(const fs::path& directory, int airportCount, bool fullUserLibrary) {
  const fs::path csvDirectory = directory / "csv";
  fs::create_directories(csvDirectory);
  const CsvLines realAirports = dataFile("airports.csv");
  const std::vector<std::string> airports = repeatedRows(realAirports, airportCount, kKeptNameLength);
  writeCsv(csvDirectory / "airports.csv", realAirports.header, airports);
  const CsvLines users = dataFile("users.csv");
  writeCsv(csvDirectory / "users.csv", users.header,
           fullUserLibrary
               ? repeatedRows(users, capacityOf(libexport::LibraryKind::userLibrary), kKeptUserNameLength)
               : users.rows);
  const int vorCount =
      static_cast<int>(static_cast<long>(airportCount) * capacityOf(libexport::LibraryKind::vorLibrary) /
                       capacityOf(libexport::LibraryKind::airportLibrary));
  const CsvLines vors = dataFile("vors.csv");
  writeCsv(csvDirectory / "vors.csv", vors.header, repeatedRows(vors, vorCount, 0));
  build(csvDirectory, directory);
  return airports.back().substr(0, airports.back().find(','));
}

void buildDemoLibraries(const fs::path& directory) { build(fs::path(SUITE_SOURCE_DIR) / "data", directory); }

}  // namespace bench
