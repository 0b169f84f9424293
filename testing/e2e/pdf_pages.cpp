/*
 * Brings PDFs and raw printer bytes to page texts of one form, so that a test can compare them:
 * both are split at form feeds, and each page goes through trimmedPage. The poppler tools run
 * through runTool, on the tests' search path and in a fixed locale. A missing tool or a nonzero
 * status adds a failure without ending the test, so callers still get whatever output there was.
 */
#include "testing/e2e/pdf_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "suite/host/io/processes.h"
#include "suite/text/cp437.h"
#include "testing/doubles/tools_on_path.h"

namespace suite::testing {
namespace fs = std::filesystem;
namespace {

// The column pitch of the suite's PDF pages (DejaVu Sans Mono at 10 points),
// in points: pdftotext then puts each glyph in its column.
constexpr const char* kColumnPitch = "6.02";

// Empty pieces are kept: "a\n" gives "a" and "", and an empty text gives one empty piece, so the
// result always holds at least one.
std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
    pieces.emplace_back(text.substr(start, end - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

host::ProcessOutput runTool(std::string_view tool, const std::vector<std::string>& arguments) {
  const std::optional<fs::path> program = toolOnPath(tool);
  if (!program) {
    ADD_FAILURE() << tool << " is not installed (poppler-utils)";
    return {};
  }
  std::vector<std::string> all{std::string(tool)};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return host::runCapturingOutput(*program, all, {"PATH=" + searchPath(), "LANG=C.UTF-8"});
}

}  // namespace

std::string trimmedPage(std::string_view text) {
  std::vector<std::string> lines = splitAt(text, '\n');
  for (std::string& line : lines) {
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    // On a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
  }
  const auto inked = [](const std::string& line) { return !line.empty(); };
  const auto first = std::find_if(lines.begin(), lines.end(), inked);
  // base() is one past the last line with text. When no line has any, last is begin() and first is
  // end(), so the loops must test line < last, not !=.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), inked).base();
  // The smallest indent of the lines with text: indents of 3 and 5 become 0 and 2, so the columns
  // stay aligned with each other.
  std::size_t margin = std::string::npos;
  for (auto line = first; line < last; ++line)
    if (!line->empty()) margin = std::min(margin, line->find_first_not_of(' '));
  std::string page;
  // An empty line is taken as it is, since substr throws std::out_of_range when the margin lies
  // beyond its end.
  for (auto line = first; line < last; ++line) page += (line->empty() ? *line : line->substr(margin)) + "\n";
  return page;
}

std::vector<std::string> pdfPageTexts(const fs::path& pdf) {
  const host::ProcessOutput read =
      runTool("pdftotext", {"-layout", "-fixed", kColumnPitch, "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(read.status, 0) << "pdftotext cannot read " << pdf;
  std::vector<std::string> pages = splitAt(read.output, '\f');
  // pdftotext ends every page with a form feed, the last one too.
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  for (std::string& page : pages) page = trimmedPage(page);
  return pages;
}

std::string pdfPagesText(const fs::path& pdf, int first, int last) {
  const host::ProcessOutput read =
      runTool("pdftotext",
              {"-f", std::to_string(first), "-l", std::to_string(last), "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(read.status, 0) << "pdftotext cannot read " << pdf;
  return read.output;
}

std::vector<std::string> printedPageTexts(std::string_view bytes) {
  std::vector<std::string> pages = splitAt(bytes, '\f');
  for (std::string& page : pages) {
    std::string text;
    for (std::string line : splitAt(page, '\n')) {
      line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
      text += utf8FromCp437(line) + "\n";
    }
    page = trimmedPage(text);
  }
  // "a\fb\f" gives two pages, not three. A single page stays even when it is empty, so no bytes at
  // all still give one page.
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

std::string pdfToolSays(std::string_view tool, const fs::path& pdf) {
  const host::ProcessOutput said = runTool(tool, {pdf.string()});
  EXPECT_EQ(said.status, 0) << tool << " cannot read " << pdf;
  return said.output;
}

std::vector<fs::path> pdfFilesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.' && entry.path().extension() == ".pdf") found.push_back(entry.path());
  }
  // directory_iterator promises no order, so sorting keeps the result the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace suite::testing
