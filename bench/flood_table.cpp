#include "bench/flood_table.h"

#include <ostream>
#include <string>

#include "bench/ratio_table.h"
#include "bench/summary_rows.h"

namespace bench {
namespace {

constexpr const char* kDuat = "flood/avduat";
constexpr const char* kPicocom = "flood/picocom";
constexpr const char* kRawPair = "flood/raw_pair";

bool counterSet(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto counter = run.counters.find(name);
  return counter != run.counters.end() && counter->second.value > 0;
}

}  // namespace

void FloodTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.counters.count("flood_bytes") == 0) continue;
    if (run.error_occurred) floods_[run.run_name.function_name].failed = true;
    // With repetitions the median stands for them; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
    takeFloodRun(run, median);
  }
}

// The rate from a single run or the median; the checks must hold in every run.
void FloodTable::takeFloodRun(const Run& run, bool median) {
  Flood& flood = floods_[run.run_name.function_name];
  const double seconds = runMilliseconds(run) / 1000;
  if (seconds > 0) flood.megabytesPerSecond = run.counters.at("flood_bytes").value / seconds / 1e6;
  if (median) return;
  flood.exact = flood.exact && counterSet(run, "exact");
  flood.screenShown = flood.screenShown && counterSet(run, "screen");
}

void FloodTable::Finalize() {
  if (!floods_.empty()) printFloodTable(GetOutputStream());
  ConsoleReporter::Finalize();
}

void FloodTable::printFloodTable(std::ostream& out) const {
  const auto rate = [this](const char* family) {
    const auto flood = floods_.find(family);
    return flood == floods_.end() || flood->second.failed ? 0.0 : flood->second.megabytesPerSecond;
  };
  // "-" for a receiver that did not run.
  const auto checked = [this](const char* family, bool Flood::*check, const char* yes, const char* no) {
    const auto flood = floods_.find(family);
    if (flood == floods_.end()) return "-";
    return !flood->second.failed && flood->second.*check ? yes : no;
  };
  const auto column = [](double value, const char* format) {
    return value > 0 ? formatted(format, value) : std::string(13, ' ') + "-";
  };
  const double duat = rate(kDuat);
  const double picocom = rate(kPicocom);
  const double ratio = duat > 0 && picocom > 0 ? duat / picocom : 0;
  const char* holds = ratio == 0 ? "-" : ratio >= kFloodGoal ? "yes" : "no";
  out << "\n   avduat MB/s  picocom MB/s raw pair MB/s  avduat/picocom    goal  holds"
         "  byte-exact avduat, picocom  avduat screen\n"
      << column(duat, "%14.1f") << column(picocom, "%14.1f") << column(rate(kRawPair), "%14.1f")
      << std::string(2, ' ') << column(ratio, "%14.2f") << formatted("    >= %.1f", kFloodGoal) << "  "
      << holds << std::string(7 - std::string(holds).size(), ' ')
      << checked(kDuat, &Flood::exact, "yes", "no") << ", " << checked(kPicocom, &Flood::exact, "yes", "no")
      << std::string(17, ' ') << checked(kDuat, &Flood::screenShown, "last lines", "not shown") << '\n';
  const auto duatRun = floods_.find(kDuat);
  const bool checks = duatRun != floods_.end() && !duatRun->second.failed && duatRun->second.exact &&
                      duatRun->second.screenShown;
  addSummaryRows(
      {{"DUAT receive rate, capture byte-exact, last lines shown", formatted("%.1f MB/s", duat),
        formatted("picocom %.1f MB/s", picocom) + formatted(" (raw pair %.1f MB/s)", rate(kRawPair)), ratio,
        formatted(">= %.1f x picocom", kFloodGoal), checks && ratio >= kFloodGoal}});
}

}  // namespace bench
