#include "suite/files/file_finder.h"

#include <gtest/gtest.h>

#include "suite/files/dos_names.h"
#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

class FileFinderTest : public ::testing::Test {
 protected:
  std::int16_t find(std::string_view name, std::int16_t mode = 1) {
    const FoundFile result = tp.platform.finder.findFile(name, mode);
    found = result.foundName;
    attribute = result.fileAttribute;
    return result.findStatus;
  }
  testing::TestPlatform tp;
  std::string found;
  std::int16_t attribute = 0;
};

TEST_F(FileFinderTest, StatusCodes) {
  tp.writeFile("avst.dat", "1");
  tp.writeFile("sub/x.dat", "");
  EXPECT_EQ(find(std::string("missing.dat") + '\0'), 258);
  EXPECT_EQ(find("nodir\\x.dat"), 259);
  EXPECT_EQ(find("Q:x.dat"), 2);
  EXPECT_EQ(tp.row(1), std::string(80, ' '));  // nothing on the screen
  EXPECT_EQ(find("avst.dat", 3), 257);
  EXPECT_EQ(find("SUB\\X.DAT"), 0);
  EXPECT_EQ(find("sub"), 258);  // directories are not normal files
}

TEST_F(FileFinderTest, CaseInsensitiveNameAndNameField) {
  tp.writeFile("avst.dat", "1");
  EXPECT_EQ(find(std::string("AVST.DAT") + '\0'), 0);
  EXPECT_EQ(found, std::string("AVST.DAT") + std::string(5, '\0'));
  EXPECT_EQ(attribute, 0x20);
}

// A name without wildcards is one file when it is stored as spelled, in
// lower case or in upper case (in that order), as when the file is opened:
// then no other spelling is found besides it.
TEST_F(FileFinderTest, ANameStoredAsSpelledOrInOneCaseIsTheOneFileFound) {
  tp.writeFile("avst.dat", "1");
  tp.writeFile("AVST.DAT", "1");
  tp.writeFile("Avst.dat", "1");
  for (const char* name : {"avst.dat", "AVST.DAT", "Avst.dat", "AVst.dat"}) {
    EXPECT_EQ(find(name), 0) << name;
    EXPECT_EQ(find("", 2), 274) << name;
  }
  tp.writeFile("pl.dat/x.dat", "");
  tp.writeFile("PL.DAT", "");
  EXPECT_EQ(find("pl.dat"), 258);
  EXPECT_EQ(find("PL.DAT"), 0);
  tp.writeFile("Pllog.dat", "");
  EXPECT_EQ(find("PLLOG.DAT"), 0);
  EXPECT_EQ(find("pllog.DAT"), 0);
}

TEST_F(FileFinderTest, WildcardsWalkTheMatchesThenEnd) {
  tp.writeFile("avwn.dat", "");
  tp.writeFile("avun.dat", "");
  tp.writeFile("avlx.txt", "");
  EXPECT_EQ(find("av?n.*"), 0);
  EXPECT_EQ(found.substr(0, 8), "AVUN.DAT");
  EXPECT_EQ(find("", 2), 0);
  EXPECT_EQ(found.substr(0, 8), "AVWN.DAT");
  EXPECT_EQ(find("", 2), 274);
  EXPECT_EQ(find("*.*"), 0);
}

TEST_F(FileFinderTest, DriveLettersResolveThroughTheDriveTable) {
  const auto drive = tp.addDrive('B');
  EXPECT_EQ(find("B:avwrnd.dat"), 258);
  tp.writeFile(drive.filename() / "AVWRND.DAT", "");
  EXPECT_EQ(find("b:avwrnd.dat"), 0);
  EXPECT_EQ(find("C:avwrnd.dat"), 2);
  EXPECT_EQ(find("avwrnd.dat"), 258);  // a later search on another drive works normally
}

TEST(DosNames, PatternsAndParts) {
  EXPECT_TRUE(matchesPattern("*.DAT", "avst.dat"));
  EXPECT_TRUE(matchesPattern("av*.*", "avst.dat"));
  EXPECT_FALSE(matchesPattern("av*", "avst.dat"));  // no extension in the pattern: none in the name
  EXPECT_TRUE(matchesPattern("av*", "avrt"));
  EXPECT_FALSE(matchesPattern("av*.", "avst.dat"));
  EXPECT_TRUE(matchesPattern("?VST.DA?", "avst.dat"));
  EXPECT_FALSE(matchesPattern("avst.da", "avst.dat"));
  const DosName name = splitDosName("d:\\avpro\\pl.dat");
  EXPECT_EQ(name.drive, 'D');
  EXPECT_EQ(name.directories, std::vector<std::string>{"avpro"});
  EXPECT_EQ(name.name, "pl.dat");
  EXPECT_EQ(directoryPart("d:\\avpro\\pl.dat"), "d:\\avpro\\");
  EXPECT_EQ(directoryPart("B:avwrnd.dat"), "B:");
  EXPECT_EQ(directoryPart("pl.dat"), "");
}

}  // namespace
}  // namespace suite
