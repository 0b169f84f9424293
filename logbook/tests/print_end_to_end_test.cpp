#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "logbook/logbook.h"
#include "logbook/model/report_lines.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/base/exits.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/menu_walks.h"
#include "testing/e2e/pdf_pages.h"
#include "testing/e2e/tmux_driver.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

using suite::testing::fileBytes;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::vector<std::string> kAircraft = {"N4321K CESSNA 172", "N55PA PIPER SENECA", "N12AB DECATHLON",
                                            "N733TW CESSNA 210"};
const std::string kState = suite::testing::stateFileText({.aircraft = kAircraft});
// The date of kState, which the menu keeps when it is started with it fixed.
const std::string kSuiteDate = "12-25-89";

// What the same report prints on the virtual platform from the same files.
std::string reportOnTheVirtualPlatform(const fs::path& dir) {
  suite::testing::TestPlatform tp;
  for (const char* name : {"pl.dat", "pllog.dat", "avwrnd.dat"}) tp.writeFile(name, fileBytes(dir / name));
  suite::SuiteState state = suite::StateFile::parse(kState).state();
  state.setOption(20, 2);
  tp.terminal.type("PA");
  try {
    Logbook(tp.platform, state).startLogbook();
  } catch (const suite::ProgramEnd&) {
  }
  return tp.printers.printer(1).paper;
}

// The state file, the data-disk file and the demo logbook in dir.
void writeDemoLogbook(const fs::path& dir) {
  writeFile(dir / "state.ini", kState);
  writeFile(dir / "avwrnd.dat", "");
  const std::string demo = "'" SUITE_BIN_DIR "/avpl-demo' '" + dir.string() + "' 12-25-89";
  ASSERT_EQ(std::system(demo.c_str()), 0);
}

// From the menu: the print function, P, then A (every entry with totals).
void printAllEntries(TmuxDriver& tmux) { suite::testing::printLogbookFromMenu(tmux, "A"); }

class PrintEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd(
        {SUITE_BIN_DIR "/avrt", SUITE_BIN_DIR "/avpl", SUITE_BIN_DIR "/avpl-demo"});
  }
};

// The menu program starts the print function on the demo logbook; P and A
// print it into the file AV_LPT1 names, and the logbook hands back to the menu.
TEST_F(PrintEndToEnd, MenuPrintsTheDemoLogbookIntoThePrinterFile) {
  TempDirectory dir;
  ASSERT_NO_FATAL_FAILURE(writeDemoLogbook(dir.path()));
  const fs::path printerFile = dir.path() / "printed.prn";

  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(),
                         {{"AV_LPT1", printerFile.string()}, {"AV_SUITE_DATE", kSuiteDate}}));
  ASSERT_NO_FATAL_FAILURE(printAllEntries(tmux));
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();

  const std::string printed = fileBytes(printerFile);
  const ProfileRead profile = parseProfile(fileBytes(dir.path() / "pl.dat"));
  ASSERT_TRUE(profile.profile.has_value());
  const std::string header =
      firstPageHeader("12-25-89", profile.profile->pilotProfile[kPilotName], testing::defaultSelection());
  EXPECT_EQ(printed.substr(0, testing::kProbeLine.size() + header.size()), testing::kProbeLine + header);
  EXPECT_GT(printed.size(), testing::kProbeLine.size() + header.size() + 1000);
  EXPECT_EQ(printed, reportOnTheVirtualPlatform(dir.path()));
  EXPECT_NE(fileBytes(dir.path() / "state.ini").find("option.20=2\n"), std::string::npos);

  tmux.sendKeys({"Q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

// A printer command that ends long before the report does: the writes find
// its pipe closed, the logbook reports an I/O error and goes on running.
TEST_F(PrintEndToEnd, CommandThatEndsMidReportIsAPrinterProblem) {
  TempDirectory dir;
  ASSERT_NO_FATAL_FAILURE(writeDemoLogbook(dir.path()));
  // Far more than a pipe holds.
  const std::string flights = fileBytes(dir.path() / "pllog.dat");
  std::string log;
  for (int i = 0; i < 40; ++i) log += flights;
  writeFile(dir.path() / "pllog.dat", log);

  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(),
                         {{"AV_LPT1", "|head -c 100 > head.txt"}, {"AV_SUITE_DATE", kSuiteDate}}));
  ASSERT_NO_FATAL_FAILURE(printAllEntries(tmux));
  ASSERT_TRUE(tmux.waitFor("The printer reports an I/O error.")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
  EXPECT_FALSE(tmux.exited());
  EXPECT_EQ(fileBytes(dir.path() / "head.txt"), reportOnTheVirtualPlatform(dir.path()).substr(0, 100));

  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
  tmux.sendKeys({"Q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

// AV_LPT1=pdf:DIR: the report is one PDF in DIR with the pages the file
// destination gets; a directory that cannot take it is a Printer Problem.
TEST_F(PrintEndToEnd, MenuPrintsTheDemoLogbookAsAPdf) {
  TempDirectory dir;
  ASSERT_NO_FATAL_FAILURE(writeDemoLogbook(dir.path()));
  fs::create_directory(dir.path() / "pdfs");

  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(),
                         {{"AV_LPT1", "pdf:pdfs"}, {"PAPERSIZE", "a4"}, {"AV_SUITE_DATE", kSuiteDate}}));
  ASSERT_NO_FATAL_FAILURE(printAllEntries(tmux));
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
  const std::vector<fs::path> pdfs = suite::testing::pdfFilesIn(dir.path() / "pdfs");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].filename().string().substr(0, 5), "avpl-");
  EXPECT_EQ(suite::testing::pdfPageTexts(pdfs[0]),
            suite::testing::printedPageTexts(reportOnTheVirtualPlatform(dir.path())));
  EXPECT_NE(suite::testing::pdfToolSays("pdfinfo", pdfs[0]).find("(A4)"), std::string::npos);

  tmux.sendKeys({"Q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();

  TmuxDriver unwritable;
  ASSERT_TRUE(unwritable.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(),
                               {{"AV_LPT1", "pdf:/proc"}, {"AV_SUITE_DATE", kSuiteDate}}));
  ASSERT_NO_FATAL_FAILURE(printAllEntries(unwritable));
  ASSERT_TRUE(unwritable.waitFor("Printer Problem")) << unwritable.screen();
  ASSERT_TRUE(unwritable.waitFor("Totals only")) << unwritable.screen();
  unwritable.sendKeys({"Escape"});
  ASSERT_TRUE(unwritable.waitFor("P R I N T   P I L O T   L O G B O O K")) << unwritable.screen();
  unwritable.sendKeys({"Escape"});
  ASSERT_TRUE(unwritable.waitFor("Print the pilot logbook")) << unwritable.screen();
  unwritable.sendKeys({"Q"});
  ASSERT_TRUE(unwritable.waitForExit()) << unwritable.screen();
}

// Two megabytes of flights: a report of some 2 500 pages, still printing long
// after its first pages are written.
constexpr std::size_t kLongLogBytes = 2 << 20;

// The demo logbook's flights over and over.
void writeLongLogbook(const fs::path& dir) {
  const std::string flights = fileBytes(dir / "pllog.dat");
  std::string log;
  while (log.size() < kLongLogBytes) log += flights;
  writeFile(dir / "pllog.dat", log);
}

// The hidden temporary the PDF is written as, once its first pages are on
// the disk; empty when none came within the time.
fs::path temporaryWithPages(const fs::path& directory) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
      std::error_code error;
      if (entry.path().filename().string().front() == '.' && fs::file_size(entry.path(), error) > 0 && !error)
        return entry.path();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

// Asked to end while the long paper logbook goes to pdf:DIR, avpl exits with
// the status of the signal and leaves a whole PDF of the pages printed so far
// under its final name (the last one as far as it was printed), and no
// temporary.
TEST_F(PrintEndToEnd, AnEndRequestMidReportLeavesAWholePdfOfWhatWasPrinted) {
  TempDirectory dir;
  ASSERT_NO_FATAL_FAILURE(writeDemoLogbook(dir.path()));
  writeLongLogbook(dir.path());
  // avpl started on its print function.
  writeFile(dir.path() / "state.ini",
            suite::testing::stateFileText({.logbookFunction = 2, .aircraft = kAircraft}));
  const std::vector<std::string> wholeReport =
      suite::testing::printedPageTexts(reportOnTheVirtualPlatform(dir.path()));
  for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, {SIGHUP, 129}}) {
    const fs::path pdfDir = dir.path() / ("pdfs-" + std::to_string(signal));
    fs::create_directory(pdfDir);
    TmuxDriver tmux;
    ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avpl", {"state.ini"}, dir.path(),
                           {{"AV_LPT1", "pdf:" + pdfDir.filename().string()}}));
    ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
    tmux.sendKeys({"P"});
    ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
    tmux.sendKeys({"A"});
    ASSERT_FALSE(temporaryWithPages(pdfDir).empty()) << tmux.screen();
    ASSERT_EQ(::kill(tmux.pid(), signal), 0);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), status) << "signal " << signal;

    const std::vector<fs::path> pdfs = suite::testing::pdfFilesIn(pdfDir);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(suite::testing::entriesOf(pdfDir), std::vector<std::string>{pdfs[0].filename().string()});
    const std::vector<std::string> pages = suite::testing::pdfPageTexts(pdfs[0]);
    ASSERT_FALSE(pages.empty());
    ASSERT_LT(pages.size(), wholeReport.size()) << "the report ended before the signal came";
    for (std::size_t page = 0; page + 1 < pages.size(); ++page) EXPECT_EQ(pages[page], wholeReport[page]);
    EXPECT_EQ(wholeReport[pages.size() - 1].substr(0, pages.back().size()), pages.back());
  }
}

}  // namespace
}  // namespace logbook
