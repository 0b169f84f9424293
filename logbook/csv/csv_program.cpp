#include "logbook/csv/csv_program.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "logbook/csv/csv_layouts.h"
#include "logbook/csv/export_summary.h"
#include "logbook/csv/import_program.h"
#include "logbook/csv/logbook_export.h"
#include "logbook/csv/usage.h"
#include "suite/host/io/posix_disk.h"
#include "suite/program/menu_return.h"

namespace logbook::csv {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;

enum class Format { myFlightbook, foreFlight, suite };

struct CsvCommand {
  std::string statePath;
  Format format = Format::myFlightbook;
  IfrColumn ifr = IfrColumn::actual;
  std::optional<std::string> outputPath;
  std::optional<ImportCommand> import;
};

// The options of the command line by name, as checkCommandLine has passed it.
struct Options {
  std::map<std::string, std::string> values;
  std::vector<std::string> aircraft;  // --aircraft may be given more than once
  std::set<std::string> flags;
  std::string statePath;
};

Options optionsOf(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--replace" || argument == "--dry-run") {
      options.flags.insert(argument);
    } else if (argument == "--aircraft") {
      options.aircraft.emplace_back(argv[++i]);
    } else if (argument.size() > 1 && argument[0] == '-') {
      options.values[argument] = argv[++i];
    } else {
      options.statePath = argument;
    }
  }
  return options;
}

// TAIL=SLOT into the import's choices; false when it is not one.
bool readAircraftSlot(const std::string& value, ImportChoices& choices) {
  const std::size_t equals = value.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  const std::string slot = value.substr(equals + 1);
  if (slot.empty() || slot.size() > 2 || slot.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int number = std::stoi(slot);
  if (number < 1 || number > 30) return false;
  std::string tail = value.substr(0, equals);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  choices.aircraftSlots[tail] = number;
  return true;
}

std::optional<int> readImport(const Options& options, CsvCommand& command, std::ostream& err) {
  ImportCommand import;
  import.file = options.values.at("--import");
  import.statePath = options.statePath;
  import.choices.replace = options.flags.contains("--replace");
  import.dryRun = options.flags.contains("--dry-run");
  if (options.values.contains("-o"))
    return suite::refuseCommandLine(kCsvUsage, "-o is not an option of --import", err);
  if (const auto format = options.values.find("--format");
      format != options.values.end() && format->second != "auto") {
    import.choices.format = sourceFormatNamed(format->second);
    if (!import.choices.format) {
      return suite::refuseCommandLine(kCsvUsage, "unknown value " + format->second + " of --format", err);
    }
  }
  if (const auto ifr = options.values.find("--ifr"); ifr != options.values.end()) {
    if (ifr->second != "actual" && ifr->second != "simulated") {
      return suite::refuseCommandLine(kCsvUsage, "unknown value " + ifr->second + " of --ifr", err);
    }
    import.choices.instrument = ifr->second == "actual" ? InstrumentTime::actual : InstrumentTime::simulated;
  }
  for (const std::string& aircraft : options.aircraft) {
    if (!readAircraftSlot(aircraft, import.choices)) {
      return suite::refuseCommandLine(kCsvUsage,
                                      "--aircraft takes TAIL=SLOT, a slot 1 to 30, not " + aircraft, err);
    }
  }
  command.import = std::move(import);
  return std::nullopt;
}

// The command line once checkCommandLine has passed it; a status when an
// option's value is not one the program knows or belongs to the other task.
std::optional<int> readCommand(int argc, const char* const* argv, CsvCommand& command, std::ostream& err) {
  const Options options = optionsOf(argc, argv);
  command.statePath = options.statePath;
  if (options.values.contains("--import")) return readImport(options, command, err);
  if (!options.flags.empty() || !options.aircraft.empty()) {
    return suite::refuseCommandLine(kCsvUsage, "--replace, --dry-run and --aircraft are options of --import",
                                    err);
  }
  if (const auto output = options.values.find("-o"); output != options.values.end())
    command.outputPath = output->second;
  if (const auto format = options.values.find("--format"); format != options.values.end()) {
    const std::string& value = format->second;
    if (value != "myflightbook" && value != "foreflight" && value != "suite") {
      return suite::refuseCommandLine(kCsvUsage, "unknown value " + value + " of --format", err);
    }
    command.format = value == "foreflight" ? Format::foreFlight
                     : value == "suite"    ? Format::suite
                                           : Format::myFlightbook;
  }
  if (const auto ifr = options.values.find("--ifr"); ifr != options.values.end()) {
    if (ifr->second != "actual" && ifr->second != "simulated") {
      return suite::refuseCommandLine(kCsvUsage, "unknown value " + ifr->second + " of --ifr", err);
    }
    command.ifr = ifr->second == "simulated" ? IfrColumn::simulated : IfrColumn::actual;
  }
  return std::nullopt;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether the output file is one of the logbook's own, which the export never
// overwrites: the same file, or the same name in any case in its directory
// (the logbook looks its files up without regard to case).
bool isLogbookFile(suite::host::PosixDisk& disk, const LogbookFiles& files, const fs::path& output) {
  std::error_code error;
  const fs::path outputDirectory = fs::absolute(output, error).parent_path();
  for (const std::string& name : {files.profileFile, files.flightLogFile}) {
    const suite::host::PosixDisk::Resolved resolved = disk.resolve(name);
    if (!resolved.status.ok()) continue;
    if (fs::equivalent(resolved.path, output, error)) return true;
    if (fs::equivalent(resolved.path.parent_path(), outputDirectory, error) &&
        lowerCase(resolved.path.filename().string()) == lowerCase(output.filename().string())) {
      return true;
    }
  }
  return false;
}

int writeCsv(const CsvCommand& command, const std::string& csv, std::ostream& out, std::ostream& err) {
  if (!command.outputPath) {
    out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    out.flush();
    if (out) return 0;
    err << "avplcsv: the CSV cannot be written to standard output\n";
    return kFailed;
  }
  if (const suite::DiskStatus written = suite::host::replaceHostFile(*command.outputPath, csv);
      !written.ok()) {
    err << "avplcsv: cannot write " << *command.outputPath << ": " << written.reason << "\n";
    return kFailed;
  }
  return 0;
}

}  // namespace

int runCsvExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (const auto status = suite::checkCommandLine(kCsvUsage, argc, argv, out, err)) return *status;
  CsvCommand command;
  if (const auto status = readCommand(argc, argv, command, err)) return *status;

  std::string stateBytes;
  if (const suite::DiskStatus read = suite::host::readHostFile(command.statePath, stateBytes); !read.ok()) {
    err << "avplcsv: cannot read the suite state file " << command.statePath << ": " << read.reason << "\n";
    return kFailed;
  }
  const suite::SuiteState state = suite::StateFile::parse(stateBytes).state();
  if (!suite::holdsSuiteState(state.suiteDate)) {
    err << "avplcsv: " << command.statePath << " is not a suite state file (it gives no suiteDate)\n";
    return kFailed;
  }
  suite::host::PosixDisk disk(fs::current_path(), suite::host::drivesFromEnvironment());
  if (command.import) return runImport(*command.import, stateBytes, disk, out, err);
  const LogbookExport logbook = readLogbookExport(disk, state);
  if (logbook.refusal) {
    err << "avplcsv: " << *logbook.refusal << "\n";
    return kFailed;
  }
  if (command.outputPath && isLogbookFile(disk, logbook.files, *command.outputPath)) {
    err << "avplcsv: " << *command.outputPath << " is a file of the logbook; it is not overwritten\n";
    return kFailed;
  }
  const std::string csv = command.format == Format::foreFlight ? foreFlightCsv(logbook.flights, command.ifr)
                          : command.format == Format::suite    ? suiteCsv(logbook.flights)
                                                            : myFlightbookCsv(logbook.flights, command.ifr);
  if (const int status = writeCsv(command, csv, out, err); status != 0) return status;
  for (const std::string& problem : logbook.problems) err << "avplcsv: " << problem << "\n";
  err << "avplcsv: " << exportSummary(logbook);
  return logbook.problems.empty() ? 0 : kFailed;
}

}  // namespace logbook::csv
