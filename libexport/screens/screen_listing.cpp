#include "libexport/screens/screen_listing.h"

#include "libexport/model/record_filter.h"
#include "libexport/model/report_lines.h"
#include "libexport/screens/screen_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr int kPageLines = 20;
constexpr int kFirstListingRow = 3;
constexpr int kLastListingRow = 24;
constexpr std::size_t kListingWidth = 80;

class ScreenListing {
 public:
  ScreenListing(ExportContext& context, const DetailFile& details)
      : context_(context), details_(details), index_(context.exportIndex()) {}

  Screen run();

 private:
  void showHeadings();
  void showPage();
  void writeEntry(const ExportRecord& record);
  void clearListingArea() { context_.platform.console.blankRows(kFirstListingRow, kLastListingRow, 1, 79); }

  ExportContext& context_;
  const DetailFile& details_;
  const LibraryIndex& index_;
  // Number of the last entry read, whether it was shown or not; 0 before the first, as entries
  // count from 1.
  int n_ = 0;
};

Screen ScreenListing::run() {
  suite::Platform& platform = context_.platform;
  showHeadings();
  showPage();
  for (;;) {
    const suite::Key key = suite::waitKey(platform);
    if (key == suite::keys::kEsc) return Screen::selection;
    if (key == suite::keys::kPgDn) {
      if (n_ >= context_.request.exportCount) return Screen::selection;
      clearListingArea();
      showPage();
    } else if (key == suite::keys::kPgUp) {
      n_ = 0;
      clearListingArea();
      showPage();
    } else {
      suite::beep(platform);
    }
  }
}

void ScreenListing::showHeadings() {
  suite::Platform& platform = context_.platform;
  clearScreen(platform);
  platform.console.locate(1, 1);
  suite::useBarColors(platform);
  for (const std::string& heading : listingHeadings(context_.request.exportLibrary))
    writeLine(platform.console, heading);
  suite::useNormalColors(platform);
}

// Fills the page from entry n + 1 on: entries that fail the limits are read
// and passed over, so a page may take a while.
void ScreenListing::showPage() {
  suite::Platform& platform = context_.platform;
  suite::showBar(platform, 25, "One Moment Please");
  // Puts the wait bar on the terminal before the reading starts, since the loop below only fills
  // the console and renders nothing itself.
  platform.terminal.render(platform.console);
  platform.console.locate(kFirstListingRow, 1);
  int displayLines = 0;
  while (n_ < context_.request.exportCount && displayLines < kPageLines) {
    ++n_;
    const ExportEntry entry = readExportRecord(index_, details_, n_);
    if (!passesLimits(context_.form, entry.state, entry.recordLatitude, entry.recordLongitude)) continue;
    writeEntry(entry.record);
    // The page is tested before an entry is read, not after it is written: six airports make 18
    // lines, still below 20, so a seventh is taken and the page ends at 21 lines, rows 3 to 23.
    // VORs stop at exactly 20.
    displayLines += isAirportKind(entry.record.kind) ? 3 : 1;
  }
  suite::showBar(platform, 25, "PgDn    PgUp    Esc");
}

void ScreenListing::writeEntry(const ExportRecord& record) {
  suite::Console& console = context_.platform.console;
  suite::useValueColors(context_.platform);
  // Cut to 80 columns together with its indent, so that a long line cannot wrap and take a row
  // that displayLines does not count.
  for (const std::string& line : entryLines(record))
    writeLine(console, ("  " + line).substr(0, kListingWidth));
  if (isAirportKind(record.kind)) writeLine(console, "");
  suite::useNormalColors(context_.platform);
}

}  // namespace

Screen exportToDisplay(ExportContext& context) {
  const DetailFile details = openDetailFile(context.platform.disk, context.exportIndex());
  return ScreenListing(context, details).run();
}

}  // namespace libexport
