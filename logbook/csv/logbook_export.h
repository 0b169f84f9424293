#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/csv/exported_flight.h"
#include "logbook/model/logbook_commit.h"
#include "logbook/model/profile.h"
#include "suite/files/disk.h"
#include "suite/program/suite_state.h"

namespace logbook::csv {

// The logbook as the CSV export reads it: the profile with its totals and
// every whole flight of the log, in the log's order. Nothing is written.
struct LogbookExport {
  std::optional<std::string> refusal;  // why the logbook cannot be exported at all
  LogbookFiles files;
  LogbookProfile profile;
  std::vector<ExportedFlight> flights;
  std::vector<std::string> problems;  // records left out, each by its position
};

// The logbook's files as the export and the import find them: the profile
// and the log's bytes, or why they cannot be used.
struct OpenedLogbook {
  std::optional<std::string> refusal;
  LogbookFiles files;
  LogbookProfile profile;
  std::string log;
};
// Finds "pl.dat" and "pllog.dat" as the logbook does (storage option, drive
// letters, DOS names) and reads them. A missing "pl.dat", one that cannot be
// used, a log that cannot be read or a change the logbook has not finished
// is a refusal; a missing log holds no flights.
OpenedLogbook openLogbook(suite::Disk& disk, const suite::SuiteState& state);
// The same without reading the log, for a reader that takes it in pieces.
OpenedLogbook openLogbookFiles(suite::Disk& disk, const suite::SuiteState& state);
// The refusal of a log that cannot be read, for the system's reason.
std::string logUnreadable(const LogbookFiles& files, const std::string& reason);

// The flights of a log read piece by piece, in its order: each whole flight
// goes to take as soon as its record is read, so a log of any length costs a
// piece and a record. A record whose flight code is not 15 characters or
// gives no calendar date, and a cut-off last record, are left out and named
// among the problems.
class FlightStream {
 public:
  using Take = std::function<void(const ExportedFlight&)>;
  FlightStream(const suite::SuiteState& state, std::string log, Take take);
  void read(std::string_view piece);
  // After the last piece.
  void end();
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void readRecords(std::string_view bytes);

  const suite::SuiteState& state_;
  CenturyWindow century_;
  std::string log_;
  Take take_;
  std::string pending_;  // the bytes of records not yet ended
  std::size_t scanned_ = 0;
  bool oddComma_ = false;
  int number_ = 0;
  std::vector<std::string> problems_;
};

// The logbook opened as openLogbook does, and its flights. A record whose
// flight code is not 15 characters or gives no calendar date, and a cut-off
// last record, are left out and named among the problems.
LogbookExport readLogbookExport(suite::Disk& disk, const suite::SuiteState& state);

}  // namespace logbook::csv
