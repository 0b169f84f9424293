#include "suite/host/pdf/pdf_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "suite/host/pdf/paper_size.h"
#include "suite/text/cp437.h"
#include "testing/doubles/test_platform.h"
#include "testing/doubles/tiny_filesystem.h"
#include "testing/e2e/pdf_pages.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;
using suite::testing::entriesOf;
using suite::testing::pdfFilesIn;
using suite::testing::pdfPageTexts;
using suite::testing::pdfToolSays;
using suite::testing::printedPageTexts;
using suite::testing::TempDirectory;

// A setting for the length of a test.
class Setting {
 public:
  // A null value unsets the variable for the test. The old value is copied, as setenv may
  // overwrite the text getenv points to, while the name is kept as a bare pointer and must outlive
  // the object.
  Setting(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Setting() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which differs from set to an empty text: the
  // destructor then unsets it again.
  std::optional<std::string> old_;
};

mode_t currentUmask() {
  // The mask can only be read by setting it, so it is zero for the whole process until the next
  // line puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Sends the report to the port as a program does, probe first; the status of
// the first failing step (its end included), 0 when every byte went.
std::int16_t printReport(PrinterPort& port, const std::string& report) {
  suite::testing::OnePrinter printers(port);
  const std::int16_t status = printerWrite(printers, 1, report).printStatus;
  const std::int16_t ended = failingStatus(port.endReport());
  return status > 0 ? status : ended;
}

bool saysSomething(const std::vector<std::string>& notes, std::string_view words) {
  return std::any_of(notes.begin(), notes.end(),
                     [&](const std::string& note) { return note.find(words) != std::string::npos; });
}

constexpr std::uint8_t kIoErrorFails =
    (printer_status::kReady | printer_status::kIoError) ^ printer_status::kAcknowledge;

// Two pages with the suite's line characters and accented letters, a page
// that ends with a form feed and a line end, as the logbook's do.
const std::string kReport =
    ".\r\n"
    "\xC9\xCD\xCD\xCD\xBB  CAF\x90 M\x81NCHEN  \xDA\xC4\xC2\xC4\xBF\r\n"
    "\xBA 1 \xBA  se\xA4or \x87\x82  \xB3 \xB3 \xB3  \xB0\xB1\xB2\xDB\r\n"
    "\xC8\xCD\xCD\xCD\xBC   ROUTE         \xC0\xC4\xC1\xC4\xD9   45\xF8 \xF1"
    "1.5\r\n"
    "\r\n\r\n    SEL    MEL  OTHER\r\n      2.1    0.0\r\n\f\r\n"
    "\r\nPAGE TWO\r\n"
    "________________________________________________________________________________\r\n"
    "\f\r\n";

TEST(PdfPrinter, AReportIsOnePdfNamedByProgramAndTimeWithThePagesOfThePaper) {
  for (const auto& [paperName, pdfinfoPaper] :
       {std::pair{"letter", "612 x 792 pts (letter)"}, {"a4", "595.276 x 841.89 pts (A4)"}}) {
    const Setting paper("PAPERSIZE", paperName);
    TempDirectory dir;
    PdfPrinterPort port(dir.path(), "avpl");
    EXPECT_EQ(printReport(port, kReport), 0);

    const std::vector<fs::path> pdfs = pdfFilesIn(dir.path());
    ASSERT_EQ(pdfs.size(), 1u) << paperName;
    EXPECT_EQ(entriesOf(dir.path()).size(), 1u) << "no temporary is left";
    EXPECT_EQ(port.lastDocument(), pdfs[0]);
    // With a umask of 022 this is 0644. A file made by mkstemp and only renamed would keep 0600
    // and fail here.
    EXPECT_EQ(fs::status(pdfs[0]).permissions(), fs::perms(0666 & ~currentUmask())) << "a new file's mode";
    // Eight digits of date and six of time, as in avpl-20300102-030405.pdf.
    EXPECT_TRUE(std::regex_match(pdfs[0].filename().string(), std::regex(R"(avpl-20\d{6}-\d{6}\.pdf)")))
        << pdfs[0];
    EXPECT_EQ(pdfPageTexts(pdfs[0]), printedPageTexts(kReport));
    const std::string info = pdfToolSays("pdfinfo", pdfs[0]);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(CreationDate: +\S.* 20\d\d)"))) << info;
    EXPECT_NE(info.find("Page size:       " + std::string(pdfinfoPaper)), std::string::npos) << info;
    const std::string fonts = pdfToolSays("pdffonts", pdfs[0]);
    // Six capitals and a plus sign mark a font cut down to the glyphs used; the two yes columns
    // say that it is embedded and a subset.
    EXPECT_TRUE(
        std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVuSansMono\S* +TrueType +Custom +yes +yes)")))
        << fonts;
  }
}

TEST(PdfPrinter, EveryGlyphOfTheCodePageReadsBackAsOnTheScreen) {
  std::string report;
  // 255 is a blank, as 0 and 32.
  for (int byte = 1; byte < 255; ++byte) {
    // These five move the print position and do not print a glyph.
    if (byte == '\b' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') continue;
    report += static_cast<char>(byte);
    // Ends the line after bytes 31, 63 and so on to 223, so that no line is longer than 32 glyphs.
    if (byte % 32 == 31) report += "\r\n";
  }
  TempDirectory dir;
  PdfPrinterPort port(dir.path(), "avlx");
  ASSERT_EQ(printReport(port, report), 0);
  // Two glyph names stand for two characters each, and a reader of the text
  // takes the other one: the capital omega reads as the ohm sign, the bullet
  // operator as the middle dot.
  std::vector<std::string> expected = printedPageTexts(report);
  // The length replaced is that of the screen character in UTF-8 bytes, 2 for the omega and 3 for
  // the bullet operator, and the new text may be of another length. Were a character not on the
  // page, find would give npos and replace would throw.
  for (const auto& [screen, read] : {std::pair{"\u03A9", "\u2126"}, {"\u2219", "\u00B7"}})
    expected[0].replace(expected[0].find(screen), std::string_view(screen).size(), read);
  EXPECT_EQ(pdfPageTexts(port.lastDocument()), expected);
}

TEST(PdfPrinter, ADirectoryThatCannotTakeTheFileIsNotReady) {
  TempDirectory dir;
  std::ofstream(dir.path() / "file") << "x";
  // A folder that does not exist, a plain file in a folder's place, and a folder where even root
  // can create no file.
  for (const fs::path& directory : {dir.path() / "missing", dir.path() / "file", fs::path("/proc")}) {
    PdfPrinterPort port(directory, "avpl");
    EXPECT_EQ(failingStatus(port.status()), printer_status::kTimeOut ^ printer_status::kAcknowledge)
        << directory;
    EXPECT_EQ(printReport(port, kReport), printer_status::kTimeOut ^ printer_status::kAcknowledge);
    EXPECT_EQ(port.lastDocument(), fs::path());
  }
  // The missing folder was not made, and no temporary was left either.
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"file"});
}

TEST(PdfPrinter, EachReasonForNotBeingReadyIsNotedOnce) {
  TempDirectory dir;
  std::ofstream(dir.path() / "file") << "x";
  const struct {
    fs::path directory;
    std::string words;
  } cases[] = {
      {dir.path() / "missing", "the folder " + (dir.path() / "missing").string() + " is not there"},
      {dir.path() / "file", (dir.path() / "file").string() + " is not a folder"},
      // The system's own folder: its mode refuses a user, the file system root.
      {"/proc", "(the folder /proc may not be written|no file can be made in the folder /proc): .+"},
  };
  for (const auto& c : cases) {
    PdfPrinterPort port(c.directory, "avpl");
    printReport(port, kReport);
    printReport(port, kReport);
    ASSERT_EQ(port.notes().size(), 1u) << c.directory;
    EXPECT_TRUE(std::regex_match(port.notes()[0], std::regex(c.words))) << port.notes()[0];
  }
}

// The report whose folder is taken away before it ends cannot be given its
// name: the end of the report is a printer failure, and says why.
TEST(PdfPrinter, AReportThatCannotBeNamedFailsAtItsEnd) {
  TempDirectory dir;
  const fs::path out = dir.path() / "out";
  fs::create_directory(out);
  PdfPrinterPort port(out, "avpl");
  suite::testing::OnePrinter printers(port);
  ASSERT_TRUE(printerWrite(printers, 1, kReport).ok());
  fs::remove_all(out);
  EXPECT_EQ(failingStatus(port.endReport()), kIoErrorFails);
  EXPECT_EQ(port.lastDocument(), fs::path());
  EXPECT_TRUE(saysSomething(port.notes(), "could not be given its name in the folder " + out.string() +
                                              ": No such file or directory"))
      << ::testing::PrintToString(port.notes());
  // The next report, with the folder back, is whole.
  fs::create_directory(out);
  EXPECT_EQ(printReport(port, kReport), 0);
  EXPECT_EQ(pdfFilesIn(out).size(), 1u);
}

// Temporaries left by killed programs go at the next report's start; one a
// running report holds (its lock), and any other hidden file, stay.
TEST(PdfPrinter, ATemporaryNoProcessHoldsIsRemovedAtTheNextReport) {
  TempDirectory dir;
  const std::vector<std::string> left = {".avpl-20260102-030405-a1B2c3.part",
                                         ".avlx-20251231-235959-zzzzzz.part"};
  const std::vector<std::string> kept = {".avduat-20260102-030405-held00.part", ".avpl-2026-a1B2c3.part",
                                         ".avpl-20260102-030405-a1B2c3.pdf",
                                         "avpl-20260102-030405-a1B2c3.part", ".notes.part"};
  for (const std::string& name : left) std::ofstream(dir.path() / name) << std::string(4096, 'x');
  for (const std::string& name : kept) std::ofstream(dir.path() / name) << "kept";
  const int held = ::open((dir.path() / kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  PdfPrinterPort port(dir.path(), "avpl");
  ASSERT_EQ(printReport(port, kReport), 0);
  std::vector<std::string> expected = kept;
  expected.push_back(port.lastDocument().filename().string());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> entries = entriesOf(dir.path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
  ::close(held);
}

// libharu's own page tree holds at most 32 767 pages; the document's tree
// holds any number. A report of one more page, each a line and a form feed.
TEST(PdfPrinter, AReportPastThirtyTwoThousandPagesIsWhole) {
  constexpr int kPages = 32768;
  std::string report;
  for (int page = 1; page <= kPages; ++page) report += "PAGE " + std::to_string(page) + "\r\n\f";
  TempDirectory dir;
  PdfPrinterPort port(dir.path(), "avpl");
  ASSERT_EQ(printReport(port, report), 0);
  EXPECT_NE(pdfToolSays("pdfinfo", port.lastDocument()).find("Pages:           32768\n"), std::string::npos);
  const std::string last = suite::testing::pdfPagesText(port.lastDocument(), kPages - 1, kPages);
  EXPECT_NE(last.find("PAGE 32767"), std::string::npos) << last;
  EXPECT_NE(last.find("PAGE 32768"), std::string::npos) << last;
}

TEST(PdfPrinter, NoFileIsEverReplaced) {
  TempDirectory dir;
  // The names of this second and the next two are taken already.
  std::vector<fs::path> taken;
  // Three seconds are taken because the clock may move on between this loop and the naming of the
  // report. Local time is used, as the port must meet the same names.
  for (std::time_t second = std::time(nullptr); taken.size() < 3; ++second) {
    std::tm local{};
    localtime_r(&second, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    taken.push_back(dir.path() / ("avduat-" + std::string(stamp) + ".pdf"));
    std::ofstream(taken.back()) << "kept";
  }
  PdfPrinterPort port(dir.path(), "avduat");
  ASSERT_EQ(printReport(port, kReport), 0);
  // The taken name gets the suffix -2, and the three files keep their bytes.
  EXPECT_TRUE(
      std::regex_match(port.lastDocument().filename().string(), std::regex(R"(avduat-\d{8}-\d{6}-2\.pdf)")))
      << port.lastDocument();
  for (const fs::path& file : taken) EXPECT_EQ(suite::testing::fileBytes(file), "kept");
}

TEST(PdfPrinter, AReportThatPrintedNothingLeavesNothing) {
  TempDirectory dir;
  PdfPrinterPort port(dir.path(), "avpl");
  // The probe may succeed without any byte being sent; ending the report must then leave the
  // folder as it was.
  EXPECT_EQ(port.status(), printer_status::kReady);
  port.endReport();
  EXPECT_TRUE(entriesOf(dir.path()).empty());
}

TEST(PdfPrinter, ADiskThatFillsIsOutOfPaperAndLeavesNoPart) {
  TempDirectory dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);
  // Declared after dir, so it is destroyed first, while the folder it is mounted on still exists.
  suite::testing::TinyFilesystem tiny(disk, 1024);
  if (!tiny.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const std::uint8_t outOfPaper =
      (printer_status::kReady | printer_status::kOutOfPaper) ^ printer_status::kAcknowledge;

  // Full before the report: not ready at the probe.
  tiny.leaveRoom(16);
  PdfPrinterPort full(disk, "avpl");
  EXPECT_EQ(failingStatus(full.status()), outOfPaper);
  full.endReport();

  // Room for the first pages only: the report starts, and fails part-way.
  tiny.makeRoom();
  tiny.leaveRoom(600);
  std::string pages;
  // kReport has two pages, so this is 800 pages, too many for the room left.
  for (int page = 0; page < 400; ++page) pages += kReport;
  PdfPrinterPort filling(disk, "avpl");
  EXPECT_EQ(filling.status(), printer_status::kReady);
  EXPECT_EQ(printReport(filling, pages), outOfPaper);
  EXPECT_TRUE(pdfFilesIn(disk).empty());
  // The folder may hold other entries, so the temporary is looked for by the start of its name.
  for (const std::string& name : entriesOf(disk)) EXPECT_EQ(name.find(".avpl-"), std::string::npos) << name;

  // With room again, the next report is whole.
  tiny.makeRoom();
  // The port that failed is used again: its error must not outlast the report.
  EXPECT_EQ(printReport(filling, kReport), 0);
  EXPECT_EQ(pdfFilesIn(disk).size(), 1u);
}

TEST(PaperSize, TheSystemsPaperIsLetterOrA4) {
  TempDirectory dir;
  std::ofstream(dir.path() / "papersize") << "a4\n";
  const std::string file = (dir.path() / "papersize").string();
  // Legal counts as letter and A3 as A4. In the last row PAPERSIZE is unset, and the paper comes
  // from the file PAPERCONF names, line end and all.
  const struct {
    const char* papersize;
    const char* paperconf;
    PaperSize paper;
  } cases[] = {
      {"a4", nullptr, kA4}, {"Letter", nullptr, kLetter}, {"legal", nullptr, kLetter},
      {"a3", nullptr, kA4}, {nullptr, file.c_str(), kA4},
  };
  for (const auto& c : cases) {
    const Setting papersize("PAPERSIZE", c.papersize);
    const Setting paperconf("PAPERCONF", c.paperconf);
    const PaperSize paper = systemPaper();
    EXPECT_EQ(paper.width, c.paper.width) << (c.papersize ? c.papersize : c.paperconf);
    EXPECT_EQ(paper.height, c.paper.height);
  }
  // Nothing named: the locale's paper (A4 in the C locale).
  const Setting none("PAPERSIZE", nullptr);
  // Points to a file that does not exist. The path is a temporary, which is enough because setenv
  // copies the value.
  const Setting nowhere("PAPERCONF", (dir.path() / "none").c_str());
  // LC_ALL overrides LANG and the other locale variables, so the tester's own locale cannot decide
  // the result.
  const Setting locale("LC_ALL", "C");
  EXPECT_EQ(systemPaper().height, kA4.height);
}

}  // namespace
}  // namespace suite::host
