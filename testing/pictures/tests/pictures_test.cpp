/*
 * Checks the reading of captured screens, the stored text form, and the committed pictures against
 * a fresh walk of the demo. The first tests feed short captures to cellsOfCapture and take the
 * cells through cellsText and cellsOfText. The last one runs the real demo, so it needs the built
 * program and faketime. It compares cells and asks of the PNG files only that they exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/pictures/demo_walk.h"
#include "testing/pictures/screen_cells.h"

namespace suite::pictures {
namespace {
namespace fs = std::filesystem;

const fs::path kPictures = fs::path(SUITE_SOURCE_DIR) / "doc" / "pictures";

// A file that cannot be opened gives an empty text, not an error.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Wraps the row in a screen of its own, so that a mismatch prints as readable lines of characters
// and colours.
std::string rowText(const ScreenCells& cells, std::size_t row) {
  return cellsText(ScreenCells{cells.columns, {cells.rows[row]}});
}

TEST(ScreenCellsTest, ACaptureGivesEachCellItsCharacterAndPcColours) {
  struct Case {
    std::string capture;
    Cell first;
    Cell last;  // the row filled out to its width
  };
  // Bright codes count from 8: 97 gives 97 - 90 + 8 = 15. Bold adds 8 to a low colour, so 1;34
  // gives 12. Reverse turns 32 on 40 into 0 on 2. The blanks that fill the row take the attributes
  // in force at the capture's end.
  const std::vector<Case> cases = {
      {"A", {U'A', 7, 0, false}, {U' ', 7, 0, false}},
      {"\x1b[31m\x1b[47mT", {U'T', 1, 7, false}, {U' ', 1, 7, false}},
      {"\x1b[97;104mx\x1b[0m", {U'x', 15, 12, false}, {U' ', 7, 0, false}},
      {"\x1b[1;34m\xe2\x94\x80", {U'\u2500', 12, 0, false}, {U' ', 12, 0, false}},
      {"\x1b[5;38;5;15;48;5;1mW\x1b[25m", {U'W', 15, 1, true}, {U' ', 15, 1, false}},
      {"\x1b[7;32;40mr\x1b[27;39;49m", {U'r', 0, 2, false}, {U' ', 7, 0, false}},
  };
  for (const Case& c : cases) {
    const CellsRead read = cellsOfCapture(c.capture, 4);
    ASSERT_TRUE(read.cells) << read.failure;
    ASSERT_EQ(read.cells->rows.size(), 1U);
    EXPECT_EQ(read.cells->rows[0].front(), c.first) << c.capture;
    EXPECT_EQ(read.cells->rows[0].back(), c.last) << c.capture;
  }
}

TEST(ScreenCellsTest, WhatAPictureCannotShowIsRefusedWithItsReason) {
  // In turn: a colour just past 15, underlining, a sequence that is not SGR, a byte that is not
  // UTF-8, and five characters for four columns.
  for (const std::string& capture :
       {std::string("\x1b[38;5;16mx"), std::string("\x1b[4mx"), std::string("\x1b]0;t\x07"),
        std::string("\xff"), std::string("abcde")}) {
    const CellsRead read = cellsOfCapture(capture, 4);
    EXPECT_FALSE(read.cells) << capture;
    EXPECT_FALSE(read.failure.empty()) << capture;
  }
}

TEST(ScreenCellsTest, TheStoredTextReadsBackToTheSameCells) {
  // Two rows shorter than the width, with multibyte characters, a blank between them and a
  // blinking cell, so that each kind of stored line carries something.
  const CellsRead read = cellsOfCapture("\x1b[33;44m\xe2\x94\x82 \xc3\xa9\x1b[5mB\n\x1b[0mok", 5);
  ASSERT_TRUE(read.cells) << read.failure;
  const CellsRead again = cellsOfText(cellsText(*read.cells));
  ASSERT_TRUE(again.cells) << again.failure;
  EXPECT_EQ(*again.cells, *read.cells);
  // The second row has two characters but a single foreground digit.
  EXPECT_FALSE(cellsOfText("ab\n77\n00\n..\ncd\n7\n00\n..\n").cells);
}

// The pictures in doc/pictures are what the programs draw today: the walk of
// the demo gives the same screens, cell for cell and colour for colour.
TEST(ScreenPicturesTest, TheCommittedPicturesShowWhatTheProgramsDraw) {
  suite::testing::requireEndToEnd({fs::path(SUITE_BIN_DIR) / "avdemo"}, {"faketime"});
  suite::testing::TestPlatform files;
  const DemoWalk walk = walkDemo(SUITE_BIN_DIR, fs::path(SUITE_SOURCE_DIR) / "data", files.dir());
  ASSERT_TRUE(walk.failure.empty()) << walk.failure;
  std::vector<std::string> walked, committedNames;
  for (const ScreenPicture& picture : walk.pictures) walked.push_back(picture.name);
  for (const fs::directory_entry& entry : fs::directory_iterator(kPictures)) {
    if (entry.path().extension() == ".cells") committedNames.push_back(entry.path().stem().string());
  }
  // Directory entries come in no set order, so both lists are sorted. Comparing them finds a
  // screen without a stored file as well as a stored file without a screen.
  std::sort(walked.begin(), walked.end());
  std::sort(committedNames.begin(), committedNames.end());
  EXPECT_EQ(walked, committedNames) << "run scripts/screenshots";
  for (const ScreenPicture& picture : walk.pictures) {
    const fs::path stored = kPictures / (picture.name + ".cells");
    const CellsRead committed = cellsOfText(fileText(stored));
    ASSERT_TRUE(committed.cells) << stored << ": " << committed.failure << "; run scripts/screenshots";
    EXPECT_TRUE(fs::exists(kPictures / (picture.name + ".png"))) << picture.name;
    // Equal row counts keep the index below in range for both screens.
    ASSERT_EQ(committed.cells->rows.size(), picture.cells.rows.size()) << picture.name;
    for (std::size_t row = 0; row < picture.cells.rows.size(); ++row) {
      EXPECT_EQ(rowText(picture.cells, row), rowText(*committed.cells, row))
          << picture.name << ", row " << row + 1
          << ": the programs draw something else now; run scripts/screenshots";
    }
  }
}

}  // namespace
}  // namespace suite::pictures
