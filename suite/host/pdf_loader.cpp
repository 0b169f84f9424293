/*
 * Turns a document printer destination into a port whose code lives in a shared library opened at
 * run time. The first such request loads the library and looks up its factory, and later ones
 * reuse that result. Without a factory the caller still gets a port, which answers time-out and
 * carries the reason in its notes.
 */
#include "suite/host/pdf_loader.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "suite/host/child_programs.h"
#include "suite/host/pdf/pdf_module.h"

namespace suite::host {
namespace {

// A pdf:DIR printer whose module is missing: never ready, and why.
class UnavailablePrinterPort : public PrinterPort {
 public:
  explicit UnavailablePrinterPort(std::string why) : why_(std::move(why)) {}
  std::uint8_t status() override { return printer_status::kTimeOut; }
  PrinterSent send(std::string_view) override { return {0, printer_status::kTimeOut}; }
  std::uint8_t endReport() override { return printer_status::kReady; }
  std::vector<std::string> notes() const override { return {why_}; }

 private:
  std::string why_;
};

struct Module {
  AvpdfPrinterPort factory = nullptr;
  std::string why;  // why it could not be loaded
};

Module loadModule() {
  const std::filesystem::path module = runningProgramDirectory() / SUITE_MODULE_FROM_BINDIR / "avpdf.so";
  // RTLD_NOW makes an unresolved function fail here, where the reason can be kept, not at a later
  // call.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Kept loaded for the whole run: the ports it makes use its code.
  auto* factory =
      handle != nullptr ? reinterpret_cast<AvpdfPrinterPort>(::dlsym(handle, "avpdfPrinterPort")) : nullptr;
  if (factory != nullptr) return {factory, {}};
  // Covers a failed dlopen and a missing symbol alike.
  const char* error = ::dlerror();
  return {nullptr,
          "the PDF module cannot be loaded: " + std::string(error != nullptr ? error : module.string())};
}

}  // namespace

std::unique_ptr<PrinterPort> loadedPdfPrinterPort(const std::string& destination,
                                                  const std::filesystem::path& currentDirectory,
                                                  const std::string& programName) {
  if (printerDestination(destination).kind != PrinterDestination::Kind::documents) return nullptr;
  // Initialized once, even with concurrent callers; a failed load is kept too and not retried.
  static const Module module = loadModule();
  if (module.factory == nullptr) return std::make_unique<UnavailablePrinterPort>(module.why);
  // The factory's raw pointer is owned from here and deleted through PrinterPort.
  return std::unique_ptr<PrinterPort>(
      module.factory(destination.c_str(), currentDirectory.string().c_str(), programName.c_str()));
}

}  // namespace suite::host
