#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "suite/host/pdf/paper_size.h"
#include "suite/host/pdf/printed_pages.h"

typedef struct _HPDF_Doc_Rec* HPDF_Doc;
typedef struct _HPDF_Dict_Rec* HPDF_Dict;

namespace suite::host {

// The sheets of a report set as the pages of a PDF document (libharu), in
// DejaVu Sans Mono (found through fontconfig, embedded), with every CP437
// glyph as the screen shows it. A sheet holds lines() lines of kColumns
// columns, centred on the paper.
//
// The pages are kept until the document ends and written then, but the room
// they can take on the disk at most is reserved in the file as each page is
// added: a disk that fills shows at the page that did not fit, and the
// document, once every page is in, is written into room it already holds.
class PdfDocument {
 public:
  static constexpr int kColumns = 80;
  static constexpr double kFontSize = 10;
  static constexpr double kLinePitch = 12;  // six lines an inch
  static constexpr double kTopMargin = 36;

  // A document written to the open, empty file descriptor (which stays the
  // caller's), on paper; nothing when the font cannot be found, the library
  // refuses, or the disk has no room for the smallest document (ENOSPC).
  static std::unique_ptr<PdfDocument> start(int descriptor, PaperSize paper, const std::string& title,
                                            const std::string& creator, int& error);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // How many lines a sheet of this paper holds.
  int lines() const { return lines_; }
  void addPage(const PrintedPages::Sheet& sheet);
  // Ends the document: every page, the font and the page tree written, and
  // the file cut to them. True when every byte of it went to the file.
  bool finish();
  // The errno of the disk's refusal, 0 while the disk took everything.
  int writeError() const { return writeError_; }
  bool failed() const { return writeError_ != 0 || libraryFailed_; }

 private:
  PdfDocument(int descriptor, PaperSize paper);
  bool setUp(const std::string& title, const std::string& creator);
  bool reserve(std::uint64_t bytes);
  bool writeAll(const unsigned char* data, std::size_t length);
  static void libraryError(unsigned long error, unsigned long detail, void* document);

  int descriptor_;
  PaperSize paper_;
  int lines_ = 0;
  HPDF_Doc pdf_ = nullptr;
  HPDF_Dict font_ = nullptr;
  double advance_ = 0;
  double left_ = 0;
  double baseline_ = 0;
  std::uint64_t needed_ = 0;    // the most the document can take on the disk
  std::uint64_t reserved_ = 0;  // the room the file holds for it
  int writeError_ = 0;
  bool libraryFailed_ = false;
};

}  // namespace suite::host
