/*
 * Works out an import completely before anything is written. planImport reads the logbook, maps
 * and checks the source rows, gives aircraft their slots and computes the records and totals to
 * store. commitImport and addAircraft then apply that plan, to the disk and to the suite state in
 * memory, and importSummary words it. The plan rests on the log, totals and aircraft list as they
 * were read, so these must not change before it is applied.
 */
#include "logbook/csv/logbook_import.h"

#include <algorithm>
#include <unordered_map>

#include "logbook/csv/export_summary.h"
#include "logbook/csv/exported_flight.h"
#include "logbook/csv/format_names.h"
#include "logbook/model/flight_code.h"
#include "logbook/model/report_selection.h"
#include "suite/text/ascii.h"
#include "suite/text/cp437.h"

namespace logbook::csv {
namespace {

constexpr int kSlots = 30;
constexpr std::size_t kShortestName = 2;  // a shorter text marks a slot with no aircraft

using Sums = std::array<long long, kHourColumns>;

// The tail number of an aircraft's name (its first word), as the slots are matched.
std::string tailOf(std::string_view name) {
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  name.remove_prefix(start);
  return suite::upperAscii(std::string(name.substr(0, name.find(' '))));
}

bool holdsAircraft(const std::string& name) { return name.size() >= kShortestName; }

// A name for the state file: no control character, no blanks around it.
std::string aircraftName(const std::string& tail, const std::string& model) {
  std::string name = model.empty() ? tail : tail + " " + model;
  for (char& c : name) {
    // Without the cast, CP437 letters above 0x7F would be negative where char is signed, and would
    // be blanked as well.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// Both the old log and the new records are summed through the same decoding, in whole tenths, so
// their difference is exact.
void addSums(Sums& sums, const FlightRecord& record) {
  const ReportFlight flight = decodeReportFlight(record);
  for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += flight.tenths[k];
}

FlightRecord recordOf(const ImportedFlight& flight, int slot) {
  FlightHours hours;
  // The columns stand in the order of StoredFigure; a change to one needs the same change to the
  // other. A stored 15 becomes 1.5 hours.
  const int columns[] = {kSel, kMel, kOther, kDay, kVfr, kPic};
  for (std::size_t k = 0; k < flight.stored.size(); ++k) {
    hours.figures[static_cast<std::size_t>(columns[k])] = static_cast<float>(flight.stored[k]) / 10.0F;
  }
  return {flightCode(flight.date, slot, hours), flight.remarks};
}

// The suite's aircraft list as the import fills it: the slots by tail
// number, the names the import writes, the free slots left.
class AircraftSlots {
 public:
  AircraftSlots(const suite::SuiteState& state, const std::map<std::string, int>& chosen)
      : list_(state.aircraftList), chosen_(chosen) {
    // Going down from 30 lets the lowest slot win when two slots hold the same tail number.
    for (int slot = kSlots; slot >= 1; --slot) {
      const std::string& name = list_[static_cast<std::size_t>(slot)];
      if (holdsAircraft(name)) bySlotTail_[tailOf(name)] = slot;
    }
  }

  // The slot of a service's flight; nothing for a tail number that needs a free slot.
  std::optional<int> slotOf(const ImportedFlight& flight) {
    const std::string tail = suite::upperAscii(flight.tailNumber);
    // A slot chosen on the command line goes before the list's own match. The lookup uses the
    // upper-case tail number, so the keys of the map must be in upper case.
    if (const auto found = chosen_.find(tail); found != chosen_.end()) {
      name(found->second, aircraftName(flight.tailNumber, flight.model));
      return found->second;
    }
    if (const auto found = bySlotTail_.find(tail); found != bySlotTail_.end()) return found->second;
    // Each new tail number is noted once, in order of appearance; newTails_ and newNames_ share
    // their positions, and the first flight's model gives the name.
    if (std::find(newTails_.begin(), newTails_.end(), tail) == newTails_.end()) {
      newTails_.push_back(tail);
      newNames_.push_back(aircraftName(flight.tailNumber, flight.model));
    }
    // The slot is left open until the whole file is read, since a later row may still fill an
    // empty slot that it names or was assigned.
    return std::nullopt;
  }

  // The problem with a suite-layout row's slot and name, or "".
  std::string checkSuiteSlot(const ImportedFlight& flight) {
    if (flight.tailNumber.empty()) return "";
    const std::string& held = list_[static_cast<std::size_t>(flight.slot)];
    if (!holdsAircraft(held)) {
      // Later rows for this slot are then compared with the name written here.
      name(flight.slot, aircraftName(flight.tailNumber, ""));
      return "";
    }
    // Only the first words are compared, so a different model after the tail number is no
    // conflict.
    if (tailOf(held) == tailOf(flight.tailNumber)) return "";
    return "slot " + std::to_string(flight.slot) + " holds " + tailOf(held) + ", the row names " +
           tailOf(flight.tailNumber);
  }

  // Gives the new tail numbers free slots in the order they came; the
  // refusal when there are not enough.
  std::optional<std::string> placeNewTails() {
    // The free slots are counted from list_ as the rows have left it, so a slot filled on the way
    // is not given out twice.
    std::vector<int> free;
    for (int slot = 1; slot <= kSlots; ++slot) {
      if (!holdsAircraft(list_[static_cast<std::size_t>(slot)])) free.push_back(slot);
    }
    // The count is checked before any slot is given, so a refusal places none of the new aircraft.
    if (newTails_.size() > free.size()) {
      std::string tails;
      for (const std::string& tail : newTails_) tails += (tails.empty() ? "" : ", ") + tail;
      return std::to_string(newTails_.size()) + " aircraft are not in the suite's list and " +
             std::to_string(free.size()) + " of its 30 slots are free: " + tails +
             "; log some of them in an aircraft of the list with --aircraft TAIL=SLOT";
    }
    for (std::size_t k = 0; k < newTails_.size(); ++k) {
      // With slots 3 and 7 free, the first new tail number gets 3 and the second 7. The entry is
      // what slotOfNewTail finds later.
      bySlotTail_[newTails_[k]] = free[k];
      name(free[k], newNames_[k]);
    }
    return std::nullopt;
  }
  // Call this only after placeNewTails has succeeded; at() throws for a tail number without a
  // slot.
  int slotOfNewTail(const std::string& tail) const { return bySlotTail_.at(suite::upperAscii(tail)); }
  const std::vector<AddedAircraft>& added() const { return added_; }

 private:
  // Writes name into an empty slot (the first name given for it counts).
  void name(int slot, const std::string& aircraft) {
    std::string& held = list_[static_cast<std::size_t>(slot)];
    // A held slot keeps its name, so added_ lists just the slots that were really filled.
    if (holdsAircraft(held) || aircraft.size() < kShortestName) return;
    held = aircraft;
    added_.push_back({slot, aircraft});
  }

  std::array<std::string, 31> list_;
  const std::map<std::string, int>& chosen_;
  std::map<std::string, int> bySlotTail_;
  std::vector<std::string> newTails_;
  std::vector<std::string> newNames_;
  std::vector<AddedAircraft> added_;
};

std::array<float, kHourColumns> totalsWith(const std::array<float, kHourColumns>& totals,
                                           const Sums& change) {
  std::array<float, kHourColumns> result = totals;
  for (std::size_t k = 0; k < result.size(); ++k) {
    // The flights are summed in whole tenths and added to the float total once, which rounds once
    // per column and not once per flight.
    if (change[k] != 0) result[k] += static_cast<float>(change[k]) / 10.0F;
  }
  return result;
}

std::string logDamage(const std::string& log, const LogDamage& damage) {
  if (damage.damagedRecords > 0) {
    return "the flight log " + log + " has damaged records (the first is record " +
           std::to_string(damage.firstDamaged) + "); the import adds no flights to it";
  }
  return "the flight log " + log + " ends in a cut-off record; the import adds no flights to it";
}

}  // namespace

ImportPlan planImport(suite::Disk& disk, const suite::SuiteState& state, std::string_view fileName,
                      std::string_view bytes, const ImportChoices& choices) {
  ImportPlan plan;
  plan.replace = choices.replace;
  OpenedLogbook logbook = openLogbook(disk, state);
  if (logbook.refusal) {
    plan.refusal = logbook.refusal;
    return plan;
  }
  plan.files = logbook.files;
  plan.before = logbook.profile;
  // Unlike the export, which leaves damaged records out, the import refuses the whole log.
  if (const LogDamage damage = logDamageOf(logbook.log); damage.any()) {
    plan.refusal = logDamage(plan.files.flightLogFile, damage);
    return plan;
  }
  std::unordered_map<std::string, int> logged;
  Sums oldSums{};
  FlightLogReader reader(logbook.log);
  while (const std::optional<FlightRecord> record = reader.next()) {
    ++plan.oldFlights;
    addSums(oldSums, *record);
    // The key is the record's full bytes, so flights that differ only in their remarks are
    // different. The count matters: with two equal records in the log and three in the file, two
    // are skipped and one is added.
    ++logged[flightRecordBytes(*record)];
  }

  const CenturyWindow century = CenturyWindow::around(state.suiteDate);
  const std::string where = std::string(fileName) + ":";
  AircraftSlots slots(state, choices.aircraftSlots);
  std::vector<std::pair<ImportedFlight, std::optional<int>>> flights;
  const SourceRead read = readSourceFlights(bytes, choices.format, [&](SourceFlight&& source) {
    ++plan.flightsRead;
    FlightMapping mapped = importedFlight(source, century, choices.instrument);
    if (!mapped.flight) {
      // A row that cannot be held is noted with its line and the reading goes on, so one run names
      // all such rows.
      plan.refusals.push_back(where + std::to_string(source.line) + ": " + mapped.refusal);
      return;
    }
    ImportedFlight& flight = *mapped.flight;
    std::optional<int> slot = flight.slot;
    if (source.figures) {
      if (std::string problem = slots.checkSuiteSlot(flight); !problem.empty()) {
        plan.refusals.push_back(where + std::to_string(source.line) + ": " + problem);
        return;
      }
    } else {
      // An empty slot from here marks a new tail number that is resolved after placeNewTails.
      slot = slots.slotOf(flight);
    }
    // This must come before the move below, which empties flight.
    plan.remarksCut += flight.remarksCut ? 1 : 0;
    flights.emplace_back(std::move(flight), slot);
  });
  plan.format = read.format;
  if (read.problem) {
    plan.refusal = where + std::to_string(read.problemLine) + ": " + *read.problem;
    return plan;
  }
  // The new aircraft can be placed only now that all rows are known, and before any record is
  // built, because the flight code contains the slot.
  if (const std::optional<std::string> full = slots.placeNewTails()) {
    plan.refusal = where + " " + *full;
    return plan;
  }
  plan.aircraft = slots.added();

  Sums newSums{};
  for (const auto& [flight, slot] : flights) {
    const FlightRecord record = recordOf(flight, slot ? *slot : slots.slotOfNewTail(flight.tailNumber));
    if (!plan.replace) {
      if (const auto found = logged.find(flightRecordBytes(record));
          found != logged.end() && found->second > 0) {
        // Each logged record excuses one row of the file, so a further equal row is added.
        --found->second;
        ++plan.skipped;
        continue;
      }
    }
    addSums(newSums, record);
    plan.records.push_back(record);
  }
  plan.added = static_cast<int>(plan.records.size());
  plan.after = plan.before;
  if (plan.replace) {
    Sums change{};
    // Only the difference between the logs is applied, so hours in the totals that no flight of
    // the log accounts for are kept. Totals of 100.0 with an old log of 40.0 and a new one of 45.0
    // become 105.0.
    for (std::size_t k = 0; k < change.size(); ++k) change[k] = newSums[k] - oldSums[k];
    plan.after.hourTotals = totalsWith(plan.before.hourTotals, change);
    std::string newLog;
    for (const FlightRecord& record : plan.records) newLog += flightRecordBytes(record);
    // The logs are compared as bytes, so the same flights in another order are a change.
    plan.changesLogbook = newLog != logbook.log || plan.after.hourTotals != plan.before.hourTotals;
  } else {
    plan.after.hourTotals = totalsWith(plan.before.hourTotals, newSums);
    plan.changesLogbook = !plan.records.empty();
  }
  return plan;
}

CommitResult commitImport(suite::Disk& disk, const ImportPlan& plan) {
  // A plan without changes leaves the disk untouched and returns a default result.
  if (!plan.changesLogbook) return {};
  // For a replacement plan.records is the whole new log, otherwise just the flights to add.
  return plan.replace ? commitLog(disk, plan.files, plan.after, plan.records)
                      : commitFlights(disk, plan.files, plan.after, plan.records);
}

// Only the state in memory changes here; saving it is up to the caller.
void addAircraft(const ImportPlan& plan, suite::SuiteState& state) {
  for (const AddedAircraft& aircraft : plan.aircraft)
    state.aircraftList[static_cast<std::size_t>(aircraft.slot)] = aircraft.name;
}

std::string importSummary(const ImportPlan& plan, bool dryRun) {
  const std::string would = dryRun ? "would be " : "";
  std::string text = std::to_string(plan.flightsRead) + " flight(s) read (" +
                     std::string(sourceFormatName(plan.format)) + " layout), ";
  if (plan.replace) {
    text += std::to_string(plan.added) + " " + (dryRun ? "would make" : "make") + " the log (it held " +
            std::to_string(plan.oldFlights) + "), ";
  } else {
    text += std::to_string(plan.added) + " " + would + "added, " + std::to_string(plan.skipped) +
            " skipped as already in the log, ";
  }
  text += std::to_string(plan.refusals.size()) + " refused.\n";
  if (plan.remarksCut > 0) text += std::to_string(plan.remarksCut) + " remark(s) cut to 40 characters.\n";
  for (const AddedAircraft& aircraft : plan.aircraft) {
    text += "Aircraft " + suite::utf8FromCp437(aircraft.name) + " " + would + "added in slot " +
            std::to_string(aircraft.slot) + ".\n";
  }
  // A plan that is not accepted ends without the totals, since they would show an import that does
  // not happen.
  if (!plan.accepted()) {
    text += "Nothing was written.\n";
    return text;
  }
  text += hourHeadingsLine() + hourFiguresLine("Totals before", plan.before.hourTotals) +
          hourFiguresLine(dryRun ? "Totals after the import" : "Totals after", plan.after.hourTotals);
  if (dryRun) text += "Dry run: nothing was written.\n";
  return text;
}

}  // namespace logbook::csv
