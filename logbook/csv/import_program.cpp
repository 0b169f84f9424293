/*
 * Runs the import from reading the file to the exit status. The logbook is locked before the plan
 * is made, and only an accepted plan that is not a dry run gets as far as writing. The new
 * aircraft then go into the state file first and the flights into the logbook after. The summary
 * of a dry run goes to out; that of a real import goes to err with the failures.
 */
#include "logbook/csv/import_program.h"

#include <optional>

#include "logbook/model/storage_option.h"
#include "suite/host/io/file_lock.h"

namespace logbook::csv {
namespace {

constexpr int kFailed = 1;

// The hold on the logbook avpl takes; nothing when the logbook's folder
// cannot be reached (the import then says why itself).
std::optional<suite::host::FileLock> holdLogbook(suite::host::PosixDisk& disk,
                                                 const suite::SuiteState& state) {
  if (!keepsFiles(state)) return std::nullopt;
  const suite::host::PosixDisk::Resolved profile = disk.resolve(logbookFilesOf(state).profileFile);
  if (!profile.status.ok()) return std::nullopt;
  // The lock is built in place inside the optional, so it need not be copied or moved.
  return std::optional<suite::host::FileLock>(std::in_place, profile.path);
}

// Writes the plan's aircraft into the state file; false when it cannot be.
bool writeAircraft(const ImportCommand& command, const std::string& stateBytes, const ImportPlan& plan,
                   std::ostream& err) {
  // Starts from the same bytes the plan's state was parsed from, so the aircraft are added to the
  // state they were planned for.
  suite::StateFile file = suite::StateFile::parse(stateBytes);
  suite::SuiteState state = file.state();
  addAircraft(plan, state);
  file.update(state);
  if (const suite::DiskStatus written = suite::host::replaceHostFile(command.statePath, file.bytes());
      !written.ok()) {
    err << "avplcsv: cannot write the aircraft into " << command.statePath << ": " << written.reason
        << "; nothing was written\n";
    return false;
  }
  return true;
}

}  // namespace

int runImport(const ImportCommand& command, const std::string& stateBytes, suite::host::PosixDisk& disk,
              std::ostream& out, std::ostream& err) {
  std::string bytes;
  if (const suite::DiskStatus read = suite::host::readHostFile(command.file, bytes); !read.ok()) {
    err << "avplcsv: cannot read " << command.file << ": " << read.reason << "\n";
    return kFailed;
  }
  const suite::SuiteState state = suite::StateFile::parse(stateBytes).state();
  // Held in a local until the function returns, so that it spans both the planning and the commit.
  const std::optional<suite::host::FileLock> lock = holdLogbook(disk, state);
  // Only a logbook in use stops the import here; without a lock it goes on to the planning.
  if (lock && lock->outcome() == suite::host::FileLock::Outcome::inUse) {
    const std::optional<long> holder = lock->holder();
    err << "avplcsv: the logbook " << logbookFilesOf(state).profileFile << " is in use by another program"
        << (holder ? " (process " + std::to_string(*holder) + ")" : std::string())
        << "; end that one, then import again\n";
    return kFailed;
  }
  const ImportPlan plan = planImport(disk, state, command.file, bytes, command.choices);
  // These are listed without ending the import; the single refusal below ends it, and otherwise
  // accepted() decides.
  for (const std::string& refusal : plan.refusals) err << "avplcsv: " << refusal << "\n";
  if (plan.refusal) {
    err << "avplcsv: " << *plan.refusal << "\n";
    return kFailed;
  }
  if (command.dryRun) {
    out << importSummary(plan, true);
    // The status tells a script whether the plan was accepted, though nothing is written.
    return plan.accepted() ? 0 : kFailed;
  }
  if (!plan.accepted()) {
    err << "avplcsv: " << importSummary(plan, false);
    return kFailed;
  }
  // Done before the commit, so a failure here leaves the logbook untouched.
  if (!plan.aircraft.empty() && !writeAircraft(command, stateBytes, plan, err)) return kFailed;
  const CommitResult committed = commitImport(disk, plan);
  if (committed.outcome == CommitResult::Outcome::notDone) {
    // Puts the state file back as it was read; with no new aircraft it was never changed and
    // counts as restored.
    const bool restored =
        plan.aircraft.empty() || suite::host::replaceHostFile(command.statePath, stateBytes).ok();
    err << "avplcsv: the logbook could not be written: " << committed.problem << "; nothing was written"
        << (restored ? "" : " but the new aircraft in " + command.statePath) << "\n";
    return kFailed;
  }
  // Here the new aircraft stay in the state file, since the import is still to be finished at the
  // logbook's next start.
  if (committed.outcome == CommitResult::Outcome::pending) {
    err << "avplcsv: the logbook could not be written whole: " << committed.problem
        << "; start the logbook once to finish the import\n";
    return kFailed;
  }
  err << "avplcsv: " << importSummary(plan, false);
  return 0;
}

}  // namespace logbook::csv
