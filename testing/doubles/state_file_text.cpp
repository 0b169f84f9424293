/*
 * Builds the text of a state file from a set of fields, collecting the lines in their fixed order
 * first and adding the line ends last, so that one setting governs them all.
 */
#include "testing/doubles/state_file_text.h"

#include <utility>

namespace suite::testing {

// Works on its own copy: the caller's fields stay as they were, and colours already set in the
// copy are overwritten.
StateFileFields withUsualColors(StateFileFields fields) {
  fields.textColor = 7;
  fields.valueColor = 14;
  fields.highlightForeColor = 4;
  fields.highlightBackColor = 7;
  fields.backgroundColor = 1;
  fields.borderColor = 4;
  return fields;
}

std::string stateFileText(const StateFileFields& fields) {
  std::vector<std::string> lines = {"# suite state", "option.13=" + std::to_string(fields.storageOption),
                                    "option.20=" + std::to_string(fields.logbookFunction)};
  lines.insert(lines.end(), fields.otherLines.begin(), fields.otherLines.end());
  lines.push_back("dataDrive=" + fields.dataDrive);
  const std::pair<const char*, std::optional<int>> colors[] = {
      {"textColor", fields.textColor},
      {"valueColor", fields.valueColor},
      {"highlightForeColor", fields.highlightForeColor},
      {"highlightBackColor", fields.highlightBackColor},
      {"backgroundColor", fields.backgroundColor},
      {"borderColor", fields.borderColor}};
  for (const auto& [name, color] : colors) {
    if (color) lines.push_back(std::string(name) + "=" + std::to_string(*color));
  }
  for (std::size_t slot = 0; slot < fields.aircraft.size(); ++slot) {
    // Slots count from 0 but names from 1, so aircraft[0] becomes aircraft.1.
    lines.push_back("aircraft." + std::to_string(slot + 1) + "=" + fields.aircraft[slot]);
  }
  if (fields.ownerText) lines.push_back("ownerText=" + *fields.ownerText);
  lines.push_back("suiteDate=" + fields.suiteDate);

  std::string text;
  for (const std::string& line : lines) text += line + fields.lineEnd;
  // Takes off the whole line end, two characters for "\r\n"; text is never too short, as the fixed
  // lines are always there.
  if (!fields.lastLineEnded) text.resize(text.size() - fields.lineEnd.size());
  return text;
}

}  // namespace suite::testing
