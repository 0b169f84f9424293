#pragma once

#include <string>
#include <string_view>

namespace suite {

// The ASCII letters' case and the blanks around a field, whatever the
// user's locale: the suite's texts are CP437 bytes, whose letters above 127
// no case rule of the locale may touch.

char upperAscii(char c);
char lowerAscii(char c);
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

// The text without its trailing, leading or both kinds of blanks (spaces).
std::string_view withoutTrailingBlanks(std::string_view text);
std::string_view withoutLeadingBlanks(std::string_view text);
std::string_view withoutBlanks(std::string_view text);

}  // namespace suite
