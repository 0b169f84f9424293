#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "testing/doubles/test_platform.h"

namespace bench {

// Prints the logbook report of directory, which holds a workspace's files,
// as ReportWorkspace::printReport does.
void printLogbookReport(const std::filesystem::path& directory, bool asPdf);

// A temporary current directory holding the demonstration pilot's logbook
// with flightCount flights (the demonstration flights over and over), the
// data-disk file, and the printer 1 destination "report.prn".
class ReportWorkspace {
 public:
  explicit ReportWorkspace(int flightCount);

  // Runs the logbook on function 2 with the keys P and A (every selected
  // entry with totals) on the suite date 12-25-89, printing through the host
  // printers to the file destination (or with asPdf to pdf:pdf, a PDF in the
  // subdirectory pdf), until the program ends. Throws std::runtime_error
  // when the run did not print a complete report.
  void printReport(bool asPdf = false);

  const std::filesystem::path& directory() const { return directory_.path(); }
  // The file the report lands in (printer output is appended to it).
  std::filesystem::path printedFile() const { return directory_.path() / kPrinterFile; }
  std::string printedBytes() const;
  void removePrinted() const;
  // The PDFs the reports made, and how many bytes they hold; removed by removePrinted.
  std::uintmax_t pdfBytes() const;
  int flightCount() const { return flightCount_; }

  static constexpr const char* kPrinterFile = "report.prn";

 private:
  suite::testing::TempDirectory directory_;
  int flightCount_;
};

}  // namespace bench
