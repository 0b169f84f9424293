#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "suite/host/pdf/paper_size.h"
#include "suite/host/pdf/printed_pages.h"

typedef struct _HPDF_Doc_Rec* HPDF_Doc;
typedef struct _HPDF_Dict_Rec* HPDF_Dict;
typedef struct _HPDF_Stream_Rec* HPDF_Stream;

namespace suite::host {

// The sheets of a report set as the pages of a PDF document, in DejaVu Sans
// Mono (found through fontconfig, embedded as the subset the pages use), with
// every CP437 glyph as the screen shows it. A sheet holds lines() lines of
// kColumns columns, centred on the paper.
//
// Each page leaves memory when it is added: its text is deflated and written
// at once to a spool (an unnamed file beside the document), and only its
// size is kept. libharu makes the font, its encoding and the document's
// information; when the document ends they are written first, as a document
// of their own, and the pages follow as its update: every page, a page tree
// of kPagesPerNode kids a node (so that any number of pages fits, where
// libharu's own tree holds 32 767), the catalogue and the cross-reference
// table. The room the document can take on the disk at most is reserved in
// the file as each page is added: a disk that fills shows at the page that
// did not fit, and the document, once every page is in, is written into room
// it already holds.
class PdfDocument {
 public:
  static constexpr int kColumns = 80;
  static constexpr double kFontSize = 10;
  static constexpr double kLinePitch = 12;  // six lines an inch
  static constexpr double kTopMargin = 36;
  static constexpr std::uint64_t kPagesPerNode = 32;

  // Why a document could not start.
  enum class Refusal { none, fontMissing, library, disk };

  // A document written to the open, empty file descriptor (which stays the
  // caller's) in spoolDirectory, on paper; nothing when the font cannot be
  // found, the library refuses, or the disk has no room for the smallest
  // document (refusal says which, error the disk's errno).
  static std::unique_ptr<PdfDocument> start(int descriptor, const std::string& spoolDirectory,
                                            PaperSize paper, const std::string& title,
                                            const std::string& creator, Refusal& refusal, int& error);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // How many lines a sheet of this paper holds.
  int lines() const { return lines_; }
  void addPage(const PrintedPages::Sheet& sheet);
  std::uint64_t pageCount() const { return pageBytes_.size(); }
  // Ends the document: the font, every page and the page tree written, and
  // the file cut to them. True when every byte of it went to the file.
  bool finish();
  // The errno of the disk's refusal, 0 while the disk took everything.
  int writeError() const { return writeError_; }
  // libharu's error number, 0 while it made everything asked of it.
  unsigned long libraryError() const { return libraryError_; }
  bool failed() const { return writeError_ != 0 || libraryError_ != 0; }

 private:
  class FileOutput;
  PdfDocument(int descriptor, PaperSize paper);
  Refusal setUp(const std::string& spoolDirectory, const std::string& title, const std::string& creator);
  bool openSpool(const std::string& directory, const std::string& title);
  bool reserve(std::uint64_t bytes);
  bool writeAll(int descriptor, const unsigned char* data, std::size_t length);
  bool writeFontAndInformation();
  struct UpdateObjects;
  bool writePages(FileOutput& out);
  static void beginObject(FileOutput& out, UpdateObjects& objects, std::uint64_t object);
  bool writePage(FileOutput& out, UpdateObjects& objects, std::uint64_t page, off_t& spooled);
  static void writePageTree(FileOutput& out, UpdateObjects& objects);
  bool writeCrossReferences(FileOutput& out, const UpdateObjects& objects);
  static void onLibraryError(unsigned long error, unsigned long detail, void* document);
  static unsigned long spoolText(HPDF_Stream stream, const unsigned char* data, unsigned int length);

  int descriptor_;
  int spool_ = -1;
  PaperSize paper_;
  int lines_ = 0;
  HPDF_Doc pdf_ = nullptr;
  HPDF_Dict font_ = nullptr;
  HPDF_Stream text_ = nullptr;     // the page being set
  HPDF_Stream spooled_ = nullptr;  // writes to the spool
  double advance_ = 0;
  double left_ = 0;
  double baseline_ = 0;
  std::vector<std::uint32_t> pageBytes_;  // each page's deflated text, in the spool in order
  std::uint64_t spooledBytes_ = 0;
  std::uint64_t needed_ = 0;    // the most the document can take on the disk
  std::uint64_t reserved_ = 0;  // the room the file holds for it
  int writeError_ = 0;
  unsigned long libraryError_ = 0;
};

}  // namespace suite::host
