/*
 * Reads a number from an option and takes medians.
 */
#include "bench/run_figures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

// Text without leading digits after the option gives 0, not value.
int intOption(const char* argument, const char* option, int value) {
  return std::strncmp(argument, option, std::strlen(option)) == 0
             ? static_cast<int>(std::strtol(argument + std::strlen(option), nullptr, 10))
             : value;
}

// Sorts its own copy; 4, 1, 3, 2 give 2.5.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
