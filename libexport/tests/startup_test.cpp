/*
 * Runs the program from its start with library files missing, damaged, oversized or in another
 * case, and checks the message, the colours and the exit status. In these tests the keys and
 * checks are queued first and runExport plays them; it returns 1 when the start is refused and 0
 * after a normal quit. The title screen and banner tests skip the program and draw straight into a
 * console, whose cells they compare.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "libexport/export_context.h"
#include "libexport/model/library_commit.h"
#include "libexport/screens/banner.h"
#include "libexport/screens/banner_font.h"
#include "libexport/screens/title_screen.h"
#include "libexport/tests/export_fixture.h"
#include "suite/files/dos_names.h"
#include "suite/files/file_commit.h"
#include "suite/text/formats.h"

namespace libexport {
namespace {

namespace fs = std::filesystem;

// All files are written anew in each round, so that exactly one is missing. The clock runs on from
// round to round, so the pause is measured as a difference; with no key in the script the message
// stays for 10000 ms.
TEST_F(ExportTest, EachRequiredFileMissingOnItsOwnIsNamedAndEndsTheProgram) {
  for (const std::string_view file : kRequiredFiles) {
    writeEmptyLibraries(tp);
    fs::remove(tp.dir() / file);
    tp.terminal.resetBeeps();
    const long long before = tp.terminal.elapsedMs();
    EXPECT_EQ(runExport(), 1) << file;
    EXPECT_EQ(tp.row(1), suite::textField("Can't find file " + suite::upperDosName(file), 80)) << file;
    EXPECT_EQ(tp.attr(1, 1), suite::attributeOf(7, 0));
    EXPECT_EQ(tp.row(2), std::string(80, ' '));
    EXPECT_EQ(tp.terminal.beeps(), 1);
    EXPECT_EQ(tp.terminal.elapsedMs() - before, 10000);
  }
  // With two files missing only the first, avvl.dat, is named. Here a key is pressed after two
  // seconds, and the script being done shows that the pause took it.
  writeEmptyLibraries(tp);
  fs::remove(tp.dir() / "avvl.dat");
  fs::remove(tp.dir() / "avwn.dat");
  tp.terminal.wait(2000).type("x");
  EXPECT_EQ(runExport(), 1);
  EXPECT_EQ(tp.text(1, 1, 24), "Can't find file AVVL.DAT");
  EXPECT_TRUE(tp.terminal.scriptDone());
}

// A replace of the library files that a build left pending is finished
// before the files are looked for; one whose intent does not pass ends the
// program before anything is read or written.
TEST_F(ExportTest, AChangeOfTheLibrariesLeftPendingIsFinishedFirst) {
  using Kind = suite::FileChange::Kind;
  const suite::CommitFiles commit = libraryCommitFiles();
  const std::string names = tp.readFile("avwn.dat");
  // The intent gives the state of avwn.dat as kMissing, so the file has to be gone before the run.
  // Its return at the end then proves that the change was carried out.
  fs::remove(tp.dir() / "avwn.dat");
  const std::string intent =
      suite::intentBytes(commit, {{Kind::replace, "avst.dat", "3\r\n", 3},
                                  {Kind::replace, "avwn.dat", names, suite::FileChange::kMissing}});
  // One byte changes and the length stays the same, so it is left to the checksum to notice.
  std::string damaged = intent;
  damaged[damaged.find("3\r\n")] = '2';
  tp.writeFile("avlibint.dat", damaged);
  EXPECT_EQ(runExport(), 1);
  EXPECT_EQ(tp.text(1, 1, 47), "The library files cannot be brought up to date:");
  EXPECT_EQ(tp.text(2, 1, 52), "avlibint.dat is damaged: its checksum does not match");
  EXPECT_EQ(tp.text(3, 1, 53), "Nothing has been changed; avlibint.dat is kept as it ");
  // A refused intent leaves everything as it was: the old scheme, the missing file and the intent
  // itself, byte for byte.
  EXPECT_EQ(tp.readFile("avst.dat"), "1\r\n");
  EXPECT_FALSE(tp.exists("avwn.dat"));
  EXPECT_EQ(tp.readFile("avlibint.dat"), damaged);

  tp.writeFile("avlibint.dat", intent);
  // Black on 7 is the text colour of scheme 3. Seeing it on the first screen shows that avst.dat
  // was replaced before the scheme was read.
  tp.terminal.then([&] { EXPECT_EQ(tp.attr(2, 14), suite::attributeOf(0, 7)); });
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  EXPECT_EQ(tp.readFile("avwn.dat"), names);
  EXPECT_FALSE(tp.exists("avlibint.dat"));
}

TEST_F(ExportTest, FilesAreFoundWhateverTheirCase) {
  fs::rename(tp.dir() / "avwl.dat", tp.dir() / "AVWL.DAT");
  // Unlike the required files, avun.dat may be absent and the program still starts.
  fs::remove(tp.dir() / "avun.dat");
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  thenQuit();
  EXPECT_EQ(runExport(), 0);
}

// The number is taken from the start of the first line that is not blank, and reading stops at a
// blank or a comma: " 4 ,2" is 4 and "3 1" is 3. A fraction is dropped, so 2.7 is 2. Whatever
// gives no number from 1 to 4 falls back to the colours of scheme 1, and "junk 3" is not searched
// for its digit.
TEST_F(ExportTest, TheSchemeNumberPicksTheColours) {
  const struct {
    const char* settings;
    int text, value, barFore, barBack, background;
  } cases[] = {
      {"3\r\n", 0, 1, 15, 7, 7},
      {"1\r\n", 7, 14, 4, 7, 1},
      {"2.7\r\n", 15, 0, 4, 3, 3},
      {" 4 ,2\r\n", 7, 15, 0, 7, 0},
      {"0\r\n", 7, 14, 4, 7, 1},
      {"5\r\n", 7, 14, 4, 7, 1},
      {"-3\r\n", 7, 14, 4, 7, 1},
      {"junk\r\n", 7, 14, 4, 7, 1},
      {"", 7, 14, 4, 7, 1},
      {"4e0", 7, 15, 0, 7, 0},
      {"3 1\r\n", 0, 1, 15, 7, 7},
      {"\r\n3\r\n", 0, 1, 15, 7, 7},
      {" \r\n\r\n\t2 x,4", 15, 0, 4, 3, 3},
      {"junk 3\r\n", 7, 14, 4, 7, 1},
  };
  for (const auto& c : cases) {
    tp.writeFile("avst.dat", c.settings);
    // The check holds c by reference, which is sound because runExport plays it within the same
    // turn of the loop.
    tp.terminal.then([&] {
      EXPECT_EQ(tp.attr(2, 14), suite::attributeOf(c.text, c.background)) << c.settings;
      EXPECT_EQ(tp.attr(6, 29), suite::attributeOf(c.value, c.background)) << c.settings;
      EXPECT_EQ(tp.attr(1, 1), suite::attributeOf(c.barFore, c.barBack)) << c.settings;
      EXPECT_EQ(tp.attr(5, 29), suite::attributeOf(c.barFore, c.barBack)) << c.settings;
    });
    thenQuit();
    EXPECT_EQ(runExport(), 0);
  }
}

TEST_F(ExportTest, AltQClearsTheScreenAndEnds) {
  tp.terminal.then([&] { EXPECT_FALSE(tp.platform.console.cursorVisible()); });
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  // The dump of an empty screen is 25 line ends and no blanks. The colours are checked as well,
  // since clearing in the program's own colours would give the same dump.
  EXPECT_EQ(tp.platform.console.dump(), std::string(25, '\n'));
  EXPECT_EQ(tp.attr(12, 40), suite::attributeOf(7, 0));
  EXPECT_EQ(tp.platform.console.border(), 0);
}

TEST_F(ExportTest, AFailureDuringStartUpIsReportedAndEndsTheProgram) {
  writeLibrary(tp, LibraryKind::userLibrary, numberedAirports(2));
  // At 12 bytes a name this makes 500 names, one more than the library may hold.
  tp.writeFile("avun.dat", std::string(12 * 500, 'U'));
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 1, 36), "Program error number 9  in line 222 ");
    EXPECT_EQ(tp.text(4, 1, 25), "Press any key to continue");
    EXPECT_EQ(tp.text(6, 1, 55), "AVUN.DAT holds 500 names; the library holds at most 499");
  });
  tp.terminal.type("x");
  EXPECT_EQ(runExport(), 1);
}

// A missing avul.dat does not stop the start. It is noticed when the user library is exported,
// with one beep, and the program then goes on to a normal quit.
TEST_F(ExportTest, WithoutTheUserFilesOnlyTheirExportIsRefused) {
  fs::remove(tp.dir() / "avul.dat");
  choose(1, field::kUserChoice);
  tp.terminal.key(kAltX).then(
      [&] { EXPECT_EQ(tp.text(10, 20, 43), "Sorry, you have no user waypoints to eXport"); });
  tp.terminal.wait(3000);
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

TEST(TitleScreen, TheLettersAreDrawnIntoTheCellsInTheBannerAttribute) {
  suite::testing::TestPlatform tp;
  ExportContext context(tp.platform);
  context.scheme = colorSchemeOf(3);
  // Start-up, which would set the colours, is not run here, so they have to be in place before the
  // screen is drawn.
  tp.platform.colors = context.scheme.roles;
  showTitleScreen(context);
  // 121 is 7 * 16 + 9: foreground 9 on background 7.
  const std::uint8_t banner = 121;
  EXPECT_EQ(tp.platform.console.cell(6, 20), (suite::Cell{0xC9, banner}));  // the top left of the A
  // The banner ends at column 52 with a blank in its own attribute, and column 53 is back in the
  // screen's colours.
  EXPECT_EQ(tp.platform.console.cell(10, 52), (suite::Cell{' ', banner}));
  EXPECT_EQ(tp.attr(6, 53), suite::attributeOf(0, 7));
  EXPECT_EQ(tp.attr(5, 20), suite::attributeOf(0, 7));
  EXPECT_EQ(tp.text(6, 54, 2), "TM");
  EXPECT_EQ(tp.platform.console.cell(12, 10), (suite::Cell{0xCB, banner}));  // the L
  EXPECT_EQ(tp.platform.console.cell(16, 47), (suite::Cell{0xCA, banner}));  // the foot of the p
  EXPECT_EQ(tp.platform.console.cell(16, 62), (suite::Cell{' ', banner}));
  EXPECT_EQ(tp.attr(16, 63), suite::attributeOf(0, 7));
  EXPECT_EQ(tp.text(20, 33, 11), "Version 1.0");
  EXPECT_EQ(tp.text(22, 30, 17), "One Moment Please");
  EXPECT_EQ(tp.attr(22, 30), suite::attributeOf(0, 7));
  EXPECT_EQ(tp.platform.console.foreground(), 0);
}

TEST(Banner, WidthsWrappingAndTheEdgesOfTheScreen) {
  suite::Console console;
  // The result is the last column used, counting the blank that closes the last letter.
  EXPECT_EQ(drawBanner(console, 6, 20, 23, "AVISCRIBE"), 52);
  EXPECT_EQ(drawBanner(console, 12, 10, 23, "Library export"), 62);
  EXPECT_EQ(drawBanner(console, 1, 70, 7, "ABC"), 4);
  EXPECT_EQ(console.cell(1, 74).ch, 0xCB);  // the B still stands where it was drawn
  EXPECT_EQ(console.cell(6, 1).ch, 0xC9);   // the C five rows lower at column 1
  // Letters are five rows high, so from row 23 only the top three rows fall on the screen. The
  // font has no glyph for the bracket.
  EXPECT_EQ(drawBanner(console, 23, 78, 7, "M[z"), 5);
  EXPECT_EQ(console.cell(24, 80).ch, 0xBC);
  EXPECT_EQ(console.cell(25, 78).ch, 0xBA);
  EXPECT_EQ(console.cell(23, 78).ch, 0xC9);
  // The length is given because the literal would otherwise end at its NUL. Column 4, where the
  // NUL falls, has to stay blank.
  writeCells(console, 2, 2, 0x1E, std::string_view("ab\0cd", 5));
  EXPECT_EQ(console.cell(2, 3), (suite::Cell{'b', 0x1E}));
  EXPECT_EQ(console.cell(2, 4).ch, ' ');
}

TEST(Banner, TheFontHasEveryGlyphItShouldInItsWidth) {
  for (int c = 0; c < 256; ++c) {
    const Glyph* glyph = glyphOf(static_cast<unsigned char>(c));
    // These ranges are the space to Z and a to z.
    const bool drawn = (c >= 32 && c <= 90) || (c >= 97 && c <= 122);
    ASSERT_EQ(glyph != nullptr, drawn) << c;
    if (glyph == nullptr) continue;
    EXPECT_GE(glyph->width, 1) << c;
    EXPECT_LE(glyph->width, 4) << c;
    for (const std::string& row : glyph->rows) {
      // Each row carries one blank beyond the glyph's width, which keeps neighbouring letters
      // apart.
      EXPECT_EQ(row.size(), static_cast<std::size_t>(glyph->width + 1)) << c;
      EXPECT_EQ(row.back(), ' ') << c;
      EXPECT_EQ(row.find('?'), std::string::npos) << c;
    }
  }
}

}  // namespace
}  // namespace libexport
