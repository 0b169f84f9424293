#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/base/colors.h"

namespace suite {

// What the menu program hands to a program and takes back.
struct SuiteState {
  std::vector<float> optionList = std::vector<float>(21, 0.0F);  // index 1 to 20 and more; [0] unused
  std::string dataDrive;
  ColorRoles colors;
  std::array<std::string, 31> aircraftList;  // index 1 to 30; [0] unused
  std::string ownerText;
  std::string suiteDate;

  // The option elements the programs read and write.
  static constexpr int kStorageOptionIndex = 13;
  static constexpr int kLogbookFunctionIndex = 20;
  // The logbook function handed back after Alt+Q.
  static constexpr float kQuitLogbookFunction = 99.0F;

  // An option's value; 0 for an index the list does not hold.
  float option(int index) const;
  void setOption(int index, float value);
  // Where the logbook keeps its files: 0 or less the current directory, 1 the
  // fixed data path, 2 or more none (the logbook returns at once).
  float storageOption() const { return option(kStorageOptionIndex); }
  // The logbook function the menu program asks for (1, 2 or 3).
  float logbookFunction() const { return option(kLogbookFunctionIndex); }
  void setLogbookFunction(float function) { setOption(kLogbookFunctionIndex, function); }
};

// The state file: one "name=value" line a field. Every line the programs do not
// change, comments and unknown names included, is kept byte for byte; a changed
// field rewrites its own line in place (or is added at the end).
class StateFile {
 public:
  static StateFile parse(std::string_view bytes);

  SuiteState state() const;
  // Writes the options, the aircraft names and the suite date of state
  // that differ from the file into their lines (the menu dates the file at
  // each start).
  void update(const SuiteState& state);
  std::string bytes() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n" or "" for a last line without one
  };
  std::optional<std::string> field(std::string_view name) const;
  void setField(std::string_view name, std::string_view value);

  std::vector<Line> lines_;
};

// The text a whole-number option is written as ("99").
std::string optionText(float value);

}  // namespace suite
