#pragma once

#include <array>
#include <memory>
#include <string>

#include "suite/host/pdf/paper_size.h"
#include "suite/host/pdf/printed_pages.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace suite::host {

// The sheets of a report set as the pages of a PDF document, in DejaVu Sans
// Mono (found through fontconfig, embedded), with every CP437 glyph as the
// screen shows it. A sheet holds kLines lines of kColumns columns, centred on
// the paper. Each page goes to the file as it is done (through cairo's PDF
// surface), so a disk that fills shows at the page that did not fit.
class PdfDocument {
 public:
  static constexpr int kColumns = 80;
  static constexpr double kFontSize = 10;
  static constexpr double kLinePitch = 12;  // six lines an inch
  static constexpr double kTopMargin = 36;

  // A document written to the open file descriptor (which stays the caller's),
  // on paper; nothing when the font cannot be found or cairo refuses.
  static std::unique_ptr<PdfDocument> start(int descriptor, PaperSize paper, const std::string& title,
                                            const std::string& creator);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // How many lines a sheet of this paper holds.
  int lines() const { return lines_; }
  void addPage(const PrintedPages::Sheet& sheet);
  // Ends the document: the fonts, the page tree and the rest written. True
  // when every byte of it went to the file.
  bool finish();
  // The errno of the write that failed, 0 while every write went.
  int writeError() const { return writeError_; }
  bool failed() const;
  // Takes the bytes cairo writes; false when the file would not take them.
  bool take(const unsigned char* data, unsigned int length);

 private:
  PdfDocument(int descriptor, PaperSize paper);
  bool setUp(const std::string& title, const std::string& creator);
  bool flush();

  int descriptor_;
  PaperSize paper_;
  int lines_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::array<unsigned long, 256> glyphs_{};
  double advance_ = 0;
  double left_ = 0;
  double baseline_ = 0;
  std::string buffer_;
  int writeError_ = 0;
  bool cairoFailed_ = false;
};

}  // namespace suite::host
