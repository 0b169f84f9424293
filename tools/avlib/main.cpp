#include <iostream>

#include "suite/command_line.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/io/write_signals.h"
#include "tools/avlib/library_builder.h"

namespace {

const suite::ProgramUsage kBuilderUsage{
    "avlib", "CSVDIR OUTDIR",
    "Builds the suite's navigation libraries from airports.csv, users.csv and\n"
    "vors.csv in CSVDIR (shaped like those in data/) into OUTDIR: the name,\n"
    "position and detail files of the airports, the user airports and the VORs,\n"
    "and avst.dat, avil.dat and avin.dat where they are missing. A row that does\n"
    "not fit is refused with its file, line and reason. The files are replaced as\n"
    "one change, recorded first in OUTDIR/avlibint.dat: on any failure the old\n"
    "files in OUTDIR are left as they were, and a run cut off part-way (a kill, a\n"
    "power loss) is finished by the next run of avlib or of avlx.\n",
    2, 2};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = suite::checkCommandLine(kBuilderUsage, argc, argv, std::cout, std::cerr))
    return *status;
  suite::host::ignoreWriteSignals();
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
