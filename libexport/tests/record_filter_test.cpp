/*
 * Checks which entries pass the limits typed on the selection form. Each row of the table becomes
 * a form through formWith and goes to passesLimits with a state and a position, so the limits are
 * tested as the texts a user would leave there.
 */
#include "libexport/model/record_filter.h"

#include <gtest/gtest.h>

namespace libexport {
namespace {

// Rows fill this by position: state, lower and upper latitude, lower and upper longitude. An empty
// text leaves that limit unset.
struct Limits {
  const char* state;
  const char* lowerLatitude;
  const char* upperLatitude;
  const char* lowerLongitude;
  const char* upperLongitude;
};

// Starts from the default form, so the library and output choices are valid and only the five
// limits vary.
SelectionForm formWith(const Limits& limits) {
  SelectionForm form = defaultSelectionForm();
  form.value(field::kStateLimit) = limits.state;
  form.value(field::kLowerLatitude) = limits.lowerLatitude;
  form.value(field::kUpperLatitude) = limits.upperLatitude;
  form.value(field::kLowerLongitude) = limits.lowerLongitude;
  form.value(field::kUpperLongitude) = limits.upperLongitude;
  return form;
}

// The bounds themselves pass, and the position is not cut to whole degrees first: 41.01 fails
// against 41. Colorado's western longitudes are positive, so 102 is the lower limit. A lone "-"
// counts as 0, which stops -0.5, whereas an empty upper latitude lets 60 through. Negative limits
// are compared as numbers, so -174.11 lies between -175 and -170. The state must match in both
// length and case.
TEST(RecordFilter, LimitsAreInclusiveWholeDegreesAndTheStateIsExact) {
  const Limits none{"", "", "", "", ""};
  const Limits colorado{"", "37", "41", "102", "109"};
  const Limits state{"CO", "", "", "", ""};
  const struct {
    Limits limits;
    const char* entryState;
    float latitude;
    float longitude;
    bool passes;
  } cases[] = {
      {none, "TX", -33.0F, 200.0F, true},
      {colorado, "CO", 41.0F, 104.87F, true},
      {colorado, "CO", 41.01F, 104.87F, false},
      {colorado, "CO", 37.0F, 102.0F, true},
      {colorado, "CO", 36.99F, 104.87F, false},
      {colorado, "CO", 39.0F, 109.5F, false},
      {colorado, "CO", 39.0F, 101.99F, false},
      {colorado, "CO", 39.0F, 109.0F, true},
      {state, "CO", 0.0F, 0.0F, true},
      {state, "co", 0.0F, 0.0F, false},
      {state, "C ", 0.0F, 0.0F, false},
      {Limits{"C", "", "", "", ""}, "CO", 0.0F, 0.0F, false},
      {Limits{"", "37", "", "", ""}, "CO", 60.0F, 0.0F, true},
      {Limits{"", "", "", "-", ""}, "CO", 0.0F, -0.5F, false},
      {Limits{"", "", "", "-", ""}, "CO", 0.0F, 0.0F, true},
      {Limits{"", "", "", "-175", "-170"}, "AK", 52.0F, -174.113998F, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(passesLimits(formWith(c.limits), c.entryState, c.latitude, c.longitude), c.passes)
        << c.entryState << " " << c.latitude << " " << c.longitude;
  }
}

}  // namespace
}  // namespace libexport
