#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// A DOS file name taken apart: "d:\avpro\pl.dat" is drive 'D', directories
// {"avpro"}, name "pl.dat". A name without a drive has drive 0 (the current
// directory); "\" and "/" both separate directories.
struct DosName {
  char drive = 0;  // 'A' to 'Z', or 0
  std::vector<std::string> directories;
  std::string name;  // the last component; may hold the wildcards * and ?
};

DosName splitDosName(std::string_view text);
// The directory part of a name as text ("d:\avpro\" for "d:\avpro\pl.dat").
std::string directoryPart(std::string_view text);

// DOS wildcard match of a name against a pattern, without regard to case:
// "*" matches any run within the base name or the extension, "?" one character.
bool matchesPattern(std::string_view pattern, std::string_view name);

// The upper-case and the lower-case DOS spelling of a host file name.
std::string upperDosName(std::string_view name);
std::string lowerDosName(std::string_view name);

}  // namespace suite
