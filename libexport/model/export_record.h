#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "libexport/model/detail_records.h"
#include "libexport/model/library_layout.h"
#include "libexport/model/position_file.h"

namespace libexport {

// The names and positions of one library, held for the whole run.
struct LibraryIndex {
  LibraryKind kind = LibraryKind::airportLibrary;
  std::vector<std::string> names;
  PositionTable positions;
  int count() const { return static_cast<int>(names.size()); }
};

// The numbers of the texts of an export record.
namespace airport_text {
constexpr int kAirportName = 1;
constexpr int kCity = 2;
constexpr int kState = 3;
constexpr int kLatitude = 4;
constexpr int kLongitude = 5;
constexpr int kElevation = 6;
constexpr int kMagneticVariation = 7;
constexpr int kAtisFrequency = 8;
constexpr int kTowerFrequency = 9;
constexpr int kLocalizerFrequency = 10;
constexpr int kRunway = 11;
constexpr int kIfrApproach = 12;
constexpr int kIls = 13;
constexpr int kLights = 14;
constexpr int kPaved = 15;
constexpr int kCount = kPaved;
}  // namespace airport_text
namespace vor_text {
constexpr int kVorIdent = 1;
constexpr int kCity = 2;
constexpr int kState = 3;
constexpr int kLatitude = 4;
constexpr int kLongitude = 5;
constexpr int kFrequency = 6;
constexpr int kMagneticVariation = 7;
constexpr int kDme = 8;
constexpr int kElevation = 9;
constexpr int kCount = kElevation;
}  // namespace vor_text

// The texts of one entry that every output writes: fifteen for the airport
// libraries, nine for VORs, numbered from 1.
struct ExportRecord {
  LibraryKind kind = LibraryKind::airportLibrary;
  std::vector<std::string> texts;
  const std::string& text(int number) const { return texts[static_cast<std::size_t>(number - 1)]; }
};

// An entry as read for an export: its texts and what the filter tests.
struct ExportEntry {
  ExportRecord record;
  float recordLatitude = 0.0F;
  float recordLongitude = 0.0F;
  std::string state;
};

bool isAirportKind(LibraryKind kind);
int textCount(LibraryKind kind);

// Entry k (1 to the index count) from the index and the detail record k.
ExportEntry readExportRecord(const LibraryIndex& index, const DetailFile& details, int k);

// The line of the export file, without its line end: the texts joined by
// commas, airports in the order city, state, name, then 4 to 15, VORs 1 to
// 9. Texts keep their blanks and commas; a CR or LF is written as a blank.
std::string exportLine(const ExportRecord& record);
// A line of the export file read back: fields split at commas, leading
// blanks of each skipped; missing fields read as empty texts.
ExportRecord readExportLine(LibraryKind kind, std::string_view line);

}  // namespace libexport
