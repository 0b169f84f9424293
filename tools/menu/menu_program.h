#pragma once

namespace menu {

// The menu stand-in as a program: argv[1] is the state file (created on a
// first start). The logbook and DUAT replace it (they start it again when
// they end); the library export runs as a child and the menu comes back.
int runMenuProgram(int argc, char** argv);

}  // namespace menu
