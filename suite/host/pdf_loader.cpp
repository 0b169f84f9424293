/*
 * Reaches the PDF printer port through a module loaded at run time. A destination without the
 * prefix returns before any load; the first one with it loads the module, and the entry point
 * found, or its absence, serves all later calls.
 */
#include "suite/host/pdf_loader.h"

#include <dlfcn.h>

#include "suite/host/child_programs.h"
#include "suite/host/pdf/pdf_module.h"

namespace suite::host {
namespace {

constexpr std::string_view kPrefix = "pdf:";

// A pdf:DIR printer whose module is missing: never ready.
class UnavailablePrinterPort : public PrinterPort {
 public:
  std::uint8_t status() override { return printer_status::kTimeOut; }
  PrinterSent send(std::string_view) override { return {0, printer_status::kTimeOut}; }
  void endReport() override {}
};

AvpdfPrinterPort loadModule() {
  const std::filesystem::path module = runningProgramDirectory() / SUITE_MODULE_FROM_BINDIR / "avpdf.so";
  // RTLD_NOW makes a missing function fail here, not in the middle of a report.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  // Kept loaded for the whole run: the ports it makes use its code.
  return reinterpret_cast<AvpdfPrinterPort>(::dlsym(handle, "avpdfPrinterPort"));
}

}  // namespace

std::unique_ptr<PrinterPort> loadedPdfPrinterPort(const std::string& destination,
                                                  const std::filesystem::path& currentDirectory,
                                                  const std::string& programName) {
  if (destination.compare(0, kPrefix.size(), kPrefix) != 0) return nullptr;
  static const AvpdfPrinterPort factory = loadModule();
  if (factory == nullptr) return std::make_unique<UnavailablePrinterPort>();
  // The path's temporary string lives until the call returns, and the unique_ptr takes over the
  // port the module released.
  return std::unique_ptr<PrinterPort>(
      factory(destination.c_str(), currentDirectory.string().c_str(), programName.c_str()));
}

}  // namespace suite::host
