#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/platform.h"

namespace suite {

// What the menu program hands to a program and takes back.
struct SuiteState {
  std::vector<float> optionList = std::vector<float>(21, 0.0F);  // index 1 to 20 and more; [0] unused
  std::string dataDrive;
  ColorRoles colors;
  std::array<std::string, 31> aircraftList;  // index 1 to 30; [0] unused
  std::string ownerText;
  std::string suiteDate;

  float option(int index) const;
  void setOption(int index, float value);
  int storageOption() const { return static_cast<int>(option(13)); }
  int logbookFunction() const { return static_cast<int>(option(20)); }
};

// The state file: one "name=value" line a field. Every line the programs do not
// change, comments and unknown names included, is kept byte for byte; a changed
// field rewrites its own line in place (or is added at the end).
class StateFile {
 public:
  static StateFile parse(std::string_view bytes);

  SuiteState state() const;
  // Writes the fields of state that differ from the file into their lines.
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

// Ends the program at once, screen cleared, when suiteDate holds no state
// (fewer than 2 characters). Throws ProgramEnd (exit to the system).
void checkSuiteState(Platform& platform, std::string_view suiteDate);

// Makes sure the data disk is in the data drive (the probe file "avwrnd.dat"
// there), prompting until it is, then ends the program so main starts the
// menu program with the state. Throws ProgramEnd; never returns.
[[noreturn]] void returnToMenu(Platform& platform, const SuiteState& state);
// Alt+Q: logbookFunction 99, then returnToMenu. Nothing is saved.
[[noreturn]] void quitToMenu(Platform& platform, SuiteState& state);

}  // namespace suite
