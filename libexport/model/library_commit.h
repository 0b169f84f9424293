#pragma once

#include "suite/files/file_commit.h"

namespace libexport {

// The commit that replaces the library files as one: the name, position and
// detail files of the three libraries and the suite files "avst.dat",
// "avil.dat" and "avin.dat", with the intent "avlibint.dat" beside them in
// the current directory. An intent is used only when every library file it
// holds reads as the export reads it.
suite::CommitFiles libraryCommitFiles();

}  // namespace libexport
