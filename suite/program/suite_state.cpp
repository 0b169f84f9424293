/*
 * Keeps a state file as a list of lines and converts between those lines and a SuiteState.
 * StateFile::parse splits the bytes, state reads the known names into a fresh SuiteState, update
 * writes differing values back through setField, and bytes joins the lines again. Options and
 * colours pass through valueOf when read, and optionText gives the text of a written option. The
 * data drive, the owner text and the colours are only read here; update leaves their lines alone.
 */
#include "suite/program/suite_state.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "suite/text/number_text.h"

namespace suite {
namespace {

// Options and aircraft beyond these indexes are carried in the file but not read.
constexpr int kMaxOption = 1000;
// Must stay below the size of aircraftList (31), because state indexes the array with the slot
// unchecked.
constexpr int kAircraftSlots = 30;

struct ColorField {
  const char* name;
  int ColorRoles::*role;
};

constexpr ColorField kColorFields[] = {
    {"textColor", &ColorRoles::textColor},
    {"valueColor", &ColorRoles::valueColor},
    {"highlightForeColor", &ColorRoles::highlightForeColor},
    {"highlightBackColor", &ColorRoles::highlightBackColor},
    {"backgroundColor", &ColorRoles::backgroundColor},
    {"borderColor", &ColorRoles::borderColor},
};

// The index of "prefix.N", or 0 when name is not of that form. N is written
// without leading zeros, as update writes it: "option.05" is another name.
int indexedName(std::string_view name, std::string_view prefix, int limit) {
  // A bare "option." is refused here too, so the next line has a character to look at.
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  if (name[prefix.size()] == '0') return 0;
  int index = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    index = index * 10 + (c - '0');
    // Checked after each digit, so a long run of digits cannot overflow index. With limit 30,
    // "aircraft.31" gives 3, then 31, and returns 0.
    if (index > limit) return 0;
  }
  return index;
}

int colorValue(std::string_view text) {
  const float value = valueOf(text);
  // The bound comes before the cast because converting a float that int cannot hold is undefined;
  // a NaN fails the comparison and gives 0 as well. Fractions are cut: 7.9 becomes 7.
  return std::fabs(value) < 1e6F ? static_cast<int>(value) : 0;
}

}  // namespace

float SuiteState::option(int index) const {
  return index >= 1 && index < static_cast<int>(optionList.size())
             ? optionList[static_cast<std::size_t>(index)]
             : 0.0F;
}

void SuiteState::setOption(int index, float value) {
  if (index < 1 || index > kMaxOption) return;
  // Grows the list just far enough: index 25 on the initial 21 elements makes 26, with 21 to 24
  // set to 0.
  if (index >= static_cast<int>(optionList.size()))
    optionList.resize(static_cast<std::size_t>(index) + 1, 0.0F);
  optionList[static_cast<std::size_t>(index)] = value;
}

std::string optionText(float value) {
  // Whole values are written as integers, 99.0F as "99". The limit keeps the cast within long even
  // where that has 32 bits, and sends infinities to numberText.
  if (value == std::floor(value) && std::fabs(value) < 1e9F) return std::to_string(static_cast<long>(value));
  std::string text = numberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

StateFile StateFile::parse(std::string_view bytes) {
  StateFile file;
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    Line line;
    if (newline == std::string_view::npos) {
      line.text = std::string(bytes);
      bytes = {};
    } else {
      line.text = std::string(bytes.substr(0, newline));
      line.end = "\n";
      bytes.remove_prefix(newline + 1);
    }
    // The carriage return moves into end, so values never carry it and bytes still gives it back.
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end = "\r" + line.end;
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::optional<std::string> StateFile::field(std::string_view name) const {
  for (const Line& line : lines_) {
    const std::size_t equals = line.text.find('=');
    if (equals != std::string::npos && std::string_view(line.text).substr(0, equals) == name) {
      return line.text.substr(equals + 1);
    }
  }
  return std::nullopt;
}

// A name given on more than one line is read from its first line, the one
// setField rewrites; the later lines go back as they are.
SuiteState StateFile::state() const {
  SuiteState state;
  // The views point into the text of lines_, which stays unchanged while this const method runs.
  std::set<std::string_view> seen;
  for (const Line& line : lines_) {
    const std::size_t equals = line.text.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view name = std::string_view(line.text).substr(0, equals);
    if (!seen.insert(name).second) continue;
    const std::string_view value = std::string_view(line.text).substr(equals + 1);
    if (const int option = indexedName(name, "option.", kMaxOption); option > 0) {
      state.setOption(option, valueOf(value));
    } else if (const int slot = indexedName(name, "aircraft.", kAircraftSlots); slot > 0) {
      state.aircraftList[static_cast<std::size_t>(slot)] = std::string(value);
    } else if (name == "dataDrive") {
      state.dataDrive = std::string(value);
    } else if (name == "ownerText") {
      state.ownerText = std::string(value);
    } else if (name == "suiteDate") {
      state.suiteDate = std::string(value);
    } else {
      for (const ColorField& color : kColorFields) {
        if (name == color.name) state.colors.*color.role = colorValue(value);
      }
    }
  }
  return state;
}

void StateFile::update(const SuiteState& state) {
  for (int index = 1; index < static_cast<int>(state.optionList.size()); ++index) {
    const std::string name = "option." + std::to_string(index);
    const std::optional<std::string> current = field(name);
    // Compares numbers, not text, so a line that spells the same number differently keeps its
    // spelling.
    if (valueOf(current.value_or("")) != state.option(index)) setField(name, optionText(state.option(index)));
  }
  if (field("suiteDate").value_or("") != state.suiteDate) setField("suiteDate", state.suiteDate);
  const SuiteState held = this->state();
  for (std::size_t slot = 1; slot < state.aircraftList.size(); ++slot) {
    // A slot without a line reads as empty: an empty name adds no line, while clearing a stored
    // name leaves "aircraft.N=" with nothing after it.
    if (held.aircraftList[slot] != state.aircraftList[slot]) {
      setField("aircraft." + std::to_string(slot), state.aircraftList[slot]);
    }
  }
}

void StateFile::setField(std::string_view name, std::string_view value) {
  const std::string text = std::string(name) + "=" + std::string(value);
  for (Line& line : lines_) {
    const std::size_t equals = line.text.find('=');
    if (equals != std::string::npos && std::string_view(line.text).substr(0, equals) == name) {
      // Only text is replaced; end stays, so a "\r\n" line keeps its ending.
      line.text = text;
      return;
    }
  }
  // Without this, adding "b=2" after an unterminated "a=1" would give the single line "a=1b=2".
  if (!lines_.empty() && !lines_.back().end.ends_with('\n')) lines_.back().end += '\n';
  lines_.push_back(Line{text, "\n"});
}

std::string StateFile::bytes() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + line.end;
  return out;
}

}  // namespace suite
