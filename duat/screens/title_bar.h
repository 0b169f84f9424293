#pragma once

#include <string_view>

#include "duat/duat_context.h"

namespace duat {

// A full-width bar on row in black on white with the text centred within
// 79 columns; the colours stay black on white for the caller to set its own.
void showTitleBar(suite::Platform& platform, int row, std::string_view text);
// Cursor hidden, normal colours, the border colour, the screen cleared.
void clearForScreen(DuatContext& context);

}  // namespace duat
