#pragma once

#include <string_view>

#include "duat/duat_context.h"

namespace duat {

// The column where a bar text starts: INT((79 - length) / 2) + 1, at least 1.
int titleBarColumn(std::size_t length);
// A full-width bar on row in black on white with the text centred; the
// colours stay black on white for the caller to set its own.
void showTitleBar(suite::Platform& platform, int row, std::string_view text);

// The colour pairs of the screens, from the program's copy of the colours.
void useNormalColours(DuatContext& context);     // text on background
void useValueColours(DuatContext& context);      // values on background
void useHighlightColours(DuatContext& context);  // the selected entry
// Cursor hidden, normal colours, the border colour, the screen cleared.
void clearForScreen(DuatContext& context);

}  // namespace duat
