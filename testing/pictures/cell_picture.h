#pragma once

#include <filesystem>
#include <string>

#include "testing/pictures/screen_cells.h"

namespace suite::pictures {

// Draws the cells as a PNG picture with cairo: DejaVu Sans Mono in the PC
// text-mode palette (the colours the suite's screens stand for), each cell a
// fixed box the glyphs fill, so that lines and boxes join. The picture is
// written beside path and renamed over it, so a failure never leaves half a
// picture. Empty on success, else what went wrong.
std::string writePicture(const ScreenCells& cells, const std::filesystem::path& path);

}  // namespace suite::pictures
