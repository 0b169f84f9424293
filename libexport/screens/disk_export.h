#pragma once

#include "libexport/export_context.h"

namespace libexport {

inline constexpr std::string_view kUnsortedExportFile = "avlx.$$$";
inline constexpr std::string_view kExportFile = "avlx.dat";

// Writes every entry of the requested library that passes the limits as one
// line into "avlx.$$$" and the lines sorted in byte order into "avlx.dat",
// which replaces the old one only once it is complete. With printAfterDisk
// the printed report follows from "avlx.dat". A failure to write "avlx.$$$"
// is a program-wide failure (61 for a full disk) and leaves the old
// "avlx.dat"; "avlx.$$$" never outlives the export.
Screen exportToDisk(ExportContext& context, bool printAfterDisk);

}  // namespace libexport
