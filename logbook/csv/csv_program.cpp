#include "logbook/csv/csv_program.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "logbook/csv/csv_layouts.h"
#include "logbook/csv/export_summary.h"
#include "logbook/csv/logbook_export.h"
#include "logbook/csv/usage.h"
#include "suite/host/io/posix_disk.h"
#include "suite/ui/menu_return.h"

namespace logbook::csv {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;

enum class Format { myFlightbook, foreFlight };

struct CsvCommand {
  std::string statePath;
  Format format = Format::myFlightbook;
  IfrColumn ifr = IfrColumn::actual;
  std::optional<std::string> outputPath;
};

// The command line once checkCommandLine has passed it; a status when an
// option's value is not one the program knows.
std::optional<int> readCommand(int argc, const char* const* argv, CsvCommand& command, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-o") {
      command.outputPath = argv[++i];
    } else if (argument == "--format" || argument == "--ifr") {
      const std::string value = argv[++i];
      if (argument == "--format" && (value == "myflightbook" || value == "foreflight")) {
        command.format = value == "foreflight" ? Format::foreFlight : Format::myFlightbook;
      } else if (argument == "--ifr" && (value == "actual" || value == "simulated")) {
        command.ifr = value == "simulated" ? IfrColumn::simulated : IfrColumn::actual;
      } else {
        return suite::refuseCommandLine(kCsvUsage, "unknown value " + value + " of " + argument, err);
      }
    } else {
      command.statePath = argument;
    }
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
  const LogbookExport logbook = readLogbookExport(disk, state);
  if (logbook.refusal) {
    err << "avplcsv: " << *logbook.refusal << "\n";
    return kFailed;
  }
  if (command.outputPath && isLogbookFile(disk, logbook.files, *command.outputPath)) {
    err << "avplcsv: " << *command.outputPath << " is a file of the logbook; it is not overwritten\n";
    return kFailed;
  }
  const std::string csv = command.format == Format::foreFlight
                              ? foreFlightCsv(logbook.flights, command.ifr)
                              : myFlightbookCsv(logbook.flights, command.ifr);
  if (const int status = writeCsv(command, csv, out, err); status != 0) return status;
  for (const std::string& problem : logbook.problems) err << "avplcsv: " << problem << "\n";
  err << "avplcsv: " << exportSummary(logbook);
  return logbook.problems.empty() ? 0 : kFailed;
}

}  // namespace logbook::csv
