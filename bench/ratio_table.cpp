#include "bench/ratio_table.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace bench {
namespace {

constexpr const char* kDuat = "flood/avduat";
constexpr const char* kPicocom = "flood/picocom";
constexpr const char* kRawPair = "flood/raw_pair";

double milliseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
         benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool counterSet(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto counter = run.counters.find(name);
  return counter != run.counters.end() && counter->second.value > 0;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

void RatioTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred && run.counters.count("flood_bytes") != 0)
      floods_[run.run_name.function_name].failed = true;
    // With repetitions the median stands for them; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
    if (run.counters.count("flood_bytes") != 0) takeFloodRun(run, median);
    const auto flights = run.counters.find("flights");
    if (flights == run.counters.end()) continue;
    Times& times = times_[static_cast<long>(flights->second.value)];
    const std::string& family = run.run_name.function_name;
    if (family == "report") times.reportMs = milliseconds(run);
    if (family == "floor") times.floorMs = milliseconds(run);
  }
}

// The rate from a single run or the median; the checks must hold in every run.
void RatioTable::takeFloodRun(const Run& run, bool median) {
  Flood& flood = floods_[run.run_name.function_name];
  const double seconds = milliseconds(run) / 1000;
  if (seconds > 0) flood.megabytesPerSecond = run.counters.at("flood_bytes").value / seconds / 1e6;
  if (median) return;
  flood.exact = flood.exact && counterSet(run, "exact");
  flood.screenShown = flood.screenShown && counterSet(run, "screen");
}

void RatioTable::Finalize() {
  std::ostream& out = GetOutputStream();
  if (!times_.empty()) printReportTable(out);
  if (!floods_.empty()) printFloodTable(out);
  ConsoleReporter::Finalize();
}

void RatioTable::printReportTable(std::ostream& out) const {
  out << "\n  flights   report ms    floor ms   report/floor   per flight vs first\n";
  double firstPerFlight = 0;
  for (const auto& [flights, times] : times_) {
    const double perFlight = times.reportMs / static_cast<double>(flights);
    if (firstPerFlight == 0) firstPerFlight = perFlight;
    out << formatted("%9.0f", static_cast<double>(flights)) << formatted("%12.1f", times.reportMs)
        << formatted("%12.1f", times.floorMs)
        << (times.floorMs > 0 ? formatted("%15.1f", times.reportMs / times.floorMs) : std::string(15, ' '))
        << (firstPerFlight > 0 ? formatted("%22.2f", perFlight / firstPerFlight) : std::string()) << '\n';
  }
}

void RatioTable::printFloodTable(std::ostream& out) const {
  const auto rate = [this](const char* family) {
    const auto flood = floods_.find(family);
    return flood == floods_.end() || flood->second.failed ? 0.0 : flood->second.megabytesPerSecond;
  };
  const auto checked = [this](const char* family, bool Flood::*check) {
    const auto flood = floods_.find(family);
    return flood != floods_.end() && !flood->second.failed && flood->second.*check;
  };
  const double duat = rate(kDuat);
  const double picocom = rate(kPicocom);
  const auto shown = [](double megabytesPerSecond) {
    return megabytesPerSecond > 0 ? formatted("%14.1f", megabytesPerSecond) : std::string(13, ' ') + "-";
  };
  out << "\n   avduat MB/s  picocom MB/s raw pair MB/s  avduat/picocom    goal  holds  byte-exact avduat, "
         "picocom  avduat screen\n"
      << shown(duat) << shown(picocom) << shown(rate(kRawPair));
  if (duat > 0 && picocom > 0) {
    out << formatted("%16.2f", duat / picocom) << formatted("    >= %.1f", kFloodGoal) << "  "
        << (duat / picocom >= kFloodGoal ? "yes  " : "no   ");
  } else {
    out << std::string(15, ' ') << '-' << formatted("    >= %.1f", kFloodGoal) << "  -    ";
  }
  out << "  " << yesNo(checked(kDuat, &Flood::exact)) << ", " << yesNo(checked(kPicocom, &Flood::exact))
      << std::string(17, ' ') << (checked(kDuat, &Flood::screenShown) ? "last lines" : "not shown") << '\n';
}

}  // namespace bench
