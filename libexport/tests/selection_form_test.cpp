/*
 * Checks the rules of the selection form without a screen: which keys a limit accepts, why an
 * export is refused, and how the fields are laid out and linked. Tables of cases call the
 * functions directly. Fields are known by numbers from 1 to 11, of which 1 to 6 are choices and 7
 * to 11 are limits.
 */
#include "libexport/model/selection_form.h"

#include <gtest/gtest.h>

namespace libexport {
namespace {

// A key is judged by the text it would produce. For a latitude, 9 and 0 make 90 and pass, while 9
// and 1 make 91 and do not. A minus is accepted only as the first character, and four characters
// are the most, so 0090 takes no further digit. The largest value does not hold back negative
// entries: -123 is accepted for a latitude. A state takes two letters, and a choice field takes no
// limit key.
TEST(SelectionForm, LimitKeysFollowTheFieldRules) {
  const struct {
    int field;
    const char* pending;
    char key;
    bool accepted;
  } cases[] = {
      {field::kLowerLatitude, "9", '0', true},     {field::kLowerLatitude, "9", '1', false},
      {field::kUpperLatitude, "", '9', true},      {field::kLowerLongitude, "18", '0', true},
      {field::kLowerLongitude, "18", '1', false},  {field::kUpperLongitude, "", '-', true},
      {field::kUpperLongitude, "-", '-', false},   {field::kUpperLongitude, "1", '-', false},
      {field::kLowerLatitude, "-12", '3', true},   {field::kLowerLatitude, "-123", '4', false},
      {field::kLowerLongitude, "-18", '0', true},  {field::kLowerLatitude, "009", '0', true},
      {field::kLowerLatitude, "0090", '0', false}, {field::kLowerLatitude, "", 'A', false},
      {field::kStateLimit, "", 'C', true},         {field::kStateLimit, "C", 'O', true},
      {field::kStateLimit, "CO", 'X', false},      {field::kStateLimit, "", '1', false},
      {field::kStateLimit, "", '-', false},        {field::kAirportChoice, "", 'Y', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acceptsLimitKey(c.field, c.pending, c.key), c.accepted)
        << "field " << c.field << " \"" << c.pending << "\" + " << c.key;
  }
}

// Several cases break two rules at once to fix which is reported: library before output, output
// before latitude, latitude before longitude. A missing user library matters only when it is the
// one chosen.
TEST(SelectionForm, RefusalsInTheirOrder) {
  // Changes only the named fields of the default form, which by itself is accepted with the
  // airport library and the printer.
  const auto with = [](std::initializer_list<std::pair<int, const char*>> values) {
    SelectionForm form = defaultSelectionForm();
    for (const auto& [number, value] : values) form.value(number) = value;
    return form;
  };
  using R = ExportRefusal;
  const struct {
    SelectionForm form;
    bool userMissing;
    std::optional<R> refusal;
  } cases[] = {
      {defaultSelectionForm(), true, std::nullopt},
      {with({{field::kAirportChoice, "NO"}, {field::kPrinterChoice, "NO"}}), false, R::noLibrary},
      {with({{field::kAirportChoice, "NO"}, {field::kUserChoice, "YES"}}), true, R::noUserWaypoints},
      {with({{field::kAirportChoice, "NO"}, {field::kUserChoice, "YES"}}), false, std::nullopt},
      {with({{field::kPrinterChoice, "NO"}, {field::kLowerLatitude, "50"}}), false, R::noOutput},
      {with({{field::kLowerLatitude, "37"}}), false, R::latitudeLimits},
      {with({{field::kUpperLatitude, "41"}}), false, std::nullopt},
      {with({{field::kLowerLatitude, "-"}, {field::kUpperLatitude, ""}}), false, std::nullopt},
      {with({{field::kLowerLatitude, "41"}, {field::kUpperLatitude, "37"}, {field::kLowerLongitude, "9"}}),
       false, R::latitudeLimits},
      {with({{field::kLowerLongitude, "109"}, {field::kUpperLongitude, "102"}}), false, R::longitudeLimits},
      {with({{field::kLowerLongitude, "-10"}}), false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(refusalOf(c.form, c.userMissing), c.refusal);
  EXPECT_EQ(refusalMessage(R::noLibrary), "Sorry, you must select one library to eXport");
  EXPECT_EQ(refusalMessage(R::longitudeLimits), "Sorry, longitude limits incorrect");
}

// The fields form a ring, with Down from 11 going to 1 and Up from 1 going to 11. Field 4 heads
// the second column, so Up from there goes to 11 too, not to field 3.
TEST(SelectionForm, LayoutWidthsAndStates) {
  EXPECT_EQ(fieldLayout(11).downField, 1);
  EXPECT_EQ(fieldLayout(1).upField, 11);
  EXPECT_EQ(fieldLayout(4).upField, 11);
  EXPECT_EQ(fieldLayout(3).enterField, 4);
  EXPECT_EQ(fieldLayout(7).row, 12);
  // The state shows in three columns although it takes two letters. A latitude needs four to hold
  // an entry such as -123.
  EXPECT_EQ(displayWidth(7), 3);
  EXPECT_EQ(displayWidth(8), 4);
  EXPECT_EQ(largestValue(9), 90);
  EXPECT_EQ(largestValue(10), 180);
  EXPECT_TRUE(isStateInTable("CO"));
  EXPECT_TRUE(isStateInTable("DC"));
  // The table is not a full list of states, as AK is not in it. A single letter does not match
  // either.
  EXPECT_FALSE(isStateInTable("AK"));
  EXPECT_FALSE(isStateInTable("C"));
  const SelectionForm form = defaultSelectionForm();
  // Field n is element n - 1, so the two YES are field 1, the airport library, and field 4, the
  // printer.
  EXPECT_EQ(form.values,
            (std::array<std::string, 11>{"YES", "NO", "NO", "YES", "NO", "NO", "", "", "", "", ""}));
}

}  // namespace
}  // namespace libexport
