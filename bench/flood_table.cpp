/*
 * Gathers the figures of the flood and key benchmarks as Google Benchmark reports them and prints
 * them as tables against the goals. ReportRuns hands each batch to the console report first, then
 * sorts the runs by their counters into one record per benchmark family, in floods_ or keys_.
 * Finalize prints from these records, since a ratio needs both of its families to have been
 * reported. A family that failed once stays failed, whatever its other runs gave. The tables also
 * pass their verdicts on as summary rows.
 */
#include "bench/flood_table.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "bench/ratio_table.h"
#include "bench/summary_rows.h"

namespace bench {
namespace {

// The names under which runs arrive in run_name.function_name, and so the keys of floods_ and
// keys_.
constexpr const char* kDuat = "flood/avduat";
constexpr const char* kPicocom = "flood/picocom";
constexpr const char* kRawPair = "flood/raw_pair";
constexpr const char* kModem = "flood/avduat_modem";
constexpr const char* kModemKeys = "keys/avduat_modem";
constexpr const char* kDuatKeys = "keys/avduat";
constexpr const char* kPicocomKeys = "keys/picocom";
// Online with nothing coming, the program takes no CPU: under this a second.
constexpr double kIdleCpuGoal = 0.005;

double counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto found = run.counters.find(name);
  return found == run.counters.end() ? 0 : found->second.value;
}

// A missing counter reads as not set, so a run that does not report a check cannot pass it.
bool counterSet(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto counter = run.counters.find(name);
  return counter != run.counters.end() && counter->second.value > 0;
}

}  // namespace

void FloodTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Runs are told apart by the counters they carry, not by name; one with neither keys nor
    // flood_bytes goes to the console report only.
    if (run.counters.count("keys") != 0) takeKeysRun(run);
    if (run.counters.count("flood_bytes") == 0) continue;
    // operator[] makes the entry if there is none, so a receiver whose first run failed still
    // counts as having run.
    if (run.error_occurred) floods_[run.run_name.function_name].failed = true;
    // With repetitions the median stands for them; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Lets through single runs and the median; the mean, the deviation and other aggregates would
    // overwrite the rate.
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
    takeFloodRun(run, median);
  }
}

// The rate from a single run or the median; the checks must hold in every run.
void FloodTable::takeFloodRun(const Run& run, bool median) {
  Flood& flood = floods_[run.run_name.function_name];
  const double seconds = runMilliseconds(run) / 1000;
  // 32,000,000 bytes in 400 ms are 0.4 s and so 80 MB/s. Each single run overwrites the rate, and
  // the median, coming last, stays; a time of 0 leaves the rate as it was.
  if (seconds > 0) flood.megabytesPerSecond = run.counters.at("flood_bytes").value / seconds / 1e6;
  // The checks are not taken from the median: of 1, 1 and 0 it is 1, which would hide the run that
  // did not pass.
  if (median) return;
  flood.idleCpuSeconds = std::max(flood.idleCpuSeconds, counter(run, "idle_cpu"));
  flood.floodCpuSeconds = counter(run, "flood_cpu");
  flood.exact = flood.exact && counterSet(run, "exact");
  flood.screenShown = flood.screenShown && counterSet(run, "screen");
}

// The keys of one run; with repetitions the last run's figures stand.
void FloodTable::takeKeysRun(const Run& run) {
  Keys& keys = keys_[run.run_name.function_name];
  // Not reset by later runs, so one failed repetition takes this receiver's figures out of the
  // table.
  if (run.error_occurred) keys.failed = true;
  if (run.error_occurred || run.run_type != Run::RT_Iteration) return;
  keys.medianMs = counter(run, "key_median_ms");
  keys.p90Ms = counter(run, "key_p90_ms");
  keys.slowestMs = counter(run, "key_max_ms");
  keys.floodMegabytesPerSecond = counter(run, "flood_rate");
}

void FloodTable::Finalize() {
  if (!floods_.empty()) printFloodTable(GetOutputStream());
  // printModemTable and printProgramTable look their own family up with at(), which throws when it
  // is missing, hence the checks on the names here.
  if (floods_.count(kModem) != 0) printModemTable(GetOutputStream());
  if (!keys_.empty()) printKeysTable(GetOutputStream());
  if (floods_.count("flood/avduat_program") != 0) printProgramTable(GetOutputStream());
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
  // Stays 0 unless both receivers gave a rate, and then prints as a dash instead of a missed goal.
  // 120 MB/s over 50 gives 2.40, a yes.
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
  // The holds column above judges the rate alone; the summary row also wants avduat's capture
  // exact and its last lines shown.
  const bool checks = duatRun != floods_.end() && !duatRun->second.failed && duatRun->second.exact &&
                      duatRun->second.screenShown;
  addSummaryRows(
      {{"DUAT receive rate, capture byte-exact, last lines shown", formatted("%.1f MB/s", duat),
        formatted("picocom %.1f MB/s", picocom) + formatted(" (raw pair %.1f MB/s)", rate(kRawPair)), ratio,
        formatted(">= %.1f x picocom", kFloodGoal), checks && ratio >= kFloodGoal}});
}

void FloodTable::printModemTable(std::ostream& out) const {
  const Flood& modem = floods_.at(kModem);
  const auto pty = floods_.find(kDuat);
  // The end() test has to come before pty is read, and every later use of pty->second is guarded
  // by both.
  const bool both = !modem.failed && pty != floods_.end() && !pty->second.failed;
  const double ratio = both && pty->second.megabytesPerSecond > 0
                           ? modem.megabytesPerSecond / pty->second.megabytesPerSecond
                           : 0;
  // idleCpuSeconds is the highest of the single runs, so one busy run is enough to miss the goal.
  const bool quiet = both && modem.idleCpuSeconds < kIdleCpuGoal;
  const bool holds = ratio >= kModemGoal && quiet && modem.exact && modem.screenShown;
  // Takes known instead of testing for a figure above 0, because an idle CPU of 0.000 s is a real
  // result here. The arguments are worked out before the call, so those that read pty need their
  // own check of both.
  const auto value = [](bool known, double figure, const char* format) {
    return known ? formatted(format, figure) : std::string(13, ' ') + "-";
  };
  out << "\n modem:tcp MB/s      pty MB/s     modem/pty    goal  holds  byte-exact  screen"
         "      idle CPU s (modem, pty)   flood CPU s (modem, pty)\n"
      << value(!modem.failed, modem.megabytesPerSecond, "%14.1f")
      << value(both, both ? pty->second.megabytesPerSecond : 0, "%14.1f") << value(both, ratio, "%14.2f")
      << formatted("  >= %.1f", kModemGoal) << "  " << (holds ? "yes  " : "no   ")
      << (modem.exact && !modem.failed ? "  yes       " : "  no        ")
      << (modem.screenShown && !modem.failed ? "last lines" : "not shown ")
      << value(both, modem.idleCpuSeconds, "%14.3f")
      << value(both, both ? pty->second.idleCpuSeconds : 0, "%8.3f")
      << value(both, modem.floodCpuSeconds, "%20.2f")
      << value(both, both ? pty->second.floodCpuSeconds : 0, "%8.2f") << '\n';
  addSummaryRows(
      {{"DUAT receive rate through modem:tcp, byte-exact, idle CPU",
        formatted("%.1f MB/s", modem.megabytesPerSecond) + formatted(", idle %.3f s", modem.idleCpuSeconds),
        formatted("pseudo-terminal %.1f MB/s", both ? pty->second.megabytesPerSecond : 0), ratio,
        formatted(">= %.1f x the pseudo-terminal, idle CPU 0.00 s", kModemGoal), holds}});
}

void FloodTable::printKeysTable(std::ostream& out) const {
  // nullptr covers a receiver that did not run as well as one that failed; the table shows a dash
  // for either.
  const auto found = [this](const char* family) -> const Keys* {
    const auto keys = keys_.find(family);
    return keys == keys_.end() || keys->second.failed ? nullptr : &keys->second;
  };
  out << "\nA key typed under the unpaced flood, until it is on the line (ms)\n"
         "receiver            median       p90   slowest   flood MB/s\n";
  for (const char* family : {kModemKeys, kDuatKeys, kPicocomKeys}) {
    const Keys* keys = found(family);
    // Cuts the five characters of "keys/" and pads to 18: avduat_modem has 12 and gets 6 spaces. A
    // name longer than 18 would make the unsigned count wrap round, so the column has to be
    // widened for one.
    out << std::string(family).substr(5) << std::string(18 - std::string(family).substr(5).size(), ' ');
    if (keys == nullptr) {
      out << "         -\n";
      continue;
    }
    out << formatted("%8.2f", keys->medianMs) << formatted("%10.2f", keys->p90Ms)
        << formatted("%10.2f", keys->slowestMs) << formatted("%13.1f", keys->floodMegabytesPerSecond) << '\n';
  }
  const Keys* modem = found(kModemKeys);
  const Keys* picocom = found(kPicocomKeys);
  const double ratio = modem != nullptr && picocom != nullptr && picocom->medianMs > 0
                           ? modem->medianMs / picocom->medianMs
                           : 0;
  // Lower is better here, so 0, which stands for a missing figure, has to be ruled out or it would
  // meet the goal. 3 ms over picocom's 2 ms gives 1.50 and holds.
  const bool holds = ratio > 0 && ratio <= kKeyGoal;
  out << "modem:tcp over picocom (median)" << formatted(" %.2f", ratio)
      << formatted(", goal <= %.1f: ", kKeyGoal) << (holds ? "holds" : "FAILS") << '\n';
  addSummaryRows({{"DUAT key to the line under the unpaced flood through modem:tcp (median)",
                   formatted("%.2f ms", modem != nullptr ? modem->medianMs : 0),
                   formatted("picocom %.2f ms", picocom != nullptr ? picocom->medianMs : 0), ratio,
                   formatted("<= %.1f x picocom", kKeyGoal), holds}});
}

}  // namespace bench
