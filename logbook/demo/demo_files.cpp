/*
 * Builds the demonstration logbook in memory, checks that neither file is there, then writes both;
 * a bad date returns before the disk is touched.
 */
#include "logbook/demo/demo_files.h"

#include <optional>
#include <utility>

#include "logbook/demo/demo_logbook.h"

namespace logbook {

DemoFilesOutcome writeDemoLogbook(suite::Disk& disk, std::string_view suiteDate) {
  using Result = DemoFilesOutcome::Result;
  const std::optional<DemoLogbook> demo = makeDemoLogbook(suiteDate);
  if (!demo) return {Result::notADate, {}, {}};
  // Both names are looked up before the first write. A read that fails for another reason than a
  // missing file also counts as already there, so nothing is overwritten in doubt.
  for (const char* name : {"pl.dat", "pllog.dat"}) {
    if (disk.readFile(name).status.error != suite::DiskError::fileNotFound)
      return {Result::alreadyThere, name, {}};
  }
  std::string log;
  for (const FlightRecord& flight : demo->flights) log += flightRecordBytes(flight);
  for (const auto& [name, bytes] :
       {std::pair<const char*, std::string>{"pllog.dat", log}, {"pl.dat", profileBytes(demo->profile)}}) {
    if (const suite::DiskStatus status = disk.replaceFile(name, bytes); !status.ok())
      return {Result::failed, name, status.reason};
  }
  return {};
}

}  // namespace logbook
