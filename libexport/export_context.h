#pragma once

#include "libexport/model/color_schemes.h"
#include "libexport/model/library_indexes.h"
#include "libexport/model/selection_form.h"
#include "suite/program/platform.h"

namespace libexport {

// What the dispatch loop runs next. Screens return it.
enum class Screen {
  startUp,
  selection,
  diskExport,     // the disk file alone
  printerExport,  // the disk file, then the printed report from it
  displayExport,
  end,
};

// The export that the selection screen let through.
struct ExportRequest {
  LibraryKind exportLibrary = LibraryKind::airportLibrary;
  int exportCount = 0;
};

// The working values of one run of the export, handed to every screen. The
// program object owns it; the platform is borrowed from main.
struct ExportContext {
  explicit ExportContext(suite::Platform& machine) : platform(machine) {}

  suite::Platform& platform;
  ColorScheme scheme;
  LibraryIndexes indexes;
  SelectionForm form = defaultSelectionForm();
  int currentField = 1;
  ExportRequest request;

  const LibraryIndex& exportIndex() const { return indexes.of(request.exportLibrary); }
};

}  // namespace libexport
