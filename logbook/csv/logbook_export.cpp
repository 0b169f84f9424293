/*
 * Opens the logbook's files behind a row of refusals and turns the log's bytes into exported
 * flights. FlightStream takes the log in pieces of any size: read is called for each piece in
 * order, then end once, and problems is complete only after that. readLogbookExport joins the two
 * by passing the whole log as a single piece. The disk is only read from here.
 */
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

}  // namespace

// The state is kept by reference and must outlive the stream, because each record looks its
// aircraft up in it; log is the file's name for the problem texts.
FlightStream::FlightStream(const suite::SuiteState& state, std::string log, Take take)
    : state_(state),
      century_(CenturyWindow::around(state.suiteDate)),
      log_(std::move(log)),
      take_(std::move(take)) {}

void FlightStream::read(std::string_view piece) {
  pending_.append(piece);
  // The pending bytes begin at a record's start; a record ends at every
  // second comma (no code or remark holds one).
  std::size_t recordsEnd = 0;
  // Starting at scanned_ counts each comma once, which keeps oddComma_ right across pieces. After
  // "A,x" and then "y,B", the second piece completes "A,xy," and leaves "B" pending with scanned_
  // 1.
  for (std::size_t at = scanned_; at < pending_.size(); ++at) {
    if (pending_[at] != ',') continue;
    oddComma_ = !oddComma_;
    if (!oddComma_) recordsEnd = at + 1;
  }
  scanned_ = pending_.size();
  if (recordsEnd == 0) return;
  // The records are views into pending_, so they must be read before the erase.
  readRecords(std::string_view(pending_).substr(0, recordsEnd));
  pending_.erase(0, recordsEnd);
  scanned_ = pending_.size();
}

void FlightStream::end() {
  readRecords(pending_);
  // Bytes left after the last piece can be a record without its end. number_ counts the records
  // read so far, so the cut-off one is the next.
  if (logDamageOf(pending_).cutOffEnd) {
    problems_.push_back(log_ + ": the last record (record " + std::to_string(number_ + 1) +
                        ") is cut off; it was left out");
  }
  pending_.clear();
  scanned_ = 0;
}

void FlightStream::readRecords(std::string_view bytes) {
  FlightLogReader records(bytes);
  while (const std::optional<FlightRecord> record = records.next()) {
    // Damaged records count too, so the numbers in the problems are positions in the log.
    ++number_;
    // The length is checked before decodeReportFlight sees the code.
    if (record->flightCode.size() != kFlightCodeLength) {
      problems_.push_back(recordProblem(log_, number_,
                                        "is damaged (its flight code is " +
                                            std::to_string(record->flightCode.size()) +
                                            " characters, not 15)"));
      continue;
    }
    const ReportFlight flight = decodeReportFlight(*record);
    const std::optional<ExportedFlight> exported =
        exportedFlight(flight, aircraftNameOf(flight.aircraftNumber, state_.aircraftList), century_);
    if (!exported) {
      problems_.push_back(
          recordProblem(log_, number_, "is damaged (its date " + flight.date.text + " is no calendar date)"));
      continue;
    }
    take_(*exported);
  }
}

// The checks run from the storage option to the profile, and the first that fails decides the
// refusal. The file names are set before the later checks, whose texts use them.
OpenedLogbook openLogbookFiles(suite::Disk& disk, const suite::SuiteState& state) {
  OpenedLogbook opened;
  if (!keepsFiles(state)) {
    opened.refusal = "the storage option " + suite::optionText(state.storageOption()) +
                     " of the suite state keeps no logbook files";
    return opened;
  }
  opened.files = logbookFilesOf(state);
  // Only fileNotFound lets the opening go on; any other outcome, a read error included, is a
  // refusal.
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
  return opened;
}

std::string logUnreadable(const LogbookFiles& files, const std::string& reason) {
  return "the flight log " + files.flightLogFile + " cannot be read: " + reason;
}

OpenedLogbook openLogbook(suite::Disk& disk, const suite::SuiteState& state) {
  OpenedLogbook opened = openLogbookFiles(disk, state);
  if (opened.refusal) return opened;
  suite::FileBytes log = disk.readFile(opened.files.flightLogFile);
  // A missing log leaves opened.log empty and is no refusal; any other failed read is one.
  if (!log.ok() && log.status.error != suite::DiskError::fileNotFound) {
    opened.refusal = logUnreadable(opened.files, log.status.reason);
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
  // The test is on read because opened has been moved from by now.
  if (read.refusal) return read;
  FlightStream flights(state, read.files.flightLogFile,
                       [&read](const ExportedFlight& flight) { read.flights.push_back(flight); });
  flights.read(opened.log);
  flights.end();
  read.problems = flights.problems();
  return read;
}

}  // namespace logbook::csv
