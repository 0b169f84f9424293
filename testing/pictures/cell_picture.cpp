/*
 * Paints a grid of text cells into an RGB image with cairo and saves it as a PNG. The font is
 * first stretched so that one glyph box equals one cell box, which lets every later position be a
 * plain multiple of the cell size. Cells are then painted row by row, background before glyph, and
 * drawing errors are looked at once after the loop. The finished image goes to a neighbouring
 * ".part" file that is renamed into place. A cell's blinking flag does not affect the picture.
 */
#include "testing/pictures/cell_picture.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>

#include "suite/text/utf8.h"

namespace suite::pictures {
namespace {

struct Rgb {
  double red, green, blue;
};

// The PC text-mode palette (VGA), by ANSI colour number.
constexpr std::array<std::array<int, 3>, 16> kPalette = {{{0, 0, 0},
                                                          {170, 0, 0},
                                                          {0, 170, 0},
                                                          {170, 85, 0},
                                                          {0, 0, 170},
                                                          {170, 0, 170},
                                                          {0, 170, 170},
                                                          {170, 170, 170},
                                                          {85, 85, 85},
                                                          {255, 85, 85},
                                                          {85, 255, 85},
                                                          {255, 255, 85},
                                                          {85, 85, 255},
                                                          {255, 85, 255},
                                                          {85, 255, 255},
                                                          {255, 255, 255}}};

// A cell's box in pixels, and the font size that fills it.
constexpr double kCellWidth = 10;
constexpr double kCellHeight = 20;

// Colour must be 0 to 15, since it indexes the palette without a check. Cairo wants channels from
// 0 to 1, so 170 becomes 170 / 255, about 0.67.
void useColour(cairo_t* cr, int colour) {
  const auto& rgb = kPalette[static_cast<std::size_t>(colour)];
  cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
}

// Scales the font so that one advance is a cell's width and ascent plus
// descent its height. The metrics are read unhinted, at a size where they
// are exact.
void fitFontToCell(cairo_t* cr) {
  constexpr double kMeasuredSize = 100;
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
      cairo_font_options_create(), cairo_font_options_destroy);
  // Must be set on the context before the extents are read: hinted metrics are rounded to whole
  // pixels, and the scale worked out from them would be slightly off.
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options.get());
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kMeasuredSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t letter;
  cairo_text_extents(cr, "M", &letter);
  cairo_matrix_t matrix;
  // Width and height scale separately. If M advanced 60 at size 100, the horizontal scale would be
  // 100 * 10 / 60, about 16.7.
  cairo_matrix_init_scale(&matrix, kMeasuredSize * kCellWidth / letter.x_advance,
                          kMeasuredSize * kCellHeight / (font.ascent + font.descent));
  cairo_set_font_matrix(cr, &matrix);
}

}  // namespace

std::string writePicture(const ScreenCells& cells, const std::filesystem::path& path) {
  // A screen of 80 columns and 25 rows gives 800 x 500 pixels.
  const int width = static_cast<int>(kCellWidth) * cells.columns;
  const int height = static_cast<int>(kCellHeight) * static_cast<int>(cells.rows.size());
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = context.get();
  fitFontToCell(cr);
  cairo_font_extents_t font;
  // Read again after the fit, because the baseline below needs the ascent of the scaled font, not
  // of the measured one.
  cairo_font_extents(cr, &font);
  for (std::size_t row = 0; row < cells.rows.size(); ++row) {
    for (std::size_t column = 0; column < cells.rows[row].size(); ++column) {
      const Cell& cell = cells.rows[row][column];
      const double x = kCellWidth * static_cast<double>(column);
      const double y = kCellHeight * static_cast<double>(row);
      // The background also covers whatever a glyph drawn earlier, to the left or above, let spill
      // into this box.
      useColour(cr, cell.background);
      cairo_rectangle(cr, x, y, kCellWidth, kCellHeight);
      cairo_fill(cr);
      if (cell.character == U' ') continue;
      useColour(cr, cell.foreground);
      // Cairo places text by its baseline, which lies one ascent below the top of the cell.
      cairo_move_to(cr, x, y + font.ascent);
      std::string glyph;
      appendUtf8(glyph, cell.character);
      cairo_show_text(cr, glyph.c_str());
    }
  }
  // A cairo context keeps its first error and ignores later drawing, so one check here covers the
  // font setup and the whole loop.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(cairo_status(cr));
  std::filesystem::path part = path;
  part += ".part";
  if (const cairo_status_t written = cairo_surface_write_to_png(surface.get(), part.c_str());
      written != CAIRO_STATUS_SUCCESS)
    return part.string() + ": " + cairo_status_to_string(written);
  std::error_code renamed;
  std::filesystem::rename(part, path, renamed);
  if (renamed) {
    std::filesystem::remove(part, renamed);
    return path.string() + ": " + renamed.message();
  }
  return "";
}

}  // namespace suite::pictures
