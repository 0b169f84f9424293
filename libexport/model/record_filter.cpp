/*
 * Decides which library entries take part in an export by testing an entry's state and position
 * against the limits of the selection form.
 */
#include "libexport/model/record_filter.h"

#include "suite/text/number_text.h"

namespace libexport {
namespace {

// The test for an empty limit comes first, because a blank field would otherwise act as a limit of
// 0. A value equal to the limit is not below it.
bool below(const SelectionForm& form, int limit, float value) {
  return !form.value(limit).empty() && value < suite::valueOf(form.value(limit));
}

bool above(const SelectionForm& form, int limit, float value) {
  return !form.value(limit).empty() && value > suite::valueOf(form.value(limit));
}

}  // namespace

bool passesLimits(const SelectionForm& form, std::string_view state, float recordLatitude,
                  float recordLongitude) {
  const std::string& stateLimit = form.value(field::kStateLimit);
  if (!stateLimit.empty() && stateLimit != state) return false;
  if (below(form, field::kLowerLatitude, recordLatitude)) return false;
  if (above(form, field::kUpperLatitude, recordLatitude)) return false;
  if (below(form, field::kLowerLongitude, recordLongitude)) return false;
  return !above(form, field::kUpperLongitude, recordLongitude);
}

}  // namespace libexport
