#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "suite/devices/printer.h"

namespace suite::testing {

// The text of every page of a PDF as `pdftotext -layout` reads it back, each
// page as trimmedPage leaves it. Fails the test when pdftotext cannot read it.
std::vector<std::string> pdfPageTexts(const std::filesystem::path& pdf);

// The text of the PDF's pages first to last (counted from 1), as pdftotext
// reads it without a layout.
std::string pdfPagesText(const std::filesystem::path& pdf, int first, int last);

// The pages the bytes a printer destination gets make, as their text: split
// at the form feeds, the CP437 bytes as UTF-8, each page as trimmedPage leaves
// it; what follows the last form feed is a page only when it holds text.
std::vector<std::string> printedPageTexts(std::string_view bytes);

// A page's text with carriage returns and the blanks at line ends dropped,
// and the margins: the empty lines above its first line and below its last,
// and the blank columns left of every line (which a PDF holds only as room on
// the sheet).
std::string trimmedPage(std::string_view text);

// What the poppler tool (pdfinfo, pdffonts) says of the PDF.
std::string pdfToolSays(std::string_view tool, const std::filesystem::path& pdf);

// The PDF files in directory, by name; hidden files are not listed.
std::vector<std::filesystem::path> pdfFilesIn(const std::filesystem::path& directory);

// The printers of a machine whose printer 1 is port (a PDF destination under
// test); the others are not there.
class OnePrinter : public Printers {
 public:
  explicit OnePrinter(PrinterPort& port) : port_(port) {}
  PrinterPort* port(int printerNumber) override { return printerNumber == 1 ? &port_ : nullptr; }

 private:
  PrinterPort& port_;
};

}  // namespace suite::testing
