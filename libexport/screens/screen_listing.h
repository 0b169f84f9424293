#pragma once

#include "libexport/export_context.h"

namespace libexport {

// Lists the entries of the requested library that pass the limits, in
// library order, a page at a time (7 airports or 20 VORs): PgDn shows the
// next page or, after the last, goes back; PgUp starts again from the first
// entry; Esc goes back to the selection screen.
Screen exportToDisplay(ExportContext& context);

}  // namespace libexport
