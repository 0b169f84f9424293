#pragma once

#include "logbook/model/logbook_commit.h"
#include "suite/program/suite_state.h"

namespace logbook {

// The logbook's files by the storage option of the suite state: by bare name
// in the current directory at 0 or less, under "d:\avpro\" at 1. At 2 or
// more the logbook keeps no files (callers test keepsFiles first).
bool keepsFiles(const suite::SuiteState& state);
LogbookFiles logbookFilesOf(const suite::SuiteState& state);

}  // namespace logbook
