#include <iostream>

#include "suite/host/io/posix_disk.h"
#include "tools/avlib/library_builder.h"

// avlib CSVDIR OUTDIR: builds the navigation libraries from the CSV files in
// CSVDIR into OUTDIR.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: avlib CSVDIR OUTDIR  (reads airports.csv, users.csv and vors.csv in CSVDIR)\n";
    return 2;
  }
  suite::host::PosixDisk sources(argv[1], {});
  suite::host::PosixDisk target(argv[2], {});
  const avlib::BuildOutcome outcome = avlib::buildLibraries(sources, target);
  for (const avlib::Refusal& refusal : outcome.refusals)
    std::cerr << "avlib: " << avlib::refusalText(refusal) << '\n';
  if (!outcome.ok()) {
    if (outcome.oldFilesKept) std::cerr << "avlib: the files in " << argv[2] << " were left as they were\n";
    return 1;
  }
  for (const std::string& line : outcome.written) std::cout << "avlib: " << line << '\n';
  std::cout << "avlib: the libraries are in " << argv[2] << '\n';
  return 0;
}
