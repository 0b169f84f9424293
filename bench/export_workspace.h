#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"

namespace bench {

// A temporary current directory holding the libraries of the export, built
// by the library builder from the rows of data/: airportCount airports (the
// real ones over and over, renamed from the second time round), the user
// airports, and VORs in the same share of their capacity. Each run starts
// the export in this process on the virtual terminal with the real disk and
// printer 1 writing to the file "report.prn", drives it with the keys the
// pilot would press, ends it with Alt-Q and returns the wall time of one
// stage in seconds. A run that does not go as scripted throws
// std::runtime_error with the screen as last shown.
class ExportWorkspace {
 public:
  explicit ExportWorkspace(int airportCount);

  // From the program's start to its first wait for a key, on the selection
  // screen.
  double startUp();
  // Every airport to disk: from Alt-X on the selection screen to "Task
  // Completed", the sorted "avlx.dat" written.
  double exportToDisk();
  // Every airport on the screen: PgDn from the first page to the last, all
  // pageTurns() of them.
  double turnPages();
  // Every airport to the printer: from "Task Completed" of the disk file to
  // the selection screen once the report is printed.
  double printReport();

  int airportCount() const { return airportCount_; }
  int pageTurns() const;
  // The files start-up reads.
  std::vector<std::filesystem::path> startUpFiles() const;
  std::filesystem::path exportFile() const;
  std::filesystem::path printedFile() const;
  const std::filesystem::path& directory() const { return directory_.path(); }

 private:
  suite::testing::TempDirectory directory_;
  int airportCount_;
  std::string lastAirport_;
};

}  // namespace bench
