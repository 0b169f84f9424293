/*
 * Wraps a real disk and throws SimulatedCrash at one chosen write, leaving on the host what an
 * interrupted program would leave. Each write operation first asks refuses, then crashesNow for
 * the moments before and during, then does the real work and ends in crashAfter, which counts it.
 * A refused write therefore neither counts nor crashes.
 */
#include "testing/doubles/crashing_disk.h"

#include <fstream>

namespace suite::testing {
namespace {

// Goes straight to the host file, past the wrapped disk, since a half-done write is a state that
// disk's own operations are not asked to produce.
void appendHostBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const DiskStatus kNotPermitted{DiskError::accessDenied, "Operation not permitted"};

}  // namespace

// The allowance is used up by one at each attempt: with 2 allowed, the first two pass and the
// third finds 0 and is refused. A name without an entry is not limited.
bool CrashingDisk::refuses(std::string_view dosName) {
  const auto refused = allowedWrites_.find(dosName);
  return refused != allowedWrites_.end() && refused->second-- <= 0;
}

bool CrashingDisk::crashesNow(Moment moment) { return writes_ == crashWrite_ && moment_ == moment; }

// The moment is tested before the count goes up, while writes_ is still this write's own number.
// The write is counted even when the crash follows or the real disk reported an error.
void CrashingDisk::crashAfter() {
  const bool crash = crashesNow(Moment::after);
  ++writes_;
  if (crash) throw SimulatedCrash{};
}

DiskStatus CrashingDisk::replaceFile(std::string_view dosName, std::string_view bytes) {
  if (refuses(dosName)) return kNotPermitted;
  if (crashesNow(Moment::before)) throw SimulatedCrash{};
  if (crashesNow(Moment::during)) {
    // The temporary is written in part and the rename never happens.
    const std::filesystem::path file = disk_.resolve(dosName).path;
    // The cut temporary lies beside its target, which keeps its old contents.
    appendHostBytes(file.parent_path() / ("." + file.filename().string() + ".Cut0ff"),
                    bytes.substr(0, bytes.size() / 2));
    throw SimulatedCrash{};
  }
  const DiskStatus status = disk_.replaceFile(dosName, bytes);
  crashAfter();
  return status;
}

DiskStatus CrashingDisk::appendFile(std::string_view dosName, std::string_view bytes) {
  if (refuses(dosName)) return kNotPermitted;
  if (crashesNow(Moment::before)) throw SimulatedCrash{};
  if (crashesNow(Moment::during)) {
    appendHostBytes(disk_.resolve(dosName).path, bytes.substr(0, bytes.size() / 2));
    throw SimulatedCrash{};
  }
  const DiskStatus status = disk_.appendFile(dosName, bytes);
  crashAfter();
  return status;
}

DiskStatus CrashingDisk::deleteFile(std::string_view dosName) {
  if (refuses(dosName)) return kNotPermitted;
  // A delete has no halfway state, so a crash during it leaves the file in place.
  if (crashesNow(Moment::before) || crashesNow(Moment::during)) throw SimulatedCrash{};
  const DiskStatus status = disk_.deleteFile(dosName);
  crashAfter();
  return status;
}

DiskStatus CrashingDisk::renameFile(std::string_view fromDosName, std::string_view toDosName) {
  // Only the target name is checked; a refusal set on the source does not stop the rename.
  if (refuses(toDosName)) return kNotPermitted;
  return renamed([&] { return disk_.renameFile(fromDosName, toDosName); });
}

DiskStatus CrashingDisk::renameOver(std::string_view fromDosName, std::string_view toDosName) {
  if (refuses(toDosName)) return kNotPermitted;
  return renamed([&] { return disk_.renameOver(fromDosName, toDosName); });
}

// A rename is one step: the stop comes before it or after it.
DiskStatus CrashingDisk::renamed(const std::function<DiskStatus()>& rename) {
  if (crashesNow(Moment::before) || crashesNow(Moment::during)) throw SimulatedCrash{};
  const DiskStatus status = rename();
  crashAfter();
  return status;
}

}  // namespace suite::testing
