#pragma once

#include <string_view>

#include "libexport/model/selection_form.h"

namespace libexport {

// Whether an entry goes to the output under the limits of the form: a limit
// takes part only when it is not empty; the state is compared exactly, the
// whole-degree limits are inclusive.
bool passesLimits(const SelectionForm& form, std::string_view state, float recordLatitude,
                  float recordLongitude);

}  // namespace libexport
