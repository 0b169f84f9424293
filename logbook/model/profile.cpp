#include "logbook/model/profile.h"

#include "logbook/model/items.h"
#include "suite/number_text.h"

namespace logbook {
namespace {

void writeNumber(std::string& out, float value) { out += suite::numberForm(value) + ","; }

void writeText(std::string& out, const std::string& text) {
  for (char c : text) out += (c == ',' || c == '\r' || c == '\n') ? ' ' : c;
  out += ',';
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
  LogbookProfile profile;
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
  std::string bytes;
  const suite::DiskStatus status = disk.readFile(path, bytes);
  if (status.error == suite::DiskError::fileNotFound) return {};
  if (!status.ok()) return {ProfileLoad::Outcome::unusable, {}, "it cannot be read: " + status.reason};
  ProfileRead read = parseProfile(bytes);
  if (!read.profile) return {ProfileLoad::Outcome::unusable, {}, read.problem};
  return {ProfileLoad::Outcome::loaded, *read.profile, ""};
}

suite::DiskStatus saveProfile(suite::Disk& disk, std::string_view path, const LogbookProfile& profile) {
  return disk.replaceFile(path, profileBytes(profile));
}

}  // namespace logbook
