#pragma once

#include <initializer_list>
#include <string_view>

#include "suite/platform.h"

namespace logbook {

// Clears the screen, beeps and writes the lines of a notice one a row from
// row 10, column 10; an empty line leaves its row blank.
void showNotice(suite::Platform& platform, std::initializer_list<std::string_view> lines);

}  // namespace logbook
