#include "libexport/library_export.h"
#include "suite/host/program_runner.h"

int main(int argc, char** argv) {
  int exitStatus = 0;
  const int runStatus = suite::host::runPlainProgram(argc, argv, [&exitStatus](suite::Platform& platform) {
    libexport::LibraryExport(platform, exitStatus).startLibraryExport();
  });
  return runStatus != 0 ? runStatus : exitStatus;
}
