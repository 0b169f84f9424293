#pragma once

#include "suite/devices/printer.h"

// The one entry of the module avpdf.so: the port of a "pdf:DIR" destination
// (pdfPrinterPort), nothing for any other destination. The caller owns the
// port and deletes it.
extern "C" suite::PrinterPort* avpdfPrinterPort(const char* destination, const char* currentDirectory,
                                                const char* programName);

// The type of avpdfPrinterPort, as the loader finds it.
using AvpdfPrinterPort = decltype(&avpdfPrinterPort);
