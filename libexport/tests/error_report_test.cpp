/*
 * Checks what the user sees and hears when the program fails: the number and line of the error,
 * the detail, the colours and the alarm. One test drives a whole export into a missing file and
 * back to a successful run; the others call the message lookup and the report directly. Keys and
 * checks are queued on the scripted terminal and take effect only once the program reads from it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "libexport/screens/runtime_error_report.h"
#include "libexport/tests/export_fixture.h"
#include "suite/text/formats.h"

namespace libexport {
namespace {

namespace fs = std::filesystem;

TEST_F(ExportTest, AFileThatWillNotOpenIsReportedWithItsLocation) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(3));
  const int next = choose(1, field::kDiskChoice);
  goTo(next, field::kAirportChoice);
  // The rename is part of the script, so the file is still there when the program starts and is
  // gone just before Alt-X asks for the export.
  tp.terminal.then([&] { fs::rename(tp.dir() / "avwrnd.dat", tp.dir() / "avwrnd.old"); }).key(kAltX);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), suite::textField("Program error number 53  in line 311", 80));
    EXPECT_EQ(tp.row(2), std::string(80, ' '));
    EXPECT_EQ(tp.row(3), std::string(80, ' '));
    EXPECT_EQ(tp.text(4, 1, 26), "Press any key to continue ");
    // Only the 27 characters up to the reason are compared.
    EXPECT_EQ(tp.text(6, 1, 27), "AVWRND.DAT cannot be read: ");
    EXPECT_EQ(tp.attr(1, 1), normal());
  });
  tp.terminal.wait(2400).type("x");
  tp.terminal.then([&] {
    // The alarm repeats while no key comes: a wait of 2400 gives three tones. The parentheses make
    // three copies of the pair.
    EXPECT_EQ(tp.terminal.tones(), (std::vector<std::pair<int, int>>(3, {4000, 5})));
    EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport");
    // After the key the selection screen is back with its choice kept, and the file returns so
    // that the second Alt-X can succeed.
    EXPECT_EQ(tp.text(6, 61, 3), "YES");
    fs::rename(tp.dir() / "avwrnd.old", tp.dir() / "avwrnd.dat");
  });
  tp.terminal.key(kAltX).wait(3000);
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  EXPECT_EQ(linesOf(tp.readFile("avlx.dat")).size(), 3U);
  EXPECT_FALSE(tp.exists("avlx.$$$"));
}

TEST(ErrorReport, MessagesOfTheNamedFailures) {
  // Codes 9 and 53 have no message of their own and give an empty text.
  const std::pair<int, const char*> cases[] = {{7, "Out of memory"},
                                               {24, "Device timeout - check printer"},
                                               {25, "Device fault - check printer"},
                                               {27, "Printer problem - please fix and restart"},
                                               {57, "Device I/O error - check printer"},
                                               {61, "Disk full"},
                                               {9, ""},
                                               {53, ""}};
  for (const auto& [code, message] : cases) EXPECT_EQ(failureMessage(code), message) << code;
}

TEST(ErrorReport, AKeyAtOnceStillSoundsTheAlarmOnce) {
  suite::testing::TestPlatform tp;
  // Colours other than the export's show that the report uses those in force.
  tp.platform.console.setColors(15, 4);
  // The key is already waiting when the report starts, hence one tone and no elapsed time.
  tp.terminal.type("k");
  reportRuntimeError(tp.platform, suite::ProgramFailure{9, 222, ""});
  EXPECT_EQ(tp.terminal.tones(), (std::vector<std::pair<int, int>>{{4000, 5}}));
  EXPECT_EQ(tp.terminal.elapsedMs(), 0);
  EXPECT_EQ(tp.text(1, 1, 36), "Program error number 9  in line 222 ");
  EXPECT_EQ(tp.attr(1, 1), suite::attributeOf(15, 4));
  // An empty detail leaves its row blank.
  EXPECT_EQ(tp.row(6), std::string(80, ' '));
}

}  // namespace
}  // namespace libexport
