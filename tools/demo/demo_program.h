#pragma once

namespace demo {

// avdemo DIRECTORY [CSVDIR]: lays out the demonstration directory (made when
// missing) and replaces itself with the menu avrt in it, drive D: set to
// DIRECTORY/drive_d and printer 1 to DIRECTORY/lpt1.prn unless AV_LPT1 names
// one. CSVDIR defaults to the demo data installed with the programs. Returns
// only when the demo cannot start: the exit status (1), the reason told on
// standard error.
int runDemoProgram(int argc, char** argv);

}  // namespace demo
