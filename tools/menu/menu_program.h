#pragma once

namespace menu {

// The menu stand-in as a program: argv[1] is the state file (created on a
// first start). The logbook and DUAT replace it (they start it again when
// they end); the library export runs as a child and the menu comes back.
// Returns the exit status: 1 when the menu could not be shown (no usable
// terminal) or its state file not written, else 0.
int runMenuProgram(int argc, char** argv);

}  // namespace menu
