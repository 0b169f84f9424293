// The PDF destination as a module: the printing programs load it (and with it
// libharu, fontconfig and libpaper) only when a printer is a pdf:DIR, so that
// every other start loads none of those libraries.
#include "suite/host/pdf/pdf_module.h"

#include "suite/host/pdf/pdf_printer.h"

extern "C" suite::PrinterPort* avpdfPrinterPort(const char* destination, const char* currentDirectory,
                                                const char* programName) {
  return suite::host::pdfPrinterPort(destination, currentDirectory, programName).release();
}
