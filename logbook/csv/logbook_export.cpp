#include "logbook/csv/logbook_export.h"

#include "logbook/model/flight_log.h"
#include "logbook/model/report_selection.h"
#include "logbook/model/storage_option.h"

namespace logbook::csv {
namespace {

constexpr std::size_t kFlightCodeLength = 15;

std::string recordProblem(const std::string& log, int number, const std::string& what) {
  return log + ": record " + std::to_string(number) + " " + what + "; it was left out";
}

// The flights of the log's bytes, and the records left out.
void readFlights(std::string_view bytes, const suite::SuiteState& state, LogbookExport& read) {
  const CenturyWindow century = CenturyWindow::around(state.suiteDate);
  const std::string& log = read.files.flightLogFile;
  FlightLogReader records(bytes);
  int number = 0;
  while (const std::optional<FlightRecord> record = records.next()) {
    ++number;
    if (record->flightCode.size() != kFlightCodeLength) {
      read.problems.push_back(recordProblem(log, number,
                                            "is damaged (its flight code is " +
                                                std::to_string(record->flightCode.size()) +
                                                " characters, not 15)"));
      continue;
    }
    const ReportFlight flight = decodeReportFlight(*record);
    const std::optional<ExportedFlight> exported =
        exportedFlight(flight, aircraftNameOf(flight.aircraftNumber, state.aircraftList), century);
    if (!exported) {
      read.problems.push_back(
          recordProblem(log, number, "is damaged (its date " + flight.date.text + " is no calendar date)"));
      continue;
    }
    read.flights.push_back(*exported);
  }
  if (logDamageOf(bytes).cutOffEnd) {
    read.problems.push_back(log + ": the last record (record " + std::to_string(number + 1) +
                            ") is cut off; it was left out");
  }
}

}  // namespace

OpenedLogbook openLogbook(suite::Disk& disk, const suite::SuiteState& state) {
  OpenedLogbook opened;
  if (!keepsFiles(state)) {
    opened.refusal = "the storage option " + suite::optionText(state.storageOption()) +
                     " of the suite state keeps no logbook files";
    return opened;
  }
  opened.files = logbookFilesOf(state);
  if (disk.readFile(opened.files.intentFile).status.error != suite::DiskError::fileNotFound) {
    opened.refusal = "a change of the logbook was cut off (" + opened.files.intentFile +
                     " is there); start the logbook once to finish it";
    return opened;
  }
  ProfileLoad load = loadProfile(disk, opened.files.profileFile);
  if (load.outcome == ProfileLoad::Outcome::firstStart) {
    opened.refusal = "there is no logbook file " + opened.files.profileFile;
    return opened;
  }
  if (load.outcome == ProfileLoad::Outcome::unusable) {
    opened.refusal = "the logbook file " + opened.files.profileFile + " cannot be used: " + load.problem;
    return opened;
  }
  opened.profile = std::move(load.profile);
  suite::FileBytes log = disk.readFile(opened.files.flightLogFile);
  if (!log.ok() && log.status.error != suite::DiskError::fileNotFound) {
    opened.refusal = "the flight log " + opened.files.flightLogFile + " cannot be read: " + log.status.reason;
    return opened;
  }
  if (log.ok()) opened.log = std::move(log.bytes);
  return opened;
}

LogbookExport readLogbookExport(suite::Disk& disk, const suite::SuiteState& state) {
  LogbookExport read;
  OpenedLogbook opened = openLogbook(disk, state);
  read.refusal = std::move(opened.refusal);
  read.files = std::move(opened.files);
  read.profile = std::move(opened.profile);
  if (!read.refusal) readFlights(opened.log, state, read);
  return read;
}

}  // namespace logbook::csv
