#include "suite/host/pdf/paper_size.h"

#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace suite::host {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The paper libpaper names, when it names one it knows: A4 for the ISO
// sizes (A, B and C series), Letter for the others.
std::optional<PaperSize> libpaperPaper() {
  paperinit();
  std::optional<PaperSize> paper;
  if (char* name = systempapername(); name != nullptr) {
    if (const struct paper* info = paperinfo(name); info != nullptr) {
      const char* known = papername(info);
      const bool iso =
          std::strchr("abcABC", known[0]) != nullptr && std::isdigit(static_cast<unsigned char>(known[1]));
      paper = iso ? kA4 : kLetter;
    }
    std::free(name);
  }
  paperdone();
  return paper;
}

// The paper of the user's locale (LC_PAPER), when the locale gives one.
std::optional<PaperSize> localePaper() {
  const locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return std::nullopt;
  // glibc gives the sheet in millimetres, as a number in place of a text.
  const auto width =
      static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  const auto height =
      static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  freelocale(locale);
  if (width <= 0 || height <= 0) return std::nullopt;
  return PaperSize{width * kPointsPerMillimetre, height * kPointsPerMillimetre};
}

double distance(PaperSize paper, double width, double height) {
  return std::abs(paper.width - width) + std::abs(paper.height - height);
}

}  // namespace

PaperSize nearestPaper(double width, double height) {
  return distance(kA4, width, height) < distance(kLetter, width, height) ? kA4 : kLetter;
}

PaperSize systemPaper() {
  if (const std::optional<PaperSize> named = libpaperPaper()) return *named;
  if (const std::optional<PaperSize> local = localePaper()) return nearestPaper(local->width, local->height);
  return kLetter;
}

}  // namespace suite::host
