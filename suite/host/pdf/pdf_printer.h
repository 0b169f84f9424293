#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "suite/devices/printer.h"
#include "suite/host/pdf/pdf_document.h"
#include "suite/host/pdf/printed_pages.h"

namespace suite::host {

// The printer destination "pdf:DIR": every report, from its first byte (the
// printer-ready probe) to its end, becomes one PDF file in DIR named by the
// program and the time the report began, PROGRAM-YYYYMMDD-HHMMSS.pdf (with
// -2, -3, ... before ".pdf" when that name is taken: no file is ever
// replaced). The pages are those the bytes make on the system's paper
// (PrintedPages, systemPaper). The document is written as a hidden temporary
// in DIR and given its name only when the report ends, whichever way it ends,
// so a report stopped early is a whole PDF of what was printed and a name
// never stands for a part of one.
//
// The temporary is locked while its report is on its way; a report's start
// removes every temporary in DIR that no living process holds (left by a
// program that was killed).
//
// Status bytes as the BIOS gives them: time-out while DIR is missing, not a
// directory or not writable, or the font cannot be found (fonts-dejavu-core);
// out of paper when the disk fills, I/O error for any other failed write; the
// temporary is removed at the failure, and the failure lasts until the report
// ends. The end of the report answers the same way when the document cannot
// be written whole or given its name. Each problem's reason, in words, is
// kept for the end of the program (notes).
class PdfPrinterPort : public PrinterPort {
 public:
  PdfPrinterPort(std::filesystem::path directory, std::string programName);
  ~PdfPrinterPort() override;
  PdfPrinterPort(const PdfPrinterPort&) = delete;
  PdfPrinterPort& operator=(const PdfPrinterPort&) = delete;

  std::uint8_t status() override;
  PrinterSent send(std::string_view text) override;
  std::uint8_t endReport() override;
  std::vector<std::string> notes() const override { return notes_; }

  // The file the last complete report went to; empty before one.
  const std::filesystem::path& lastDocument() const { return lastDocument_; }

 private:
  // 0 once the report's document is open, else the failing status.
  std::uint8_t open();
  void fail(int error);
  // 0 once the document has its name, else the errno of the refusal.
  int publish();
  void discard();
  void note(const std::string& problem);
  void noteWriteFailure(int error);

  std::filesystem::path directory_;
  std::string programName_;
  int fd_ = -1;
  std::filesystem::path temporary_;
  std::string baseName_;  // PROGRAM-YYYYMMDD-HHMMSS
  std::unique_ptr<PdfDocument> document_;
  std::unique_ptr<PrintedPages> pages_;
  bool printed_ = false;
  std::uint8_t failure_ = 0;
  std::filesystem::path lastDocument_;
  std::vector<std::string> notes_;
};

// The port of the destination "pdf:DIR" (DIR relative to currentDirectory;
// "pdf:" alone is the current directory), or nothing for any other destination.
std::unique_ptr<PrinterPort> pdfPrinterPort(const std::string& destination,
                                            const std::filesystem::path& currentDirectory,
                                            const std::string& programName);

}  // namespace suite::host
