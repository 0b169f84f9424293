// screen_pictures: walks the demo under tmux and writes, for each screen of
// the walk, its cells (NAME.cells) and its picture (NAME.png) into a folder.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "testing/pictures/cell_picture.h"
#include "testing/pictures/demo_walk.h"

namespace {
namespace fs = std::filesystem;

// Writes text beside path and renames it over path.
bool writeWhole(const fs::path& path, const std::string& text) {
  // The new text goes into a file in the same folder, so the rename stays within one file system
  // and a reader finds either the old file or the whole new one.
  fs::path part = path;
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open or write leaves the stream in error, so this one check catches both before the
    // old file is touched.
    if (!file.flush()) return false;
  }
  // The block above has closed the stream by now, so the complete file is what gets renamed.
  std::error_code renamed;
  fs::rename(part, path, renamed);
  if (renamed) fs::remove(part, renamed);
  return !renamed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: screen_pictures BINDIR DATADIR OUTDIR [TERM]\n"
                 "Walks the demo of the programs in BINDIR (navigation data from DATADIR) and\n"
                 "writes each screen's cells and PNG picture into OUTDIR; the window's terminal\n"
                 "type is TERM when given (screen: 8 colours), else tmux's own.\n";
    return 2;
  }
  const fs::path out = argv[3];
  std::error_code made;
  fs::create_directories(out, made);
  // mkdtemp puts the folder's name over the six X's, so this must be a writable array; work points
  // into it.
  char pattern[] = "/tmp/screen-pictures-XXXXXX";
  const char* work = mkdtemp(pattern);
  if (work == nullptr) {
    std::cerr << "screen_pictures: no temporary folder could be made\n";
    return 1;
  }
  const suite::pictures::DemoWalk walk =
      suite::pictures::walkDemo(fs::absolute(argv[1]), fs::absolute(argv[2]), work, argc == 5 ? argv[4] : "");
  // The folder goes before the walk's failure is looked at, so that both outcomes remove it.
  fs::remove_all(work, made);
  if (!walk.failure.empty()) {
    std::cerr << "screen_pictures: " << walk.failure << "\n";
    return 1;
  }
  // Nothing is written until the whole walk has succeeded. A write that fails ends the run and
  // leaves the earlier screens' files in place.
  for (const suite::pictures::ScreenPicture& picture : walk.pictures) {
    if (!writeWhole(out / (picture.name + ".cells"), suite::pictures::cellsText(picture.cells))) {
      std::cerr << "screen_pictures: " << (out / (picture.name + ".cells")).string()
                << " could not be written\n";
      return 1;
    }
    if (const std::string failure =
            suite::pictures::writePicture(picture.cells, out / (picture.name + ".png"));
        !failure.empty()) {
      std::cerr << "screen_pictures: " << failure << "\n";
      return 1;
    }
    std::cout << (out / (picture.name + ".png")).string() << "\n";
  }
  return 0;
}
