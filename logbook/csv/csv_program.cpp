/*
 * Carries out one run of the avplcsv command, either an import into the logbook or an export of
 * its flights as CSV. The command line is read into a CsvCommand, the state file is loaded, and
 * control passes to runImport or to exportLog. An export reads the log in pieces through a
 * FlightStream, which hands each flight to the layout, and the resulting text is buffered in
 * CsvOutput until finish() completes it. Messages and the summary go to the error stream, so
 * standard output carries nothing but the CSV.
 */
#include "logbook/csv/csv_program.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/csv/csv_layouts.h"
#include "logbook/csv/export_summary.h"
#include "logbook/csv/format_names.h"
#include "logbook/csv/import_program.h"
#include "logbook/csv/logbook_export.h"
#include "logbook/csv/source_flights.h"
#include "logbook/csv/usage.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/state_file_load.h"
#include "suite/text/ascii.h"

namespace logbook::csv {
namespace {

namespace fs = std::filesystem;

// The exit status when a run fails after its command line was accepted. Refused command lines
// return the status of refuseCommandLine instead.
constexpr int kFailed = 1;

// When import is set the run is an import, and format, ifr and outputPath keep their defaults;
// they serve the export only.
struct CsvCommand {
  std::string statePath;
  ExportFormat format = ExportFormat::myFlightbook;
  IfrColumn ifr = IfrColumn::actual;
  std::optional<std::string> outputPath;
  std::optional<ImportCommand> import;
};

int refuseValue(std::string_view value, std::string_view option, std::ostream& err) {
  return suite::refuseCommandLine(kCsvUsage,
                                  "unknown value " + std::string(value) + " of " + std::string(option), err);
}

// TAIL=SLOT into the import's choices; false when it is not one.
bool readAircraftSlot(const std::string& value, ImportChoices& choices) {
  const std::size_t equals = value.find('=');
  // An empty tail and a missing equals sign are both refused here.
  if (equals == 0 || equals == std::string::npos) return false;
  const std::string slot = value.substr(equals + 1);
  // At most two digits get through, so stoi can neither throw nor overflow. "07" is accepted as 7,
  // while "0" and "31" fail the range check below.
  if (slot.empty() || slot.size() > 2 || slot.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int number = std::stoi(slot);
  if (number < 1 || number > 30) return false;
  // The tail is stored in upper case, so n1=4 followed by N1=5 names one aircraft, and the later
  // slot replaces the earlier.
  choices.aircraftSlots[suite::upperAscii(value.substr(0, equals))] = number;
  return true;
}

std::optional<int> readImport(const suite::CommandLine& line, CsvCommand& command, std::ostream& err) {
  // Filled as a local and moved into command at the very end, so a refused option leaves
  // command.import unset.
  ImportCommand import;
  import.file = std::string(*line.value("--import"));
  import.statePath = command.statePath;
  import.choices.replace = line.given("--replace");
  import.dryRun = line.given("--dry-run");
  if (line.given("-o")) return suite::refuseCommandLine(kCsvUsage, "-o is not an option of --import", err);
  // "auto" has the same effect as leaving the option out: no format is set in the choices.
  if (const auto format = line.value("--format"); format && *format != "auto") {
    const FormatName* named = formatNamed(*format);
    // A format that is known but can only be exported is refused just like an unknown name.
    // readCommand makes the opposite check.
    if (named == nullptr || !named->imported) return refuseValue(*format, "--format", err);
    import.choices.format = named->imported;
  }
  if (const auto ifr = line.value("--ifr")) {
    if (*ifr != "actual" && *ifr != "simulated") return refuseValue(*ifr, "--ifr", err);
    import.choices.instrument = *ifr == "actual" ? InstrumentTime::actual : InstrumentTime::simulated;
  }
  // The option may be repeated, one aircraft each time, and the first bad value ends the reading.
  for (const std::string_view aircraft : line.values("--aircraft")) {
    if (!readAircraftSlot(std::string(aircraft), import.choices)) {
      return suite::refuseCommandLine(
          kCsvUsage, "--aircraft takes TAIL=SLOT, a slot 1 to 30, not " + std::string(aircraft), err);
    }
  }
  command.import = std::move(import);
  return std::nullopt;
}

// The command line once the check has passed it; a status when an option's
// value is not one the program knows or belongs to the other task.
std::optional<int> readCommand(const suite::CommandLine& line, CsvCommand& command, std::ostream& err) {
  // Needs at least one argument, since back() is undefined on an empty list; the check of the
  // command line has to come first.
  command.statePath = std::string(line.arguments.back());
  // The import's options are read apart, so the test below can refuse them for an export.
  if (line.given("--import")) return readImport(line, command, err);
  if (line.given("--replace") || line.given("--dry-run") || line.given("--aircraft")) {
    return suite::refuseCommandLine(kCsvUsage, "--replace, --dry-run and --aircraft are options of --import",
                                    err);
  }
  if (const auto output = line.value("-o")) command.outputPath = std::string(*output);
  if (const auto format = line.value("--format")) {
    const FormatName* named = formatNamed(*format);
    if (named == nullptr || !named->exported) return refuseValue(*format, "--format", err);
    command.format = *named->exported;
  }
  if (const auto ifr = line.value("--ifr")) {
    if (*ifr != "actual" && *ifr != "simulated") return refuseValue(*ifr, "--ifr", err);
    command.ifr = *ifr == "simulated" ? IfrColumn::simulated : IfrColumn::actual;
  }
  return std::nullopt;
}

// Whether the output file is one of the logbook's own, which the export never
// overwrites: the same file, or the same name in any case in its directory
// (the logbook looks its files up without regard to case).
bool isLogbookFile(suite::host::PosixDisk& disk, const LogbookFiles& files, const fs::path& output) {
  std::error_code error;
  // Made absolute first, because a bare name such as out.csv has an empty parent path that could
  // not be compared with a directory.
  const fs::path outputDirectory = fs::absolute(output, error).parent_path();
  for (const std::string& name : {files.profileFile, files.flightLogFile}) {
    const suite::host::PosixDisk::Resolved resolved = disk.resolve(name);
    if (!resolved.status.ok()) continue;
    // Catches the same file reached by another path or through a link. It cannot match an output
    // that does not exist yet, which is what the comparison of names below is for: LOG.DAT beside
    // an existing log.dat is refused as well.
    if (fs::equivalent(resolved.path, output, error)) return true;
    if (fs::equivalent(resolved.path.parent_path(), outputDirectory, error) &&
        suite::lowerAscii(resolved.path.filename().string()) ==
            suite::lowerAscii(output.filename().string())) {
      return true;
    }
  }
  return false;
}

// Where the CSV goes, a piece at a time: standard output, or the file -o
// names, replaced whole once every row is written (never a part of it).
class CsvOutput {
 public:
  // From here on an empty file_ means standard output, and the other methods choose their target
  // by it.
  CsvOutput(const std::optional<std::string>& path, std::ostream& out) : out_(out) {
    if (path) file_ = std::make_unique<suite::host::HostFileReplacement>(*path);
  }
  // Reports nothing itself. A failed write shows up later, in what problem() or finish() returns.
  void write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) flush();
  }
  // The first failure so far, in words; nothing while all is well.
  std::optional<std::string> problem() const {
    if (file_ && !file_->status().ok()) return file_->status().reason;
    if (!file_ && !out_) return std::string("standard output");
    return std::nullopt;
  }
  // Has to be called once after the last write. It sends what is still in the buffer, and for a
  // file it makes the commit without which the old file is not replaced.
  std::optional<std::string> finish() {
    flush();
    if (!file_) {
      out_.flush();
      return problem();
    }
    const suite::DiskStatus committed = file_->commit();
    if (!committed.ok()) return committed.reason;
    return std::nullopt;
  }

 private:
  // 65536 bytes, so many short rows go out in one write.
  static constexpr std::size_t kBufferSize = 1 << 16;
  void flush() {
    if (file_) {
      file_->write(buffer_);
    } else {
      out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    }
    buffer_.clear();
  }

  std::ostream& out_;
  std::unique_ptr<suite::host::HostFileReplacement> file_;
  std::string buffer_;
};

// Reads the log a piece at a time into flights; the refusal when it cannot be read.
std::optional<std::string> readLog(suite::host::PosixDisk& disk, const LogbookFiles& files,
                                   FlightStream& flights) {
  const suite::host::PosixDisk::Resolved log = disk.resolve(files.flightLogFile);
  // Starts as the result of looking the name up, so a log that cannot be resolved and one that
  // cannot be read meet in the same check below.
  suite::DiskStatus read = log.status;
  if (read.ok()) {
    read = suite::host::readHostFilePieces(log.path,
                                           [&flights](std::string_view piece) { flights.read(piece); });
  }
  if (!read.ok() && read.error != suite::DiskError::fileNotFound) return logUnreadable(files, read.reason);
  // A log that does not exist gets here too and counts as one without flights, so the export then
  // consists of the head alone. end() comes after the last piece and is not called when the
  // reading failed.
  flights.end();
  return std::nullopt;
}

// The export of the log a flight at a time: memory stays the same whatever
// the log's length. ForeFlight's layout reads the log twice, for the
// aircraft its head names.
int exportLog(const CsvCommand& command, const suite::SuiteState& state, suite::host::PosixDisk& disk,
              const OpenedLogbook& logbook, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<CsvLayout> layout = csvLayout(command.format, command.ifr);
  if (layout->needsFirstPass()) {
    // The problems this stream finds are not printed. The second reading goes over the same log
    // and reports its own, so each message appears once.
    FlightStream first(state, logbook.files.flightLogFile,
                       [&layout](const ExportedFlight& flight) { layout->firstPass(flight); });
    if (const std::optional<std::string> refusal = readLog(disk, logbook.files, first)) {
      err << "avplcsv: " << *refusal << "\n";
      return kFailed;
    }
  }
  CsvOutput output(command.outputPath, out);
  output.write(layout->head());
  // The sums are taken in the same pass that writes the rows, so the summary covers exactly the
  // flights written.
  FlightSums sums;
  FlightStream flights(state, logbook.files.flightLogFile, [&](const ExportedFlight& flight) {
    sums.add(flight);
    output.write(layout->row(flight));
  });
  // Returning here skips finish(), so a file named by -o is not replaced by half an export.
  // Standard output may already have received full buffers.
  if (const std::optional<std::string> refusal = readLog(disk, logbook.files, flights)) {
    err << "avplcsv: " << *refusal << "\n";
    return kFailed;
  }
  if (const std::optional<std::string> problem = output.finish()) {
    if (command.outputPath) {
      err << "avplcsv: cannot write " << *command.outputPath << ": " << *problem << "\n";
    } else {
      err << "avplcsv: the CSV cannot be written to standard output\n";
    }
    return kFailed;
  }
  // Problems in the log do not hold back the CSV: by now it is complete and in place, and the run
  // still ends with status 1 to draw attention to them.
  for (const std::string& problem : flights.problems()) err << "avplcsv: " << problem << "\n";
  err << "avplcsv: " << exportSummary(sums, logbook.files, logbook.profile);
  return flights.problems().empty() ? 0 : kFailed;
}

}  // namespace

int runCsvExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const suite::CheckedCommandLine checked = suite::walkCommandLine(kCsvUsage, argc, argv, out, err);
  // A status here means the walk has already settled the run, so nothing is loaded.
  if (checked.status) return *checked.status;
  CsvCommand command;
  if (const auto status = readCommand(checked.line, command, err)) return *status;

  const suite::host::LoadedStateFile loaded = suite::host::loadStateFile(command.statePath);
  if (loaded.problem != suite::host::LoadedStateFile::Problem::none) {
    err << "avplcsv: " << loaded.refusal << "\n";
    return kFailed;
  }
  const suite::SuiteState& state = loaded.state;
  // Names are looked up from the current directory and the drives set in the environment, not from
  // the directory of the state file.
  suite::host::PosixDisk disk(fs::current_path(), suite::host::drivesFromEnvironment());
  // The import branches off before the logbook is opened for export, and takes the bytes of the
  // state file as loaded rather than the parsed state.
  if (command.import) return runImport(*command.import, loaded.bytes, disk, out, err);
  const OpenedLogbook logbook = openLogbookFiles(disk, state);
  if (logbook.refusal) {
    err << "avplcsv: " << *logbook.refusal << "\n";
    return kFailed;
  }
  // Needs the file names found by openLogbookFiles, and has to come before exportLog, which sets
  // up the replacement of the output file.
  if (command.outputPath && isLogbookFile(disk, logbook.files, *command.outputPath)) {
    err << "avplcsv: " << *command.outputPath << " is a file of the logbook; it is not overwritten\n";
    return kFailed;
  }
  return exportLog(command, state, disk, logbook, out, err);
}

}  // namespace logbook::csv
