/*
 * Converts the profile between its structure and a flat run of 32 items, and loads or saves it
 * through the disk. Items have no labels, so position alone gives them meaning: 10 totals, 10
 * pilot texts, 6 currency dates, 6 currency values. parseProfile and profileBytes must walk the
 * arrays in the same order, and isNumberItem and kProfileItems must match their sizes. Reading
 * checks the entire file before it fills a profile, so a partial one is never returned.
 */
#include "logbook/model/profile.h"

#include "logbook/model/items.h"
#include "suite/text/number_text.h"

namespace logbook {
namespace {

void writeNumber(std::string& out, float value) { out += suite::numberForm(value) + ","; }

void writeText(std::string& out, const std::string& text) {
  // Each offending character becomes one blank, since a comma or line break inside a text would
  // split it and shift all later items.
  for (char c : text) out += (c == ',' || c == '\r' || c == '\n') ? ' ' : c;
  out += ',';
}

// The items that hold numbers: the ten totals and the six currency values.
bool isNumberItem(std::size_t index) { return index < 10 || index >= 26; }

// The first number item that spells no number; an empty one reads as 0.
std::optional<std::size_t> firstBadNumber(const std::array<std::string, kProfileItems>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool empty = items[i].find_first_not_of(' ') == std::string::npos;
    if (isNumberItem(i) && !empty && !suite::spellsNumber(items[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

ProfileRead parseProfile(std::string_view bytes) {
  ItemReader reader(bytes, ItemReader::End::commaOrLineBreak);
  std::array<std::string, kProfileItems> items;
  for (int i = 0; i < kProfileItems; ++i) {
    const std::optional<std::string_view> item = reader.next();
    if (!item) return {std::nullopt, "it holds only " + std::to_string(i) + " of its 32 items"};
    items[static_cast<std::size_t>(i)] = std::string(*item);
  }
  if (const std::optional<std::size_t> bad = firstBadNumber(items)) {
    return {std::nullopt, "item " + std::to_string(*bad + 1) + " is not a number"};
  }
  // A file cut off inside its last item, or one that goes on after it, is
  // not a profile written whole.
  if (reader.lastEnding() == ItemReader::Ending::endOfBytes) {
    return {std::nullopt, "its last item is cut off (the file is truncated)"};
  }
  // Blanks and line breaks after the closing comma are accepted.
  if (!reader.atEnd()) return {std::nullopt, "it goes on after its 32 items"};
  LogbookProfile profile;
  // One index runs on through all four loops, so swapping two of them would put items into the
  // wrong fields.
  std::size_t at = 0;
  for (float& total : profile.hourTotals) total = suite::valueOf(items[at++]);
  for (std::string& text : profile.pilotProfile) text = items[at++];
  for (std::string& date : profile.currencyDates) date = items[at++];
  for (float& value : profile.currencyValues) value = suite::valueOf(items[at++]);
  return {profile, ""};
}

std::string profileBytes(const LogbookProfile& profile) {
  std::string out;
  for (float total : profile.hourTotals) writeNumber(out, total);
  for (const std::string& text : profile.pilotProfile) writeText(out, text);
  for (const std::string& date : profile.currencyDates) writeText(out, date);
  for (float value : profile.currencyValues) writeNumber(out, value);
  return out;
}

ProfileLoad loadProfile(suite::Disk& disk, std::string_view path) {
  const suite::FileBytes file = disk.readFile(path);
  // The default result is a first start. Other read errors must stay apart from it, or an existing
  // but unreadable profile would look like a new one.
  if (file.status.error == suite::DiskError::fileNotFound) return {};
  if (!file.ok()) return {ProfileLoad::Outcome::unusable, {}, "it cannot be read: " + file.status.reason};
  ProfileRead read = parseProfile(file.bytes);
  if (!read.profile) return {ProfileLoad::Outcome::unusable, {}, read.problem};
  return {ProfileLoad::Outcome::loaded, *read.profile, ""};
}

suite::DiskStatus saveProfile(suite::Disk& disk, std::string_view path, const LogbookProfile& profile) {
  return disk.replaceFile(path, profileBytes(profile));
}

}  // namespace logbook
