#pragma once

#include <optional>
#include <string>
#include <vector>

namespace suite::testing {

// The fields of a suite state file a test hands to a program. A colour or
// the owner text left unset has no line. Every member has an initializer, so
// a designated initializer names only the fields that differ.
struct StateFileFields {
  int storageOption = 0;
  int logbookFunction = 0;
  // Lines of the menu program's own, kept after the options.
  std::vector<std::string> otherLines{};
  std::string dataDrive{};
  std::optional<int> textColor{};
  std::optional<int> valueColor{};
  std::optional<int> highlightForeColor{};
  std::optional<int> highlightBackColor{};
  std::optional<int> backgroundColor{};
  std::optional<int> borderColor{};
  std::vector<std::string> aircraft{};  // aircraft.1 onwards
  std::optional<std::string> ownerText{};
  std::string suiteDate = "12-25-89";
  std::string lineEnd = "\n";
  bool lastLineEnded = true;
};

// fields with the suite's usual colours: text 7, values 14, highlight 4 on
// 7, background 1, border 4.
StateFileFields withUsualColors(StateFileFields fields);

// The file as the menu program lays it out: a comment line, then one
// name=value line a field, each ended by lineEnd.
std::string stateFileText(const StateFileFields& fields);

}  // namespace suite::testing
