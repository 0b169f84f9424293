#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "suite/devices/printer.h"

namespace suite::host {

// The port of a "pdf:DIR" destination from the module avpdf.so, loaded at
// the first such destination from the module directory beside the programs
// (SUITE_MODULE_FROM_BINDIR); nothing for any other destination. A module
// that cannot be loaded makes a printer that is not ready (time-out), and
// the loader's reason its note.
std::unique_ptr<PrinterPort> loadedPdfPrinterPort(const std::string& destination,
                                                  const std::filesystem::path& currentDirectory,
                                                  const std::string& programName);

}  // namespace suite::host
