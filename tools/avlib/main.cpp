/*
 * Checks the command line and starts one of three jobs: building the libraries from plain CSV
 * files, building them from the published airport files, or dumping them to CSV and GPX. The
 * general option check comes first, then the rules on how options and directories combine, then
 * the test of the output directory; only after these does the job open its disks. Its outcome
 * becomes messages and the exit status, with results on standard output and warnings and refusals
 * on standard error.
 */
#include <filesystem>
#include <iostream>

#include "suite/host/io/posix_disk.h"
#include "suite/host/io/write_signals.h"
#include "suite/program/command_line.h"
#include "tools/avlib/library_builder.h"
#include "tools/avlib/library_dump.h"

namespace {

// The option names at the end are the ones commandOf looks up, so a new option needs a change in
// both places.
const suite::ProgramUsage kBuilderUsage{
    "avlib",
    "CSVDIR OUTDIR\n"
    "       avlib --ourairports DIR OUTDIR [--region US-CO ...] [--country US]\n"
    "             [--types large_airport,medium_airport,small_airport] [--user-airports FILE]\n"
    "       avlib --dump LIBDIR OUTDIR",
    "Builds the suite's navigation libraries from airports.csv, users.csv and\n"
    "vors.csv in CSVDIR (shaped like those in data/) into OUTDIR: the name,\n"
    "position and detail files of the airports, the user airports and the VORs,\n"
    "and avst.dat, avil.dat and avin.dat where they are missing. A row that does\n"
    "not fit is refused with its file, line and reason. The files are replaced as\n"
    "one change, recorded first in OUTDIR/avlibint.dat: on any failure the old\n"
    "files in OUTDIR are left as they were, and a run cut off part-way (a kill, a\n"
    "power loss) is finished by the next run of avlib or of avlx.\n"
    "\n"
    "--ourairports DIR reads the OurAirports files as published (airports.csv,\n"
    "runways.csv, airport-frequencies.csv, navaids.csv) instead: the airports of\n"
    "the given types (by default large, medium and small airports) in the given\n"
    "regions (--region, repeated or comma-separated) and country, and their VORs;\n"
    "--user-airports FILE (the header line of airports.csv, then rows in its\n"
    "layout) makes the user library, which is otherwise left as it is. Only\n"
    "the rows selected are read; a value of one that cannot be used is left out\n"
    "with a warning naming its file and line, and names are transliterated to\n"
    "code page 437.\n"
    "\n"
    "--dump LIBDIR writes the libraries in LIBDIR into OUTDIR as airports.csv,\n"
    "users.csv, runways.csv, airport-frequencies.csv and navaids.csv in that\n"
    "layout (with a WKT column for map tools), and as GPX waypoint files.\n",
    1,
    2,
    {"--ourairports", "--dump", "--region", "--country", "--types", "--user-airports"}};

// An empty string stands for an option not given. run tells the three jobs apart by which of dump
// and ourAirports is empty.
struct Command {
  std::string ourAirports;
  std::string dump;
  std::vector<std::string> paths;
  std::string userAirports;
  avlib::Selection selection;
};

// Adds the parts between commas to the list and skips empty ones: "US-CO,,US-UT," adds US-CO and
// US-UT.
void addList(std::vector<std::string>& list, std::string_view text) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos, and substr then takes all that is left.
    if (comma != 0) list.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

// The command line once the check has passed it; the last of an option given
// twice holds, --region and --types add up.
Command commandOf(const suite::CommandLine& line) {
  Command command;
  command.paths.assign(line.arguments.begin(), line.arguments.end());
  command.ourAirports = line.value("--ourairports").value_or("");
  command.dump = line.value("--dump").value_or("");
  command.selection.country = line.value("--country").value_or("");
  command.userAirports = line.value("--user-airports").value_or("");
  for (const std::string_view regions : line.values("--region")) addList(command.selection.regions, regions);
  const std::vector<std::string_view> types = line.values("--types");
  // The default types have to go once the user names any. Clearing once, ahead of the loop, lets
  // several --types add up.
  if (!types.empty()) command.selection.types.clear();
  for (const std::string_view listed : types) addList(command.selection.types, listed);
  return command;
}

// Relies on main having checked the number of paths: back() needs at least one, and the last is
// the output directory.
avlib::BuildOutcome run(const Command& command) {
  const std::string& output = command.paths.back();
  suite::host::PosixDisk target(output, {});
  if (!command.dump.empty()) {
    suite::host::PosixDisk libraries(command.dump, {});
    return avlib::dumpLibraries(libraries, target);
  }
  if (command.ourAirports.empty()) {
    suite::host::PosixDisk sources(command.paths.front(), {});
    return avlib::buildLibraries(sources, target);
  }
  suite::host::PosixDisk sources(command.ourAirports, {});
  // A disk stands for a directory, so the path is split: users/mine.csv is read as mine.csv in
  // users, and a bare mine.csv in the current directory.
  const std::filesystem::path userFile(command.userAirports);
  suite::host::PosixDisk userDisk(userFile.has_parent_path() ? userFile.parent_path() : ".", {});
  // userDisk is made even without the option; the null pointer is what says that there is no user
  // file.
  return avlib::buildFromPublished(sources, command.userAirports.empty() ? nullptr : &userDisk,
                                   userFile.filename().string(), target, command.selection);
}

}  // namespace

int main(int argc, char** argv) {
  const suite::CheckedCommandLine checked =
      suite::walkCommandLine(kBuilderUsage, argc, argv, std::cout, std::cerr);
  if (checked.status) return *checked.status;
  suite::host::ignoreWriteSignals();
  const Command command = commandOf(checked.line);
  const bool oneDirectory = !command.ourAirports.empty() || !command.dump.empty();
  // --ourairports and --dump carry their source directory as their value, which leaves OUTDIR as
  // the only path. Otherwise CSVDIR and OUTDIR are both needed. The two options together are
  // refused, since run does one job.
  if (command.paths.size() != (oneDirectory ? 1U : 2U) ||
      (!command.ourAirports.empty() && !command.dump.empty())) {
    std::cerr << "avlib: wrong number of arguments; see avlib --help\n";
    return 2;
  }
  // Checked first, so that a mistyped OUTDIR is named as such rather than as
  // the intent file that could not be written in it.
  std::error_code error;
  // With the error argument, a path that cannot be examined counts as no directory instead of
  // throwing.
  if (!std::filesystem::is_directory(command.paths.back(), error)) {
    std::cerr << "avlib: the output directory " << command.paths.back()
              << " does not exist or is not a directory\n";
    return 1;
  }
  const avlib::BuildOutcome outcome = run(command);
  // Warnings are printed whether or not the job succeeded, ahead of the refusals.
  for (const avlib::Refusal& warning : outcome.warnings)
    std::cerr << "avlib: warning: " << avlib::refusalText(warning) << '\n';
  for (const avlib::Refusal& refusal : outcome.refusals)
    std::cerr << "avlib: " << avlib::refusalText(refusal) << '\n';
  if (!outcome.ok()) {
    // Not printed when a change was begun and is still to be finished, as the files may then be
    // partly replaced.
    if (outcome.oldFilesKept)
      std::cerr << "avlib: the files in " << command.paths.back() << " were left as they were\n";
    return 1;
  }
  for (const std::string& line : outcome.written) std::cout << "avlib: " << line << '\n';
  std::cout << "avlib: " << (command.dump.empty() ? "the libraries are" : "the dump is") << " in "
            << command.paths.back() << '\n';
  return 0;
}
