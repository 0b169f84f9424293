#pragma once

namespace suite::host {

// A sheet of paper, in PDF points (1/72 inch).
struct PaperSize {
  double width = 0;
  double height = 0;
};

constexpr PaperSize kLetter{612, 792};
constexpr PaperSize kA4{595.276, 841.89};

// The paper of this system, Letter or A4: the paper libpaper names (the
// setting PAPERSIZE, else the file PAPERCONF or /etc/papersize; A4 for any
// ISO size, Letter for the other sizes it knows), else the one of the two
// nearest to the locale's LC_PAPER; with no paper named anywhere, Letter.
PaperSize systemPaper();

// Letter or A4, whichever is nearer in size to a sheet of width x height.
PaperSize nearestPaper(double width, double height);

}  // namespace suite::host
