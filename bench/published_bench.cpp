/*
 * Times avlib::buildFromPublished on generated CSV files at three sizes, with a read of the same
 * files as the floor. main hands the registration and a RatioTable to runSizedBenchmarks; each run
 * then asks for the Workspace of its size, whose constructor writes the input, and reports seconds
 * it measured itself. Runs reach their table row by family name and counter name, so the strings
 * in registerBenchmarks, PublishedBench and main must agree.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/floors.h"
#include "bench/ratio_table.h"
#include "bench/sized_workspaces.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/test_platform.h"
#include "tools/avlib/library_builder.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// The published airports file holds about 80 000 rows.
constexpr int kSizes[] = {20000, 40000, 80000};
// Stays the same at every size, so a larger run adds rows to pass over, not airports to select. It
// must not exceed the smallest of kSizes, or build() would find fewer airports than it checks for.
constexpr int kSelected = 2999;  // the airports of US-CO, the library's capacity
constexpr double kGoalMs = 1000;
const char* const kFiles[] = {"airports.csv", "runways.csv", "airport-frequencies.csv", "navaids.csv"};

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A stream reports a failed open or write only through its state. Flushing here brings out an
  // error on the last buffered bytes, which the destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Published files of the given number of airports, quoted as published:
// kSelected of them in US-CO, the others spread over 60 other regions; a
// runway and two frequencies each, and a VOR for every 25 airports.
void writePublishedFiles(const fs::path& directory, int airports) {
  // The rows appended in the loop follow the column order of these headers, empty fields included,
  // so a column changed here has to change there too.
  std::string airportRows =
      "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\",\"continent\","
      "\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"gps_code\",\"iata_code\","
      "\"local_code\",\"home_link\",\"wikipedia_link\",\"keywords\"\n";
  std::string runways =
      "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\","
      "\"closed\","
      "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
      "\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_"
      "ft\","
      "\"he_heading_degT\",\"he_displaced_threshold_ft\"\n";
  std::string frequencies =
      "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n";
  std::string navaids =
      "\"id\",\"filename\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\",\"longitude_deg\","
      "\"elevation_ft\",\"iso_country\",\"dme_frequency_khz\",\"dme_channel\",\"dme_latitude_deg\","
      "\"dme_longitude_deg\",\"dme_elevation_ft\",\"slaved_variation_deg\",\"magnetic_variation_deg\","
      "\"usageType\",\"power\",\"associated_airport\"\n";
  for (int k = 0; k < airports; ++k) {
    const std::string id = std::to_string(k + 1);
    const std::string ident = "\"X" + id + "\"";
    // With k counted from 0, airports 0 to 2998 are in US-CO and k = 2999 is the first outside it,
    // in US-R59.
    const std::string region = k < kSelected ? "US-CO" : "US-R" + std::to_string(k % 60);
    // Latitude runs from 25.00 to 48.99 and starts again every 2400 airports, when longitude moves
    // on by 0.5. So k = 2400 lies at 25.00, -124.50, and no two airports share a position.
    const std::string latitude = std::to_string(25.0 + (k % 2400) * 0.01);
    const std::string longitude = std::to_string(-125.0 + (k / 2400) * 0.5);
    // The commas inside the quoted name and keywords make the reader honour quotes; splitting at
    // every comma would shift the later columns.
    airportRows += id + "," + ident + ",\"small_airport\",\"Strip Number " + id +
                   " Municipal Airport, Town\"," + latitude + "," + longitude + ",5000,\"NA\",\"US\",\"" +
                   region + "\",\"Town " + id + "\",\"no\"," + ident + ",,,,,\"keyword, other\"\n";
    runways += id + "," + id + "," + ident + ",4000,75,\"ASP\",1,0,\"09\",,,,,,\"27\",,,,,\n";
    // Appending a digit to the airport's id keeps frequency ids unique: airport 12 gets 121 and
    // 122.
    frequencies += id + "1," + id + "," + ident + ",\"CTAF\",\"CTAF\",122.8\n" + id + "2," + id + "," +
                   ident + ",\"ATIS\",\"ATIS, arrival\",125.65\n";
    // 80000 airports give 3200 navaids. Their idents repeat, since k % 100 is only ever 0, 25, 50
    // or 75 here; the ids stay unique.
    if (k % 25 == 0) {
      navaids += id + ",\"V_VOR_US\",\"V" + std::to_string(k % 100) + "\",\"Place " + id +
                 "\",\"VORTAC\",113600," + latitude + "," + longitude +
                 ",5000,\"US\",,,,,,10,9.5,\"BOTH\",\"HIGH\"," + ident + "\n";
    }
  }
  writeText(directory / "airports.csv", airportRows);
  writeText(directory / "runways.csv", runways);
  writeText(directory / "airport-frequencies.csv", frequencies);
  writeText(directory / "navaids.csv", navaids);
}

double secondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// The published files of one size and the directory the libraries go to.
class Workspace {
 public:
  explicit Workspace(int airports) {
    fs::create_directories(dir_.path() / "published");
    fs::create_directories(dir_.path() / "libraries");
    writePublishedFiles(dir_.path() / "published", airports);
  }
  // Builds the libraries of US-CO; the seconds it took.
  double build() {
    suite::host::PosixDisk sources(dir_.path() / "published", {});
    suite::host::PosixDisk target(dir_.path() / "libraries", {});
    avlib::Selection selection;
    selection.regions = {"US-CO"};
    // The clock covers the build alone: the disks and the selection are ready before it starts,
    // and the outcome is checked after it stops.
    const Clock::time_point started = Clock::now();
    const avlib::BuildOutcome outcome = avlib::buildFromPublished(sources, nullptr, "", target, selection);
    const double seconds = secondsSince(started);
    // The exception leaves through the benchmark body to the handler in registerSizedFigures,
    // which marks the run as skipped with this text.
    if (!outcome.ok()) throw std::runtime_error(avlib::refusalText(outcome.refusals.front()));
    // Guards the meaning of the figure: a build that selected too few airports would look fast.
    // The text is compared whole, so a change to that message in avlib fails the run here.
    if (outcome.written.front() != std::to_string(kSelected) + " airports from airports.csv")
      throw std::runtime_error("the selection is not " + std::to_string(kSelected) + " airports");
    return seconds;
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> paths;
    for (const char* file : kFiles) paths.push_back(dir_.path() / "published" / file);
    return paths;
  }

 private:
  suite::testing::TempDirectory dir_;
};

class PublishedBench {
 public:
  void build(benchmark::State& run) {
    Workspace& workspace = of(run);
    // Manual timing is registered, so each iteration has to set its own time. The workspace was
    // fetched before the loop, which keeps writing the input files out of the figure.
    for (auto _ : run) run.SetIterationTime(workspace.build());
  }
  void readFiles(benchmark::State& run) {
    const std::vector<fs::path> files = of(run).files();
    for (auto _ : run) {
      const Clock::time_point started = Clock::now();
      // Keeps the compiler from dropping the read because nothing uses its result.
      benchmark::DoNotOptimize(readWhole(files));
      run.SetIterationTime(secondsSince(started));
    }
  }

 private:
  Workspace& of(benchmark::State& run) { return workspaces_.of(run); }
  // The table in main looks for this same counter name and ignores runs that lack it.
  SizedWorkspaces<Workspace> workspaces_{"airports"};
};

void registerBenchmarks(PublishedBench& bench) {
  registerSizedFigures<PublishedBench>(
      bench, {{"published", &PublishedBench::build}, {"published_floor", &PublishedBench::readFiles}},
      {kSizes[0], kSizes[1], kSizes[2]});
}

}  // namespace
}  // namespace bench

// published_bench [Google Benchmark options]: avlib --ourairports on
// published files of 20 000 to 80 000 airports, selecting 2999.
int main(int argc, char** argv) {
  // The registered benchmarks hold a reference to this object, so it must live until
  // runSizedBenchmarks has returned.
  bench::PublishedBench published;
  bench::RatioTable table("airports", {{"published", "published_floor", "read files", bench::kGoalMs, true}});
  return bench::runSizedBenchmarks(
      argc, argv, [&] { bench::registerBenchmarks(published); }, table);
}
