#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/ratio_table.h"
#include "bench/sized_workspaces.h"
#include "logbook/csv/logbook_import.h"
#include "logbook/model/profile.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 1000;

double secondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// A MyFlightbook export of n flights over the last 36 years, in four
// aircraft, with routes, remarks, night and instrument time.
std::string myFlightbookExport(int n) {
  static const char* const kTails[] = {"N4455Q,C172,ASEL", "N55PA,PA34,AMEL", "N12AB,8KCAB,ASEL",
                                       "N22HX,R22,Helicopter"};
  std::string csv =
      "Date,Tail Number,Model,Category/Class,Total Flight Time,PIC,Dual Received,Night,IMC,Simulated "
      "Instrument,Route,Comments\r\n";
  csv.reserve(static_cast<std::size_t>(n) * 90);
  for (int k = 0; k < n; ++k) {
    const int year = 1991 + k % 36;
    const int month = 1 + (k / 36) % 12;
    const int day = 1 + (k / 432) % 28;
    csv += std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) + "," +
           kTails[k % 4] + "," + std::to_string(1 + k % 5) + "." + std::to_string(k % 10) + ",1.0,0.0,0." +
           std::to_string(k % 7) + ",0.2,0.3,KAPA KCOS KPUB,\"FLIGHT " + std::to_string(k) +
           ", \"\"PATTERN\"\" WORK\"\r\n";
  }
  return csv;
}

// The rows and fields of a CSV file as a plain reader takes them (RFC 4180
// quotes, nothing else): the floor of reading the file.
std::size_t plainCsvFields(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  std::size_t fields = 0;
  for (const auto& row : rows) fields += row.size();
  return fields;
}

// A logbook of the sample pilot with an empty log and the file to import.
class ImportWorkspace {
 public:
  explicit ImportWorkspace(int flights) : flights_(flights) {
    csv_ = myFlightbookExport(flights);
    writeAtOnce(dir_.path() / "import.csv", csv_);
    logbook::LogbookProfile profile;
    profile.pilotProfile[logbook::kPilotName] = "JOHN Q PILOT";
    profile_ = logbook::profileBytes(profile);
    state_.suiteDate = "12-25-26";
    state_.aircraftList[1] = "N4455Q C172";
  }

  // The import of the file into the empty log, from reading the file to the commit.
  double import() {
    writeAtOnce(dir_.path() / "pl.dat", profile_);
    writeAtOnce(dir_.path() / "pllog.dat", "");
    suite::host::PosixDisk disk(dir_.path(), {});
    const Clock::time_point started = Clock::now();
    const std::string bytes = fileBytes(dir_.path() / "import.csv");
    const logbook::csv::ImportPlan plan = logbook::csv::planImport(disk, state_, "import.csv", bytes, {});
    if (!plan.accepted() || plan.added != flights_) throw std::runtime_error("the import was refused");
    if (!logbook::csv::commitImport(disk, plan).ok()) throw std::runtime_error("the import was not written");
    return secondsSince(started);
  }
  // Reading the same file and splitting it into rows and fields.
  double plainParse() const {
    const Clock::time_point started = Clock::now();
    benchmark::DoNotOptimize(plainCsvFields(fileBytes(dir_.path() / "import.csv")));
    return secondsSince(started);
  }

 private:
  int flights_;
  suite::testing::TempDirectory dir_;
  std::string csv_;
  std::string profile_;
  suite::SuiteState state_;
};

class ImportBench {
 public:
  void import(benchmark::State& run) {
    ImportWorkspace& workspace = workspaces_.of(run);
    for (auto _ : run) run.SetIterationTime(workspace.import());
  }
  void plainParse(benchmark::State& run) {
    ImportWorkspace& workspace = workspaces_.of(run);
    for (auto _ : run) run.SetIterationTime(workspace.plainParse());
  }

 private:
  SizedWorkspaces<ImportWorkspace> workspaces_{"flights"};
};

}  // namespace
}  // namespace bench

// import_bench [Google Benchmark options]: avplcsv --import of a MyFlightbook
// export of 10 000, 50 000 and 100 000 flights against a plain CSV parse of the
// same file.
int main(int argc, char** argv) {
  bench::ImportBench imports;
  bench::RatioTable table("flights", {{"import", "csv", "plain CSV parse", bench::kGoalMs, true}});
  return bench::runSizedBenchmarks(
      argc, argv,
      [&] {
        bench::registerSizedFigures<bench::ImportBench>(
            imports, {{"import", &bench::ImportBench::import}, {"csv", &bench::ImportBench::plainParse}},
            {10000, 50000, 100000});
      },
      table);
}
