/*
 * Pins down the text format of the pilot profile: how it is written, what the reader tolerates and
 * what it refuses. A file is 32 items, each closed by a comma or line break: ten hour totals,
 * sixteen texts of which the last six are currency dates, then six currency values. Most tests
 * send bytes through parseProfile and profileBytes and compare the ends; the last one goes through
 * the disk with loadProfile and saveProfile.
 */
#include "logbook/model/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "logbook/tests/logbook_fixture.h"
#include "testing/doubles/test_platform.h"

namespace logbook {
namespace {

std::string repeated(const std::string& item, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += item;
  return out;
}

// A zero is written with a blank on each side and an empty text as nothing, so this is 40 + 16 +
// 24 = 80 bytes.
const std::string kEmptyProfileFile = repeated(" 0 ,", 10) + repeated(",", 16) + repeated(" 0 ,", 6);

TEST(ProfileFile, WritesShortDecimalFormsWithoutLineBreaks) {
  const std::string bytes = profileBytes(samplePilot());
  EXPECT_TRUE(bytes.starts_with(" 125.3 , 0 , 4.5 ,"));
  // The whole profile is one line, which leaves line breaks free to count as item ends when a file
  // is read.
  EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(",ALEX MORGAN,1420 RUNWAY LANE,"), std::string::npos);
  EXPECT_NE(bytes.find(",11-02-89,,08-15-89,"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with(",08-15-89,09-20-89,12-01-89, 2 , 1 , 0 , 3002.5 , 2001.5 , 3010 ,"));
}

TEST(ProfileFile, RoundTripsThroughItsBytes) {
  const ProfileRead read = parseProfile(profileBytes(samplePilot()));
  ASSERT_TRUE(read.profile);
  EXPECT_EQ(read.profile->hourTotals, samplePilot().hourTotals);
  EXPECT_EQ(read.profile->pilotProfile, samplePilot().pilotProfile);
  EXPECT_EQ(read.profile->currencyDates, samplePilot().currencyDates);
  EXPECT_EQ(read.profile->currencyValues, samplePilot().currencyValues);
}

TEST(ProfileFile, AnEmptyProfileIsZerosAndEmptyItems) {
  EXPECT_EQ(profileBytes(LogbookProfile{}), kEmptyProfileFile);
  const ProfileRead read = parseProfile(kEmptyProfileFile);
  ASSERT_TRUE(read.profile);
  EXPECT_EQ(profileBytes(*read.profile), kEmptyProfileFile);
}

TEST(ProfileFile, ATotalOfTenthsIsWrittenWithoutItsResidue) {
  LogbookProfile profile;
  profile.hourTotals[0] = 0.1F;
  // The float sum is about 0.300000012; the writer rounds that away and also drops the zero before
  // the point.
  profile.hourTotals[0] += 0.2F;
  EXPECT_EQ(profileBytes(profile).substr(0, 5), " .3 ,");
}

TEST(ProfileFile, ReadsItemsAcrossLineBreaksAndLeadingBlanks) {
  std::string bytes = profileBytes(samplePilot());
  std::string broken;
  // The line break and blanks after each comma must not count as an item of their own, nor the
  // ones after the last comma as extra data.
  for (char c : bytes) {
    broken += c;
    if (c == ',') broken += "\r\n  ";
  }
  const ProfileRead read = parseProfile(broken);
  ASSERT_TRUE(read.profile);
  EXPECT_EQ(profileBytes(*read.profile), bytes);
  // Items ended by a line break instead of a comma read the same.
  const ProfileRead lines = parseProfile(repeated("0\r\n", 10) + repeated("x,", 16) + repeated("1\n", 6));
  // CR LF closes one item, not two; otherwise the ten zeros would already make twenty items.
  ASSERT_TRUE(lines.profile);
  EXPECT_EQ(lines.profile->currencyValues[5], 1.0F);
}

TEST(ProfileFile, SaveAfterLoadNormalisesOnlyLeadingBlanksAndLongNumbers) {
  // Ten numbers, sixteen texts and six numbers again. Blanks in front of a text are lost, but
  // those behind it belong to it and survive.
  const std::string loaded = "0125.30000001, 0 ," + repeated(" 0 ,", 8) + "   BLANKS FIRST ,TRAIL  ," +
                             repeated(",", 14) + repeated(" 0 ,", 6);
  const ProfileRead read = parseProfile(loaded);
  ASSERT_TRUE(read.profile);
  EXPECT_EQ(profileBytes(*read.profile), " 125.3 , 0 ," + repeated(" 0 ,", 8) + "BLANKS FIRST ,TRAIL  ," +
                                             repeated(",", 14) + repeated(" 0 ,", 6));
}

TEST(ProfileFile, AShortFileSaysHowManyItemsItHolds) {
  // The last four bytes are the whole last item, " 0 ,", so 31 complete items remain.
  const ProfileRead read = parseProfile(kEmptyProfileFile.substr(0, kEmptyProfileFile.size() - 4));
  EXPECT_FALSE(read.profile);
  EXPECT_EQ(read.problem, "it holds only 31 of its 32 items");
  EXPECT_FALSE(parseProfile("").profile);
  EXPECT_FALSE(parseProfile(std::string(5000, '\0')).profile);
}

TEST(ProfileFile, OnlyAWholeProfileIsAccepted) {
  const std::string whole = profileBytes(samplePilot());
  const std::string log = std::string("\x0c\x5a\x33\xfa\x0c", 5) + std::string(10, '\xfa') + ",DEN-COS,";
  std::string random;
  // The bytes look random but are the same on each run, so a failure can be repeated. They take
  // every value from 0 to 250 in turn.
  for (int i = 0; i < 4000; ++i) random += static_cast<char>((i * 7919 + 13) % 251);
  struct Case {
    std::string bytes;
    const char* problem;  // empty: accepted
  };
  // The damaged cases are cut from a good file. Dropping just the final comma leaves all the
  // digits of the last number, yet the file counts as truncated, because an item is complete only
  // with its end mark. " 3O10 ," has a letter O for the zero. The last case skips past the second
  // comma to replace the first two items.
  const Case cases[] = {
      {repeated(log, 20), "item 1 is not a number"},  // a copy of the flight log
      {repeated("Dear pilot, here is a letter, not a logbook,\r\n", 20), "item 1 is not a number"},
      {random, ""},  // its problem depends on the bytes; it must not be accepted
      {whole.substr(0, whole.size() - 1), "its last item is cut off (the file is truncated)"},
      {" 1X5 ," + whole.substr(whole.find(',') + 1), "item 1 is not a number"},
      {whole.substr(0, whole.rfind(" 3010 ,")) + " 3O10 ,", "item 32 is not a number"},
      {whole + "EXTRA,", "it goes on after its 32 items"},
      {whole + " \r\n", nullptr},
      {repeated(",", 32), nullptr},  // empty number items read as 0
      {" 1e3 , -2.5 ," + whole.substr(whole.find(',', whole.find(',') + 1) + 1), nullptr},
  };
  // A null problem means the bytes must be accepted. An empty one means they must be refused with
  // whatever wording, and the rest must match exactly.
  for (const Case& c : cases) {
    const ProfileRead read = parseProfile(c.bytes);
    if (c.problem == nullptr) {
      EXPECT_TRUE(read.profile) << read.problem << " in " << c.bytes.substr(0, 40);
      continue;
    }
    EXPECT_FALSE(read.profile) << c.bytes.substr(0, 40);
    if (*c.problem != 0) {
      EXPECT_EQ(read.problem, c.problem) << c.bytes.substr(0, 40);
    }
  }
}

TEST(ProfileFile, ALineBreakInATextIsWrittenAsABlank) {
  LogbookProfile profile;
  // Comma, LF and CR all end an item when read, so written as they are they would split the name
  // and push its pieces into the items after it. The empty street shows that nothing spilled over.
  profile.pilotProfile[kPilotName] = "A,B\nC\rD";
  const ProfileRead read = parseProfile(profileBytes(profile));
  ASSERT_TRUE(read.profile);
  EXPECT_EQ(read.profile->pilotProfile[kPilotName], "A B C D");
  EXPECT_EQ(read.profile->pilotProfile[kStreet], "");
}

TEST(ProfileLoad, TellsAFirstStartFromAnUnusableFile) {
  suite::testing::TestPlatform tp;
  // This has to come before the first writeFile, since only a missing file counts as a first
  // start. The path on drive d: further down is reported as unusable instead.
  EXPECT_EQ(loadProfile(tp.disk, "pl.dat").outcome, ProfileLoad::Outcome::firstStart);
  tp.writeFile("pl.dat", " 1 , 2 ,");
  const ProfileLoad shortFile = loadProfile(tp.disk, "pl.dat");
  EXPECT_EQ(shortFile.outcome, ProfileLoad::Outcome::unusable);
  EXPECT_EQ(shortFile.problem, "it holds only 2 of its 32 items");
  EXPECT_EQ(loadProfile(tp.disk, "d:\\avpro\\pl.dat").outcome, ProfileLoad::Outcome::unusable);
  // Saved in capitals and loaded in small letters: the test disk must treat both as the same file,
  // and the save replaces the short one.
  ASSERT_TRUE(saveProfile(tp.disk, "PL.DAT", samplePilot()).ok());
  const ProfileLoad loaded = loadProfile(tp.disk, "pl.dat");
  EXPECT_EQ(loaded.outcome, ProfileLoad::Outcome::loaded);
  EXPECT_EQ(loaded.profile.pilotProfile, samplePilot().pilotProfile);
}

}  // namespace
}  // namespace logbook
