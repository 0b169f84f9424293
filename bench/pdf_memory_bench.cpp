// pdf_memory_bench: the peak memory (VmHWM) of the logbook report printed to
// pdf:DIR at 1 000, 100 000 and 1 000 000 flights, against the same report
// printed to a file in the same run (the floor: the logbook itself, its log
// read whole). The difference is what the PDF destination holds; it must not
// grow with the pages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/report_workspace.h"
#include "bench/summary_rows.h"
#include "suite/host/io/processes.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

constexpr int kFlightCounts[] = {1000, 100000, 1000000};
// What the PDF destination may hold at the largest size beyond what it
// holds at the smallest: pages leave memory as they are printed.
constexpr double kGrowthAllowedKilobytes = 4096;
// The child's command line: --print DIR file|pdf.
constexpr const char* kPrintOption = "--print";

struct Peak {
  std::size_t kilobytes = 0;
  double seconds = 0;
};

// Runs the report in a child process of this program, so that its peak is
// the report's alone; 0 kilobytes when it did not run to its end.
Peak peakOfReport(const fs::path& self, const ReportWorkspace& workspace, bool asPdf) {
  const auto start = std::chrono::steady_clock::now();
  const suite::host::ProcessOutput child = suite::host::runCapturingOutput(
      self, {self.string(), kPrintOption, workspace.directory().string(), asPdf ? "pdf" : "file"},
      {"LC_ALL=C"});
  Peak peak;
  peak.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (child.status == 0) peak.kilobytes = std::strtoull(child.output.c_str(), nullptr, 10);
  return peak;
}

// The child: prints the report and writes its own peak in kilobytes.
int printAndTellPeak(const fs::path& directory, bool asPdf) {
  try {
    printLogbookReport(directory, asPdf);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  std::printf("%zu\n", suite::host::peakMemoryBytes(suite::host::processId()) / 1024);
  return 0;
}

std::string megabytes(double kilobytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", kilobytes / 1024);
  return text;
}

struct Size {
  int flights = 0;
  Peak file;
  Peak pdf;
  double pdfMegabytes = 0;
  double share() const { return static_cast<double>(pdf.kilobytes) - static_cast<double>(file.kilobytes); }
};

Size measure(const fs::path& self, int flights) {
  ReportWorkspace workspace(flights);
  Size size{flights, peakOfReport(self, workspace, false), {}, 0};
  workspace.removePrinted();
  size.pdf = peakOfReport(self, workspace, true);
  size.pdfMegabytes = static_cast<double>(workspace.pdfBytes()) / (1 << 20);
  workspace.removePrinted();
  return size;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using bench::megabytes;
  if (argc == 4 && std::strcmp(argv[1], bench::kPrintOption) == 0)
    return bench::printAndTellPeak(argv[2], std::strcmp(argv[3], "pdf") == 0);
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  std::vector<bench::Size> sizes;
  for (const int flights : bench::kFlightCounts) sizes.push_back(bench::measure(self, flights));
  const bench::Size& smallest = sizes.front();
  std::printf("%-10s %12s %12s %12s %10s %12s %10s %10s %9s\n", "flights", "to a file", "to pdf:DIR",
              "PDF share", "share/1000", "PDF file", "pdf/1000", "pdf time", "file time");
  std::vector<bench::SummaryRow> rows;
  bool whole = true;
  for (const bench::Size& size : sizes) {
    whole = whole && size.file.kilobytes > 0 && size.pdf.kilobytes > 0;
    const double ratio = static_cast<double>(size.pdf.kilobytes) /
                         static_cast<double>(std::max<std::size_t>(smallest.pdf.kilobytes, 1));
    std::printf("%-10d %12s %12s %12s %10.2f %9.1f MB %10.2f %8.2f s %7.2f s\n", size.flights,
                megabytes(static_cast<double>(size.file.kilobytes)).c_str(),
                megabytes(static_cast<double>(size.pdf.kilobytes)).c_str(), megabytes(size.share()).c_str(),
                size.share() / std::max(smallest.share(), 1.0), size.pdfMegabytes, ratio, size.pdf.seconds,
                size.file.seconds);
    const bool holds =
        size.pdf.kilobytes > 0 && size.share() <= smallest.share() + bench::kGrowthAllowedKilobytes;
    rows.push_back({"pdf:DIR report " + std::to_string(size.flights) + " flights: peak memory (VmHWM)",
                    megabytes(static_cast<double>(size.pdf.kilobytes)) + " (x" +
                        std::to_string(ratio).substr(0, 4) + " of 1000 flights)",
                    "to a file " + megabytes(static_cast<double>(size.file.kilobytes)),
                    size.file.kilobytes > 0
                        ? static_cast<double>(size.pdf.kilobytes) / static_cast<double>(size.file.kilobytes)
                        : 0,
                    "PDF share <= that at 1000 flights + 4 MB", holds});
  }
  bench::addSummaryRows(rows);
  std::printf(
      "Goal: what the PDF destination holds beyond the report to a file (PDF share) grows by at most 4 MB\n"
      "from 1 000 to 1 000 000 flights: pages leave memory as they are printed.%s\n",
      whole ? "" : " A report did not run to its end.");
  return whole ? 0 : 1;
}
