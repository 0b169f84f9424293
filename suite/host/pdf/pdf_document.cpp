#include "suite/host/pdf/pdf_document.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_encoder.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "suite/text/cp437.h"

namespace suite::host {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kEncodingName = "CP437";
// What a document takes on the disk beside its pages and its font at most:
// the catalogue, the page tree, the encoding with a name for every glyph,
// the glyph widths, the information and the cross-reference table.
constexpr std::uint64_t kDocumentBytes = 16 << 10;
// What each page adds beside its deflated text: the page, the head of its
// text, their cross-reference entries and the page's share of the tree.
constexpr std::uint64_t kPageBytes = 512;
// A page's text is set in pieces of this size (about one sheet).
constexpr HPDF_UINT kTextBufferBytes = 4096;
// Room is reserved ahead in steps of this size when the disk has it.
constexpr std::uint64_t kReserveStep = 1 << 20;

// fontconfig keeps the configuration it loads for the program's run; it is
// given back when the program ends (every document is gone by then), so that
// a leak check sees only real leaks.
struct FontLibrary {
  ~FontLibrary() { FcFini(); }
};

// The file of DejaVu Sans Mono as fontconfig finds it; nothing when
// fontconfig has only another font to offer.
std::optional<std::string> monospacedFontFile() {
  static const FontLibrary kGivenBackAtTheEnd;
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (found == nullptr) return std::nullopt;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  std::optional<std::string> path;
  if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) == 0 &&
      FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  FcPatternDestroy(found);
  return path;
}

// Glyph names that stand for two characters each: a viewer may draw either
// character's glyph for the name, so the font's subset holds both.
constexpr HPDF_UNICODE kTwinCharacters[] = {0x2126, 0x03BC, 0x2219, 0x00A0};

// A single-byte encoding of the code page: the Windows encoding with every
// byte from 1 to 255 that differs from it named in the font's differences, so
// that a viewer finds each glyph, and a reader of the text each character,
// by its glyph name.
HPDF_STATUS registerCodePage(HPDF_Doc pdf) {
  HPDF_Encoder encoder = HPDF_BasicEncoder_New(pdf->mmgr, HPDF_ENCODING_WIN_ANSI);
  if (encoder == nullptr) return HPDF_GetError(pdf);
  std::strcpy(encoder->name, kEncodingName);
  auto* codes = static_cast<HPDF_BasicEncoderAttr>(encoder->attr);
  codes->first_char = 1;
  for (int byte = 1; byte < 256; ++byte) {
    const auto character = static_cast<HPDF_UNICODE>(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    if (codes->unicode_map[byte] == character) continue;
    codes->unicode_map[byte] = character;
    codes->differences[byte] = 1;
  }
  codes->has_differences = HPDF_TRUE;
  return HPDF_Doc_RegisterEncoder(pdf, encoder);
}

// The local time now, with its offset from UTC, as the document's date.
HPDF_Date creationDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long offset = local.tm_gmtoff / 60;
  return HPDF_Date{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec,
                   offset == 0 ? 'Z' : (offset > 0 ? '+' : '-'),
                   static_cast<HPDF_INT>(std::labs(offset) / 60),
                   static_cast<HPDF_INT>(std::labs(offset) % 60)};
}

std::uint64_t fileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Formats a number of points as a PDF number, at most four decimals.
std::string points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

std::string reference(std::uint64_t object) { return std::to_string(object) + " 0 R"; }

// The unnamed file a document spools its pages to, in directory: one that
// goes with its descriptor, or, where the file system has none, a hidden
// temporary removed at once.
int unnamedFile(const std::string& directory, const std::string& title) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = directory + "/." + title + "-XXXXXX.part";
  const int named = ::mkostemps(name.data(), 5, O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

// Writes the update after the font's document, buffered, knowing where
// each byte goes in the file.
class PdfDocument::FileOutput {
 public:
  FileOutput(PdfDocument& document, std::uint64_t offset) : document_(document), offset_(offset) {}
  std::uint64_t offset() const { return offset_ + buffer_.size(); }
  void put(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushBytes) flush();
  }
  bool flush() {
    if (!ok_) return false;
    ok_ = document_.writeAll(document_.descriptor_, reinterpret_cast<const unsigned char*>(buffer_.data()),
                             buffer_.size());
    offset_ += buffer_.size();
    buffer_.clear();
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  static constexpr std::size_t kFlushBytes = 1 << 16;
  PdfDocument& document_;
  std::uint64_t offset_;
  std::string buffer_;
  bool ok_ = true;
};

PdfDocument::PdfDocument(int descriptor, PaperSize paper) : descriptor_(descriptor), paper_(paper) {
  lines_ = static_cast<int>((paper.height - 2 * kTopMargin) / kLinePitch);
}

std::unique_ptr<PdfDocument> PdfDocument::start(int descriptor, const std::string& spoolDirectory,
                                                PaperSize paper, const std::string& title,
                                                const std::string& creator, Refusal& refusal, int& error) {
  std::unique_ptr<PdfDocument> document(new PdfDocument(descriptor, paper));
  refusal = document->setUp(spoolDirectory, title, creator);
  error = document->writeError_;
  if (refusal != Refusal::none) return nullptr;
  return document;
}

void PdfDocument::onLibraryError(unsigned long error, unsigned long, void* document) {
  auto* self = static_cast<PdfDocument*>(document);
  if (self->libraryError_ == 0) self->libraryError_ = error;
}

PdfDocument::Refusal PdfDocument::setUp(const std::string& spoolDirectory, const std::string& title,
                                        const std::string& creator) {
  const std::optional<std::string> fontFile = monospacedFontFile();
  if (!fontFile) return Refusal::fontMissing;
  pdf_ = HPDF_New(&PdfDocument::onLibraryError, this);
  if (pdf_ == nullptr) return Refusal::library;
  HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, title.c_str());
  HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, creator.c_str());
  HPDF_SetInfoDateAttr(pdf_, HPDF_INFO_CREATION_DATE, creationDate());
  registerCodePage(pdf_);
  const char* fontName = HPDF_LoadTTFontFromFile(pdf_, fontFile->c_str(), HPDF_TRUE);
  if (fontName != nullptr) font_ = HPDF_GetFont(pdf_, fontName, kEncodingName);
  if (font_ == nullptr || libraryError_ != 0) return Refusal::library;
  const HPDF_FontDef face = static_cast<HPDF_FontAttr>(font_->attr)->fontdef;
  for (const HPDF_UNICODE twin : kTwinCharacters) HPDF_TTFontDef_GetCharWidth(face, twin);
  spooled_ = HPDF_CallbackWriter_New(pdf_->mmgr, &PdfDocument::spoolText, this);
  if (spooled_ == nullptr) return Refusal::library;

  advance_ = HPDF_Font_TextWidth(font_, reinterpret_cast<const HPDF_BYTE*>("M"), 1).width * kFontSize / 1000;
  left_ = (paper_.width - kColumns * advance_) / 2;
  baseline_ = kTopMargin + HPDF_Font_GetAscent(font_) * kFontSize / 1000;
  if (!openSpool(spoolDirectory, title)) return Refusal::disk;
  // The font goes into the document as a subset of its file: never more.
  return reserve(kDocumentBytes + fileSize(*fontFile)) ? Refusal::none : Refusal::disk;
}

bool PdfDocument::openSpool(const std::string& directory, const std::string& title) {
  spool_ = unnamedFile(directory, title);
  if (spool_ < 0) writeError_ = errno;
  return spool_ >= 0;
}

PdfDocument::~PdfDocument() {
  if (text_ != nullptr) HPDF_Stream_Free(text_);
  if (spooled_ != nullptr) HPDF_Stream_Free(spooled_);
  if (pdf_ != nullptr) HPDF_Free(pdf_);
  if (spool_ >= 0) ::close(spool_);
}

unsigned long PdfDocument::spoolText(HPDF_Stream stream, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<PdfDocument*>(stream->attr);
  if (!self->writeAll(self->spool_, data, length)) return HPDF_FILE_IO_ERROR;
  self->pageBytes_.back() += length;
  return HPDF_OK;
}

// The page's text, set as libharu sets a line of text (each line moved to
// from the last; the font marks each glyph it shows for the subset), is
// deflated into the spool; the page keeps only its size.
void PdfDocument::addPage(const PrintedPages::Sheet& sheet) {
  if (failed()) return;
  text_ = HPDF_MemStream_New(pdf_->mmgr, kTextBufferBytes);
  if (text_ == nullptr) return;
  HPDF_Stream_WriteStr(text_, "BT\012/F1 ");
  HPDF_Stream_WriteReal(text_, static_cast<HPDF_REAL>(kFontSize));
  HPDF_Stream_WriteStr(text_, " Tf\012");
  std::string shown;
  double x = 0;  // where the last line began, as the text moves on from it
  double y = 0;
  for (std::size_t line = 0; line < sheet.size(); ++line) {
    // The blanks before a glyph are glyphs too, so that a reader of the
    // text sees them; those after the last glyph place nothing.
    const std::size_t end = sheet[line].find_last_not_of(' ');
    if (end == std::string::npos) continue;
    shown.assign(sheet[line], 0, end + 1);
    const double baseline = paper_.height - baseline_ - static_cast<double>(line) * kLinePitch;
    HPDF_Font_TextWidth(font_, reinterpret_cast<const HPDF_BYTE*>(shown.data()),
                        static_cast<HPDF_UINT>(shown.size()));
    HPDF_Stream_WriteReal(text_, static_cast<HPDF_REAL>(left_ - x));
    HPDF_Stream_WriteChar(text_, ' ');
    HPDF_Stream_WriteReal(text_, static_cast<HPDF_REAL>(baseline - y));
    HPDF_Stream_WriteStr(text_, " Td\012");
    HPDF_Stream_WriteEscapeText2(text_, shown.data(), static_cast<HPDF_UINT>(shown.size()));
    HPDF_Stream_WriteStr(text_, " Tj\012");
    x = left_;
    y = baseline;
  }
  HPDF_Stream_WriteStr(text_, "ET\012");
  pageBytes_.push_back(0);
  HPDF_Stream_WriteToStream(text_, spooled_, HPDF_STREAM_FILTER_FLATE_DECODE, nullptr);
  HPDF_Stream_Free(text_);
  text_ = nullptr;
  if (failed()) return;
  spooledBytes_ += pageBytes_.back();
  reserve(needed_ + pageBytes_.back() + kPageBytes);
}

// Makes the file hold room for bytes of document (a step more when the disk
// has it); false, with the disk's refusal kept, when it has not.
bool PdfDocument::reserve(std::uint64_t bytes) {
  needed_ = bytes;
  if (needed_ <= reserved_) return true;
  int refused = 0;
  for (const std::uint64_t room : {needed_ + kReserveStep, needed_}) {
    do {
      refused = ::posix_fallocate(descriptor_, 0, static_cast<off_t>(room));
    } while (refused == EINTR);
    if (refused == 0) {
      reserved_ = room;
      return true;
    }
  }
  writeError_ = refused;
  return false;
}

bool PdfDocument::writeAll(int descriptor, const unsigned char* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t wrote = ::write(descriptor, data + done, length - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      writeError_ = wrote < 0 ? errno : EIO;
      return false;
    }
  }
  return true;
}

// libharu's document: the font with the glyphs the pages show, its encoding
// and the information, with a page tree of no pages; from the first byte of
// the file.
bool PdfDocument::writeFontAndInformation() {
  if (HPDF_SaveToStream(pdf_) != HPDF_OK) return false;
  const std::uint64_t size = HPDF_GetStreamSize(pdf_);
  std::vector<unsigned char> piece(1 << 16);
  for (std::uint64_t written = 0; written < size;) {
    auto length = static_cast<HPDF_UINT32>(std::min<std::uint64_t>(piece.size(), size - written));
    if (HPDF_ReadFromStream(pdf_, piece.data(), &length) != HPDF_OK || length == 0) {
      if (libraryError_ == 0)
        libraryError_ = HPDF_GetError(pdf_) != 0 ? HPDF_GetError(pdf_) : HPDF_FILE_IO_ERROR;
      return false;
    }
    if (!writeAll(descriptor_, piece.data(), length)) return false;
    written += length;
  }
  return true;
}

// The objects of the update, numbered on from libharu's: the resources the
// pages share, the catalogue, each page and its text, then the page tree a
// level at a time from the nodes above the pages to the root.
struct PdfDocument::UpdateObjects {
  UpdateObjects(std::uint64_t firstObject, std::uint64_t pageCount) : first(firstObject), pages(pageCount) {
    std::uint64_t next = page(pages);
    for (std::uint64_t below = pages; levelNodes.empty() || below > 1;) {
      below = (below + kPagesPerNode - 1) / kPagesPerNode;
      levelNodes.push_back(below);
      levelFirst.push_back(next);
      next += below;
    }
    offsets.resize(root() + 1 - first);
  }
  std::uint64_t resources() const { return first; }
  std::uint64_t catalogue() const { return first + 1; }
  std::uint64_t page(std::uint64_t index) const { return first + 2 + 2 * index; }
  std::uint64_t text(std::uint64_t index) const { return page(index) + 1; }
  std::uint64_t node(std::size_t level, std::uint64_t index) const { return levelFirst[level] + index; }
  std::uint64_t root() const { return node(levelNodes.size() - 1, 0); }

  std::uint64_t first;
  std::uint64_t pages;
  std::vector<std::uint64_t> levelNodes;  // how many nodes each level of the tree has
  std::vector<std::uint64_t> levelFirst;  // the first node's object of each level
  std::vector<std::uint64_t> offsets;     // where each object of the update starts in the file
};

void PdfDocument::beginObject(FileOutput& out, UpdateObjects& objects, std::uint64_t object) {
  objects.offsets[object - objects.first] = out.offset();
  out.put(std::to_string(object) + " 0 obj\012");
}

// The update that holds the pages, after libharu's document.
bool PdfDocument::writePages(FileOutput& out) {
  UpdateObjects objects(pdf_->xref->entries->count, pageBytes_.size());
  beginObject(out, objects, objects.resources());
  out.put("<<\012/Font << /F1 " + reference(font_->header.obj_id & 0x00FFFFFF) +
          " >>\012/ProcSet [ /PDF /Text ]\012>>\012endobj\012");
  beginObject(out, objects, objects.catalogue());
  out.put("<<\012/Type /Catalog\012/Pages " + reference(objects.root()) + "\012>>\012endobj\012");
  off_t spooled = 0;
  for (std::uint64_t page = 0; page < objects.pages; ++page) {
    if (!writePage(out, objects, page, spooled)) return false;
  }
  writePageTree(out, objects);
  return writeCrossReferences(out, objects);
}

// A page and its text, copied from where it starts in the spool.
bool PdfDocument::writePage(FileOutput& out, UpdateObjects& objects, std::uint64_t page, off_t& spooled) {
  beginObject(out, objects, objects.page(page));
  out.put("<<\012/Type /Page\012/MediaBox [ 0 0 " + points(paper_.width) + ' ' + points(paper_.height) +
          " ]\012/Contents " + reference(objects.text(page)) + "\012/Resources " +
          reference(objects.resources()) + "\012/Parent " + reference(objects.node(0, page / kPagesPerNode)) +
          "\012>>\012endobj\012");
  beginObject(out, objects, objects.text(page));
  out.put("<<\012/Length " + std::to_string(pageBytes_[page]) +
          "\012/Filter /FlateDecode\012>>\012stream\015\012");
  char piece[1 << 14];
  for (std::uint32_t left = pageBytes_[page]; left > 0;) {
    const ssize_t got = ::pread(spool_, piece, std::min<std::size_t>(left, sizeof piece), spooled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      writeError_ = got < 0 ? errno : EIO;
      return false;
    }
    out.put(std::string_view(piece, static_cast<std::size_t>(got)));
    spooled += got;
    left -= static_cast<std::uint32_t>(got);
  }
  out.put("\015\012endstream\012endobj\012");
  return out.ok();
}

// Each node holds up to kPagesPerNode kids and counts the pages below it.
void PdfDocument::writePageTree(FileOutput& out, UpdateObjects& objects) {
  std::uint64_t span = 1;  // the pages below a kid of this level's nodes
  for (std::size_t level = 0; level < objects.levelNodes.size(); ++level) {
    const std::uint64_t kids = level == 0 ? objects.pages : objects.levelNodes[level - 1];
    for (std::uint64_t index = 0; index < objects.levelNodes[level]; ++index) {
      beginObject(out, objects, objects.node(level, index));
      out.put("<<\012/Type /Pages\012/Kids [");
      const std::uint64_t first = index * kPagesPerNode;
      const std::uint64_t last = std::min(kids, first + kPagesPerNode);
      for (std::uint64_t kid = first; kid < last; ++kid)
        out.put(' ' + reference(level == 0 ? objects.page(kid) : objects.node(level - 1, kid)));
      const std::uint64_t below = std::min(objects.pages, last * span) - first * span;
      out.put(" ]\012/Count " + std::to_string(below) + "\012");
      if (level + 1 < objects.levelNodes.size())
        out.put("/Parent " + reference(objects.node(level + 1, index / kPagesPerNode)) + "\012");
      out.put(">>\012endobj\012");
    }
    span *= kPagesPerNode;
  }
}

// The update's section of the cross-reference table and its trailer, which
// leads on to libharu's section.
bool PdfDocument::writeCrossReferences(FileOutput& out, const UpdateObjects& objects) {
  const std::uint64_t table = out.offset();
  // The table gives each offset in ten digits: a document ends before 10 GB.
  if (table >= 10'000'000'000ULL) {
    writeError_ = EFBIG;
    return false;
  }
  out.put("xref\012" + std::to_string(objects.first) + ' ' + std::to_string(objects.offsets.size()) + "\012");
  for (const std::uint64_t offset : objects.offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n\015\012", static_cast<unsigned long long>(offset));
    out.put(entry);
  }
  out.put("trailer\012<<\012/Root " + reference(objects.catalogue()) + "\012/Info " +
          reference(pdf_->info->header.obj_id & 0x00FFFFFF) + "\012/Size " +
          std::to_string(objects.root() + 1) + "\012/Prev " + std::to_string(pdf_->xref->addr) +
          "\012>>\012startxref\012" + std::to_string(table) + "\012%%EOF\012");
  return out.flush();
}

bool PdfDocument::finish() {
  if (failed()) return false;
  if (!writeFontAndInformation()) return false;
  FileOutput out(*this, HPDF_GetStreamSize(pdf_));
  if (!writePages(out)) return false;
  if (::ftruncate(descriptor_, static_cast<off_t>(out.offset())) != 0) {
    writeError_ = errno;
    return false;
  }
  return true;
}

}  // namespace suite::host
