#include "libexport/screens/disk_export.h"

#include <algorithm>
#include <string>
#include <vector>

#include "libexport/model/failure_sites.h"
#include "libexport/model/record_filter.h"
#include "libexport/screens/printed_report.h"
#include "libexport/screens/screen_text.h"
#include "suite/files/dos_names.h"
#include "suite/text/number_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Removes "avlx.$$$" (and what a cut-off write of it left) when the export
// ends, whichever way.
class UnsortedFileCleanup {
 public:
  explicit UnsortedFileCleanup(suite::Disk& disk) : disk_(disk) {}
  ~UnsortedFileCleanup() {
    disk_.deleteFile(kUnsortedExportFile);
    disk_.removeLeftoverTemporaries(kUnsortedExportFile);
  }
  UnsortedFileCleanup(const UnsortedFileCleanup&) = delete;
  UnsortedFileCleanup& operator=(const UnsortedFileCleanup&) = delete;

 private:
  suite::Disk& disk_;
};

// The export lines of every entry that passes, with the counters on rows 12
// and 13 shown as they run.
std::string exportLines(ExportContext& context) {
  suite::Platform& platform = context.platform;
  const LibraryIndex& index = context.exportIndex();
  const DetailFile details = openDetailFile(platform.disk, index);
  ProgressView progress(platform);
  std::string lines;
  int saved = 0;
  for (int k = 1; k <= context.request.exportCount; ++k) {
    writeLineAt(platform.console, 12, 27, "Checking:" + suite::numberForm(static_cast<float>(k)));
    const ExportEntry entry = readExportRecord(index, details, k);
    if (passesLimits(context.form, entry.state, entry.recordLatitude, entry.recordLongitude)) {
      lines += exportLine(entry.record);
      lines += kLineEnd;
      ++saved;
      writeLineAt(platform.console, 13, 27, "Saving..:" + suite::numberForm(static_cast<float>(saved)));
    }
    progress.update();
  }
  progress.finish();
  return lines;
}

// The lines of a text file in ascending byte order, each ended by CR LF.
std::string sortedLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find(kLineEnd, start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  sorted.reserve(bytes.size() + kLineEnd.size());
  for (std::string_view line : lines) {
    sorted += line;
    sorted += kLineEnd;
  }
  return sorted;
}

// How "avlx.dat" came to be made from "avlx.$$$".
struct ExportFileMade {
  enum class Outcome { sorted, unsorted, notMade } outcome = Outcome::sorted;
  // Why the sorted lines could not be written (unsorted), or why "avlx.dat"
  // could not be made at all (notMade).
  suite::DiskStatus problem;
};

// Sorts "avlx.$$$" into "avlx.dat"; when that cannot be written, the
// unsorted file takes the place of "avlx.dat" in one step. When neither
// works the old "avlx.dat" stays.
ExportFileMade makeExportFile(suite::Disk& disk) {
  const suite::FileBytes unsorted = disk.readFile(kUnsortedExportFile);
  suite::DiskStatus sortedWrite = unsorted.status;
  if (sortedWrite.ok()) sortedWrite = disk.replaceFile(kExportFile, sortedLines(unsorted.bytes));
  if (sortedWrite.ok()) return {};
  const suite::DiskStatus renamed = disk.renameOver(kUnsortedExportFile, kExportFile);
  if (renamed.ok()) return {ExportFileMade::Outcome::unsorted, sortedWrite};
  return {ExportFileMade::Outcome::notMade, renamed};
}

// Row 1 of a cleared screen, the beep and the pause, then the selection screen.
Screen refuseExport(suite::Platform& platform, std::string_view message) {
  platform.console.clear();
  writeLineAt(platform.console, 1, 1, message);
  suite::beep(platform);
  suite::pause(platform, 3);
  return Screen::selection;
}

// Neither the sorted nor the unsorted lines became "avlx.dat": named is the
// file that was missing, or "avlx.dat" and what kept it from being written.
Screen noExportFile(suite::Platform& platform, const suite::DiskStatus& problem) {
  if (platform.finder.findFirst(suite::upperDosName(kUnsortedExportFile)) > 0)
    return refuseExport(platform, "No avlx.$$$ available");
  return refuseExport(platform, cannotWriteText(kExportFile, problem));
}

// Below "Task Completed": the export holds every line but is not sorted, and why.
void showUnsorted(suite::Console& console, const suite::DiskStatus& problem) {
  console.writeAt(18, 25, "AVLX.DAT is complete but unsorted");
  console.writeAt(
      19, 25,
      problem.error == suite::DiskError::diskFull ? "because the disk is full" : "(" + problem.reason + ")");
}

}  // namespace

Screen exportToDisk(ExportContext& context, bool printAfterDisk) {
  suite::Platform& platform = context.platform;
  clearScreen(platform);
  platform.console.writeAt(10, 25, "Making File AVLX.DAT");
  UnsortedFileCleanup cleanup(platform.disk);
  const std::string lines = exportLines(context);
  if (const suite::DiskStatus written = platform.disk.replaceFile(kUnsortedExportFile, lines); !written.ok())
    raiseWriteFailure(kUnsortedExportFile, written, site::kExportWrite);
  const ExportFileMade made = makeExportFile(platform.disk);
  if (made.outcome == ExportFileMade::Outcome::notMade) return noExportFile(platform, made.problem);
  platform.console.writeAt(17, 25, "Task Completed");
  if (made.outcome == ExportFileMade::Outcome::unsorted) showUnsorted(platform.console, made.problem);
  suite::pause(platform, 3);
  platform.terminal.tone(3000, 3);
  platform.terminal.tone(4000, 3);
  if (printAfterDisk) return exportToPrinter(context);
  return Screen::selection;
}

}  // namespace libexport
