/*
 * Appends benchmark results as tab-separated lines to the file the environment names, blanking
 * separators inside the text fields so that each result keeps its columns.
 */
#include "bench/summary_rows.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {
namespace {

// A tab or line break inside a field would split the row.
std::string field(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

void addSummaryRows(const std::vector<SummaryRow>& rows) {
  const char* path = std::getenv("BENCH_SUMMARY");
  if (path == nullptr || *path == '\0') return;
  std::ofstream out(path, std::ios::app);
  for (const SummaryRow& row : rows) {
    char ratio[32] = "-";
    // A ratio of 0 or less leaves the dash in place, so the row still has its six fields; 0.5 is
    // written as 0.50.
    if (row.ratio > 0) std::snprintf(ratio, sizeof ratio, "%.2f", row.ratio);
    out << field(row.figure) << '\t' << field(row.measured) << '\t' << field(row.against) << '\t' << ratio
        << '\t' << field(row.goal) << '\t' << (row.holds ? "holds" : "FAILS") << '\n';
  }
}

}  // namespace bench
