#pragma once

#include "libexport/export_context.h"

namespace libexport {

// Alt-X on the selection screen: refuses a form that cannot be exported with
// its message, asks about a state that is not a U.S. state, and otherwise
// sets the export request and returns the chosen output.
Screen checkExportRequest(ExportContext& context);

}  // namespace libexport
