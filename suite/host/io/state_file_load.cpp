/*
 * Reads a state file, parses it and sorts the result into usable, unreadable or not a suite state.
 */
#include "suite/host/io/state_file_load.h"

#include "suite/host/io/posix_disk.h"
#include "suite/ui/menu_return.h"

namespace suite::host {

LoadedStateFile loadStateFile(const std::string& path) {
  LoadedStateFile loaded;
  if (const DiskStatus read = readHostFile(path, loaded.bytes); !read.ok()) {
    loaded.problem = LoadedStateFile::Problem::unreadable;
    loaded.refusal = "cannot read the suite state file " + path + ": " + read.reason;
    return loaded;
  }
  loaded.file = StateFile::parse(loaded.bytes);
  loaded.state = loaded.file.state();
  // The bytes, file and state stay filled in after this refusal, so problem has to be looked at
  // before they are used.
  if (!holdsSuiteState(loaded.state.suiteDate)) {
    loaded.problem = LoadedStateFile::Problem::notSuiteState;
    loaded.refusal = path + " is not a suite state file (it gives no suiteDate)";
  }
  return loaded;
}

}  // namespace suite::host
