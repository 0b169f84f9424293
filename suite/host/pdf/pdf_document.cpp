#include "suite/host/pdf/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "suite/screen/cp437.h"

namespace suite::host {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The bytes go to the file in pieces of about this size.
constexpr std::size_t kWriteBytes = 1 << 16;

cairo_status_t writeToDocument(void* document, const unsigned char* data, unsigned int length) {
  return static_cast<PdfDocument*>(document)->take(data, length) ? CAIRO_STATUS_SUCCESS
                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

// fontconfig and cairo keep the fonts and the configuration they load for
// the program's run; they are given back when it ends (every document is gone
// by then), so that a leak check sees only real leaks.
struct FontLibraries {
  ~FontLibraries() {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

// DejaVu Sans Mono as fontconfig finds it; nothing when fontconfig has only
// another font to offer.
cairo_font_face_t* monospacedFace() {
  static const FontLibraries kGivenBackAtTheEnd;
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (found == nullptr) return nullptr;
  FcChar8* family = nullptr;
  cairo_font_face_t* face = nullptr;
  if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) == 0) {
    face = cairo_ft_font_face_create_for_pattern(found);
  }
  FcPatternDestroy(found);
  return face;
}

}  // namespace

PdfDocument::PdfDocument(int descriptor, PaperSize paper) : descriptor_(descriptor), paper_(paper) {
  lines_ = static_cast<int>((paper.height - 2 * kTopMargin) / kLinePitch);
}

std::unique_ptr<PdfDocument> PdfDocument::start(int descriptor, PaperSize paper, const std::string& title,
                                                const std::string& creator) {
  std::unique_ptr<PdfDocument> document(new PdfDocument(descriptor, paper));
  if (!document->setUp(title, creator)) return nullptr;
  return document;
}

bool PdfDocument::setUp(const std::string& title, const std::string& creator) {
  cairo_font_face_t* face = monospacedFace();
  if (face == nullptr) return false;
  surface_ = cairo_pdf_surface_create_for_stream(writeToDocument, this, paper_.width, paper_.height);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cr_ = cairo_create(surface_);
  cairo_set_font_face(cr_, face);
  cairo_font_face_destroy(face);
  cairo_set_font_size(cr_, kFontSize);
  cairo_set_source_rgb(cr_, 0, 0, 0);

  cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = utf8FromCp437(std::string(1, static_cast<char>(byte)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      glyphs_[static_cast<std::size_t>(byte)] = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
  }
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, "M", &extents);
  advance_ = extents.x_advance;
  cairo_font_extents_t sizes;
  cairo_font_extents(cr_, &sizes);
  left_ = (paper_.width - kColumns * advance_) / 2;
  baseline_ = kTopMargin + sizes.ascent;
  return !failed();
}

PdfDocument::~PdfDocument() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

bool PdfDocument::failed() const {
  return writeError_ != 0 || cairoFailed_ || surface_ == nullptr ||
         cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
         (cr_ != nullptr && cairo_status(cr_) != CAIRO_STATUS_SUCCESS);
}

void PdfDocument::addPage(const PrintedPages::Sheet& sheet) {
  std::vector<cairo_glyph_t> glyphs;
  for (std::size_t line = 0; line < sheet.size(); ++line) {
    const double y = baseline_ + static_cast<double>(line) * kLinePitch;
    const std::string& text = sheet[line];
    for (std::size_t column = 0; column < text.size(); ++column) {
      // The blanks are glyphs too, so that a reader of the text sees them.
      const unsigned long glyph = glyphs_[static_cast<unsigned char>(text[column])];
      glyphs.push_back({glyph, left_ + static_cast<double>(column) * advance_, y});
    }
  }
  if (!glyphs.empty()) cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_show_page(cr_);
}

bool PdfDocument::take(const unsigned char* data, unsigned int length) {
  if (writeError_ != 0) return false;
  buffer_.append(reinterpret_cast<const char*>(data), length);
  return buffer_.size() < kWriteBytes || flush();
}

bool PdfDocument::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t wrote = ::write(descriptor_, buffer_.data() + done, buffer_.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      writeError_ = wrote < 0 ? errno : EIO;
      return false;
    }
  }
  buffer_.clear();
  return true;
}

bool PdfDocument::finish() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  cairoFailed_ = cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS;
  return !failed() && flush();
}

}  // namespace suite::host
