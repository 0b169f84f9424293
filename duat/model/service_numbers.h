#pragma once

#include <string_view>

namespace duat {

// The telephone numbers the program comes with: the access numbers of the
// two briefing services in a new dialing directory, and the product support
// line the help screen names. Numbers of the 555-01 series, which no
// subscriber has: put a service's own access number in its entry.
constexpr std::string_view kFirstServiceTelephone = "1-800-555-0134";
constexpr std::string_view kSecondServiceTelephone = "1-800-555-0162";
constexpr std::string_view kSupportTelephone = "800-555-0199";

}  // namespace duat
