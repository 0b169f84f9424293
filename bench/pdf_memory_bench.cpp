// pdf_memory_bench: the peak memory (VmHWM) of the logbook report printed to
// pdf:DIR at 1 000, 100 000 and 1 000 000 flights, against the same report
// printed to a file in the same run (the floor: the logbook itself, its log
// read whole). The difference is what the PDF destination holds; it must not
// grow with the pages.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/report_workspace.h"
#include "bench/summary_rows.h"
#include "suite/host/io/processes.h"

namespace bench {
namespace {

constexpr int kFlightCounts[] = {1000, 100000, 1000000};
// What the PDF destination may hold at the largest size beyond what it
// holds at the smallest: pages leave memory as they are printed.
constexpr double kGrowthAllowedKilobytes = 4096;

struct Peak {
  std::size_t kilobytes = 0;
  double seconds = 0;
};

// Runs the report in a child process of its own, so that its peak is the
// report's alone; nothing when it did not run to its end.
Peak peakOfReport(ReportWorkspace& workspace, bool asPdf) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::size_t kilobytes = 0;
    try {
      workspace.printReport(asPdf);
      kilobytes = suite::host::peakMemoryBytes(static_cast<int>(::getpid())) / 1024;
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
    }
    const ssize_t wrote = ::write(ends[1], &kilobytes, sizeof kilobytes);
    ::_exit(wrote == sizeof kilobytes && kilobytes > 0 ? 0 : 1);
  }
  ::close(ends[1]);
  Peak peak;
  if (child > 0) {
    if (::read(ends[0], &peak.kilobytes, sizeof peak.kilobytes) != sizeof peak.kilobytes) peak.kilobytes = 0;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) peak.kilobytes = 0;
  }
  ::close(ends[0]);
  peak.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return peak;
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

Size measure(int flights) {
  ReportWorkspace workspace(flights);
  Size size{flights, peakOfReport(workspace, false), {}, 0};
  workspace.removePrinted();
  size.pdf = peakOfReport(workspace, true);
  size.pdfMegabytes = static_cast<double>(workspace.pdfBytes()) / (1 << 20);
  workspace.removePrinted();
  return size;
}

}  // namespace
}  // namespace bench

int main() {
  using bench::megabytes;
  std::vector<bench::Size> sizes;
  for (const int flights : bench::kFlightCounts) sizes.push_back(bench::measure(flights));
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
