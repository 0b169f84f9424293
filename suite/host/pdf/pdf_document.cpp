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
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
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
// What each page adds beside its text: its objects and their
// cross-reference entries, and what deflating its text can add.
constexpr std::uint64_t kPageBytes = 512;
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

// The room the document takes at most for the text of this page.
std::uint64_t pageBytes(HPDF_Page page) {
  const HPDF_Stream text = static_cast<HPDF_PageAttr>(page->attr)->stream;
  const std::uint64_t size = HPDF_Stream_Size(text);
  return size + size / 1000 + kPageBytes;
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

}  // namespace

PdfDocument::PdfDocument(int descriptor, PaperSize paper) : descriptor_(descriptor), paper_(paper) {
  lines_ = static_cast<int>((paper.height - 2 * kTopMargin) / kLinePitch);
}

std::unique_ptr<PdfDocument> PdfDocument::start(int descriptor, PaperSize paper, const std::string& title,
                                                const std::string& creator, int& error) {
  std::unique_ptr<PdfDocument> document(new PdfDocument(descriptor, paper));
  const bool ready = document->setUp(title, creator);
  error = document->writeError_;
  if (!ready) return nullptr;
  return document;
}

void PdfDocument::libraryError(unsigned long, unsigned long, void* document) {
  static_cast<PdfDocument*>(document)->libraryFailed_ = true;
}

bool PdfDocument::setUp(const std::string& title, const std::string& creator) {
  const std::optional<std::string> fontFile = monospacedFontFile();
  if (!fontFile) return false;
  pdf_ = HPDF_New(&PdfDocument::libraryError, this);
  if (pdf_ == nullptr) return false;
  HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, title.c_str());
  HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, creator.c_str());
  HPDF_SetInfoDateAttr(pdf_, HPDF_INFO_CREATION_DATE, creationDate());
  registerCodePage(pdf_);
  const char* fontName = HPDF_LoadTTFontFromFile(pdf_, fontFile->c_str(), HPDF_TRUE);
  if (fontName != nullptr) font_ = HPDF_GetFont(pdf_, fontName, kEncodingName);
  if (font_ == nullptr || libraryFailed_) return false;
  const HPDF_FontDef face = static_cast<HPDF_FontAttr>(font_->attr)->fontdef;
  for (const HPDF_UNICODE twin : kTwinCharacters) HPDF_TTFontDef_GetCharWidth(face, twin);

  advance_ = HPDF_Font_TextWidth(font_, reinterpret_cast<const HPDF_BYTE*>("M"), 1).width * kFontSize / 1000;
  left_ = (paper_.width - kColumns * advance_) / 2;
  baseline_ = kTopMargin + HPDF_Font_GetAscent(font_) * kFontSize / 1000;
  // The font goes into the document as a subset of its file: never more.
  return reserve(kDocumentBytes + fileSize(*fontFile));
}

PdfDocument::~PdfDocument() {
  if (pdf_ != nullptr) HPDF_Free(pdf_);
}

void PdfDocument::addPage(const PrintedPages::Sheet& sheet) {
  if (failed()) return;
  HPDF_Page page = HPDF_AddPage(pdf_);
  if (page == nullptr) return;
  HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(paper_.width));
  HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(paper_.height));
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, font_, kFontSize);
  std::string shown;
  for (std::size_t line = 0; line < sheet.size(); ++line) {
    // The blanks before a glyph are glyphs too, so that a reader of the
    // text sees them; those after the last glyph place nothing.
    const std::size_t end = sheet[line].find_last_not_of(' ');
    if (end == std::string::npos) continue;
    shown.assign(sheet[line], 0, end + 1);
    const double y = paper_.height - baseline_ - static_cast<double>(line) * kLinePitch;
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left_), static_cast<HPDF_REAL>(y), shown.c_str());
  }
  HPDF_Page_EndText(page);
  reserve(needed_ + pageBytes(page));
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

bool PdfDocument::writeAll(const unsigned char* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t wrote = ::write(descriptor_, data + done, length - done);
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

bool PdfDocument::finish() {
  if (failed()) return false;
  if (HPDF_SaveToStream(pdf_) != HPDF_OK) {
    libraryFailed_ = true;
    return false;
  }
  const std::uint64_t size = HPDF_GetStreamSize(pdf_);
  std::vector<unsigned char> piece(1 << 16);
  for (std::uint64_t written = 0; written < size;) {
    auto length = static_cast<HPDF_UINT32>(std::min<std::uint64_t>(piece.size(), size - written));
    if (HPDF_ReadFromStream(pdf_, piece.data(), &length) != HPDF_OK || length == 0) {
      libraryFailed_ = true;
      return false;
    }
    if (!writeAll(piece.data(), length)) return false;
    written += length;
  }
  if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
    writeError_ = errno;
    return false;
  }
  return true;
}

}  // namespace suite::host
