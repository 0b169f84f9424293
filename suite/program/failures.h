#pragma once

#include <cstdint>

#include "suite/base/failure_numbers.h"

namespace suite {

struct DiskStatus;

// The failure of a printer that stopped in the middle of a report, from its
// failing status (acknowledge inverted): out of paper 27, time-out 24, I/O
// error 57, any other failing bit 25.
int printerFailure(std::int16_t printStatus);

// The failure of a file operation: 0 when it went, else 71, 76, 53, 70, 61,
// or 75 for any other failure.
int fileFailure(const DiskStatus& status);

}  // namespace suite
