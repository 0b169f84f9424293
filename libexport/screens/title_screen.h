#pragma once

#include "libexport/export_context.h"

namespace libexport {

// The title screen, which stays up while the library indexes load: the
// large title letters drawn into the cells in the banner attribute of the
// scheme, the rest in the normal colours.
void showTitleScreen(ExportContext& context);

}  // namespace libexport
