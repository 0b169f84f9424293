#pragma once

#include <vector>

namespace bench {

// The value of a command-line option "--name=N" when argument is that
// option (option is "--name="), else value.
int intOption(const char* argument, const char* option, int value);

// The median of the values (0 for none).
double median(std::vector<double> values);

}  // namespace bench
