#include "tools/avlib/ourairports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "libexport/model/detail_records.h"
#include "libexport/model/export_texts.h"
#include "libexport/model/library_layout.h"
#include "tools/avlib/nearest_places.h"
#include "tools/avlib/published_fields.h"
#include "tools/avlib/published_texts.h"
#include "tools/avlib/row_reader.h"

namespace avlib {
namespace {

using libexport::LibraryEntry;

constexpr std::string_view kAirportsFile = "airports.csv";
constexpr std::string_view kRunwaysFile = "runways.csv";
constexpr std::string_view kFrequenciesFile = "airport-frequencies.csv";
constexpr std::string_view kNavaidsFile = "navaids.csv";

// The columns read, in the order of the fields of a row.
namespace airport_column {
enum {
  ident,
  type,
  name,
  latitude,
  longitude,
  elevation,
  country,
  region,
  municipality,
  variation,
  ils,
  ifr,
  id
};
}
const std::vector<std::string_view> kAirportColumns = {"ident",        "type",          "name",
                                                       "latitude_deg", "longitude_deg", "elevation_ft",
                                                       "iso_country",  "iso_region",    "municipality"};
// Columns a dump adds for what the published files do not carry.
const std::vector<std::string_view> kAirportExtras = {"magnetic_variation_deg", "ils", "ifr_approach", "id"};

namespace runway_column {
enum { airport, length, surface, lighted, closed, leIdent, airportRef };
}
const std::vector<std::string_view> kRunwayColumns = {"airport_ident", "length_ft", "surface", "lighted",
                                                      "closed"};

namespace frequency_column {
enum { airport, type, megahertz, airportRef };
}
const std::vector<std::string_view> kFrequencyColumns = {"airport_ident", "type", "frequency_mhz"};

namespace navaid_column {
enum {
  ident,
  name,
  type,
  kilohertz,
  latitude,
  longitude,
  elevation,
  country,
  variation,
  airport,
  slaved,
  region
};
}
const std::vector<std::string_view> kNavaidColumns = {
    "ident",         "name",         "type",        "frequency_khz",          "latitude_deg",
    "longitude_deg", "elevation_ft", "iso_country", "magnetic_variation_deg", "associated_airport"};

// The code of a frequency in kHz the export shows back as the same
// frequency, or nothing.
std::optional<std::int16_t> exactCode(long kilohertz) {
  const std::optional<std::int16_t> code = libexport::frequencyCodeOfKilohertz(kilohertz);
  if (!code || kilohertzOf(libexport::formatFrequency(*code)) != kilohertz) return std::nullopt;
  return code;
}

// A frequency_mhz in kHz. The published files write the 25 kHz channels
// ending in 25 and 75 kHz without their last digit (132.32 for 132.325), as
// the export's own frequency text does before it appends the 5.
std::optional<long> publishedKilohertz(std::string_view megahertz) {
  std::optional<long> kilohertz = kilohertzOf(megahertz);
  const std::size_t point = megahertz.find('.');
  if (kilohertz && point != std::string_view::npos && megahertz.size() == point + 3 &&
      (megahertz.back() == '2' || megahertz.back() == '7'))
    *kilohertz += 5;
  return kilohertz;
}

// The rank of a frequency type for the ATIS, the tower and the localizer
// field (lower is preferred), or nothing when it serves none of them.
struct FrequencyUse {
  int field;  // 0 ATIS, 1 tower, 2 localizer
  int rank;
};
std::optional<FrequencyUse> useOf(const std::string& type) {
  if (type == "ATIS" || type == "D-ATIS") return FrequencyUse{0, 0};
  if (type.rfind("AWOS", 0) == 0 || type.rfind("ASOS", 0) == 0) return FrequencyUse{0, 1};
  if (type == "TWR") return FrequencyUse{1, 0};
  if (type.rfind("CTAF", 0) == 0) return FrequencyUse{1, 1};
  if (type.rfind("UNIC", 0) == 0) return FrequencyUse{1, 2};
  if (type == "A/G") return FrequencyUse{1, 3};
  if (type == "LOC" || type == "ILS") return FrequencyUse{2, 0};
  return std::nullopt;
}

struct Frequencies {
  std::array<std::int16_t, 3> codes = {libexport::kNoFrequency, libexport::kNoFrequency,
                                       libexport::kNoFrequency};
  std::array<int, 3> ranks = {99, 99, 99};
};

struct Runway {
  long length = -1;  // -1: no runway
  int paved = 0;
  int lights = 0;
};

int pavedDigit(const std::string& surface) {
  const std::string text = upper(surface);
  for (std::string_view paved : {"ASP", "CON", "PEM", "BIT", "TAR", "PAV", "MAC", "CEM"})
    if (text.rfind(paved, 0) == 0) return 1;
  for (std::string_view unpaved : {"TUR", "GRS", "GRA", "GRV", "GVL", "DIR", "DRT", "SAN", "CLA", "SOI",
                                   "EAR", "LAT", "COR", "SNO", "ICE", "UNP"})
    if (text.rfind(unpaved, 0) == 0) return 2;
  return 0;
}

bool countsAsRunway(const CsvRow& row) {
  if (field(row, runway_column::closed) == "1") return false;
  if (upper(field(row, runway_column::surface)).rfind("WAT", 0) == 0) return false;
  const std::string& end = field(row, runway_column::leIdent);
  return !(end == "H" ||
           (end.size() > 1 && end[0] == 'H' && std::isdigit(static_cast<unsigned char>(end[1]))));
}

// An OurAirports yes/no column as a facility digit.
int facilityDigit(const std::string& text) {
  const std::string value = upper(text);
  if (value == "YES" || value == "1") return 1;
  if (value == "NO" || value == "0") return 2;
  return 0;
}

// A published variation (east positive) rounded, east negative as the
// libraries keep it; nothing when the variation byte cannot hold it.
std::optional<int> libraryVariation(double eastPositive) {
  if (std::fabs(eastPositive) > 360) return std::nullopt;
  const int variation = -static_cast<int>(std::lround(eastPositive));
  if (!libexport::variationByteOf(variation)) return std::nullopt;
  return variation;
}

struct Vor {
  const CsvRow* row;
  std::optional<Place> place;
  std::optional<int> variation;
};

struct Reading {
  Reading(const PublishedFiles& published, const Selection& selected)
      : files(published), selection(selected) {}

  const PublishedFiles& files;
  const Selection& selection;
  PublishedLibraries out;
  ReadingNotes notes;
  CsvTable airports, users, runways, frequencies, navaids;
  std::unordered_map<std::string, std::string> regionOfAirport;
  std::vector<Vor> vors;
  NearestPlaces vorsWithVariation;
  NearestPlaces airportPlaces;
  std::vector<std::string> airportRegions;
  // The runways and frequencies of the airports taken, by airportKey.
  std::unordered_set<std::string> keys;
  std::unordered_map<std::string, std::string> keyOfIdent;
  std::unordered_map<std::string, Runway> runwayOf;
  std::unordered_map<std::string, Frequencies> frequenciesOf;
  int farFromVors = 0;
};

void addRefusals(Reading& r, std::vector<Refusal>& refusals) {
  r.out.refusals.insert(r.out.refusals.end(), refusals.begin(), refusals.end());
}

// The published key of an airport, which runways and frequencies give as
// their airport_ref: its id; its ident in a file without ids.
std::string airportKey(const CsvRow& row) {
  const std::string& id = field(row, airport_column::id);
  return id.empty() ? "ident " + field(row, airport_column::ident) : "id " + id;
}

void takeAirportKey(Reading& r, const CsvRow& row) {
  r.keys.insert(airportKey(row));
  r.keyOfIdent.emplace(field(row, airport_column::ident), airportKey(row));
}

// The airport a runway or frequency row belongs to: by its airport_ref,
// by its ident only where it has none. Idents change, and the files of a
// download are not all of one day: by ident an airport would lose its
// runways or take another's.
std::optional<std::string> keyOfRow(const Reading& r, const std::string& reference,
                                    const std::string& ident) {
  std::string key;
  if (!reference.empty()) {
    key = "id " + reference;
  } else if (const auto found = r.keyOfIdent.find(ident); found != r.keyOfIdent.end()) {
    key = found->second;
  }
  if (!r.keys.count(key)) return std::nullopt;
  return key;
}

bool selectedAirport(const Selection& selection, const CsvRow& row) {
  const auto& types = selection.types;
  if (std::find(types.begin(), types.end(), field(row, airport_column::type)) == types.end()) return false;
  if (!selection.country.empty() && field(row, airport_column::country) != selection.country) return false;
  return selection.regions.empty() ||
         std::find(selection.regions.begin(), selection.regions.end(), field(row, airport_column::region)) !=
             selection.regions.end();
}

// Every VOR of the file, read in silence: a VOR outside the selection
// still gives its variation to the places near it.
void readVors(Reading& r) {
  Checker quiet(kNavaidsFile, nullptr);
  for (const CsvRow& row : r.navaids.rows) {
    const std::string& type = field(row, navaid_column::type);
    if (type != "VOR" && type != "VOR-DME" && type != "VORTAC") continue;
    Vor vor{&row, quiet.place(row, navaid_column::latitude, navaid_column::longitude, ""), std::nullopt};
    std::optional<double> variation =
        quiet.decimal(row, navaid_column::variation, "magnetic_variation_deg", "");
    if (!variation) variation = quiet.decimal(row, navaid_column::slaved, "slaved_variation_deg", "");
    if (variation) vor.variation = libraryVariation(*variation);
    if (vor.variation && vor.place)
      r.vorsWithVariation.add(vor.place->latitude, vor.place->longitude, static_cast<int>(r.vors.size()));
    r.vors.push_back(vor);
  }
}

// The variation at a place: that of the nearest VOR with one within reach, else 0.
int variationAt(Reading& r, const Place& place) {
  const std::optional<int> nearest =
      r.vorsWithVariation.nearest(place.latitude, place.longitude, kVariationReach);
  if (!nearest) {
    ++r.farFromVors;
    return 0;
  }
  return *r.vors[static_cast<std::size_t>(*nearest)].variation;
}

// The variation of a row's own column when it has a usable one, else that at its place.
int variationOf(Reading& r, Checker& check, const CsvRow& row, int column, std::string_view name,
                const Place& place) {
  constexpr std::string_view kNearest = "the variation is that of the nearest VOR";
  if (const std::optional<double> own = check.decimal(row, column, name, kNearest)) {
    if (const std::optional<int> variation = libraryVariation(*own)) return *variation;
    check.warn(row, "the " + std::string(name) + " " + field(row, column) + " is not a magnetic variation",
               kNearest);
  }
  return variationAt(r, place);
}

void readRunways(Reading& r) {
  Checker runways(kRunwaysFile, &r.notes);
  for (const CsvRow& row : r.runways.rows) {
    const std::optional<std::string> key =
        keyOfRow(r, field(row, runway_column::airportRef), field(row, runway_column::airport));
    if (!key || !countsAsRunway(row)) continue;
    const std::optional<long> length =
        runways.whole(row, runway_column::length, "length_ft", 0, 1000000, 0, "the runway is passed over");
    if (!length || *length > INT16_MAX) continue;  // unusable, or longer than the library holds
    Runway& best = r.runwayOf[*key];
    if (*length <= best.length) continue;
    best = {*length, pavedDigit(field(row, runway_column::surface)),
            facilityDigit(field(row, runway_column::lighted))};
  }
}

void readFrequencies(Reading& r) {
  Checker frequencies(kFrequenciesFile, &r.notes);
  for (const CsvRow& row : r.frequencies.rows) {
    const std::optional<std::string> key =
        keyOfRow(r, field(row, frequency_column::airportRef), field(row, frequency_column::airport));
    if (!key) continue;
    const std::optional<FrequencyUse> use = useOf(upper(field(row, frequency_column::type)));
    if (!use) continue;
    const std::string& text = field(row, frequency_column::megahertz);
    const std::optional<long> kilohertz = publishedKilohertz(text);
    if (!kilohertz) {
      if (!text.empty())
        frequencies.warn(row, "the frequency_mhz \"" + text + "\" is not MHz with at most three decimals",
                         "the frequency is passed over");
      continue;
    }
    const std::optional<std::int16_t> code = exactCode(*kilohertz);
    Frequencies& best = r.frequenciesOf[*key];
    const auto slot = static_cast<std::size_t>(use->field);
    if (!code || use->rank >= best.ranks[slot]) continue;  // a channel the library cannot show is passed over
    best.codes[slot] = *code;
    best.ranks[slot] = use->rank;
  }
}

// An elevation_ft; an empty or unusable one is 0, as the libraries keep no
// "no information" for it.
std::int16_t elevationOf(Checker& check, const CsvRow& row, int column) {
  return static_cast<std::int16_t>(check
                                       .whole(row, column, "elevation_ft", INT16_MIN, INT16_MAX, 0,
                                              "the elevation is 0, as for no information")
                                       .value_or(0));
}

std::optional<LibraryEntry> airportEntry(Reading& r, Checker& check, const CsvRow& row) {
  constexpr std::string_view kLeftOut = "the airport is left out";
  const std::optional<Place> place =
      check.place(row, airport_column::latitude, airport_column::longitude, kLeftOut);
  if (!place) return std::nullopt;
  const std::string name = check.text(row, airport_column::name, "name");
  const std::string ident = check.text(row, airport_column::ident, "ident");
  LibraryEntry entry;
  entry.name = shortenedName(field(row, airport_column::name), name);
  if (entry.name.empty()) entry.name = cutText(ident, 12);
  if (entry.name.empty()) {
    check.warn(row, "the airport has no name and no ident", kLeftOut);
    return std::nullopt;
  }
  entry.latitude = place->latitude;
  entry.longitude = -place->longitude;
  libexport::AirportRecord airport;
  airport.city = cutText(check.text(row, airport_column::municipality, "municipality"), 10);
  airport.state = stateOfRegion(field(row, airport_column::region));
  airport.elevation = elevationOf(check, row, airport_column::elevation);
  airport.variationByte = *libexport::variationByteOf(
      variationOf(r, check, row, airport_column::variation, "magnetic_variation_deg", *place));
  const std::string key = airportKey(row);
  const Frequencies& frequencies = r.frequenciesOf[key];
  airport.atisFrequency = frequencies.codes[0];
  airport.towerFrequency = frequencies.codes[1];
  airport.localizerFrequency = frequencies.codes[2];
  const auto runway = r.runwayOf.find(key);
  libexport::FacilityFlags flags;
  if (runway != r.runwayOf.end()) {
    airport.runway = static_cast<std::int16_t>(runway->second.length);
    flags.paved = runway->second.paved;
    flags.lights = runway->second.lights;
  }
  flags.ils = facilityDigit(field(row, airport_column::ils));
  flags.ifrApproach = facilityDigit(field(row, airport_column::ifr));
  airport.facilityByte = libexport::facilityByteOf(flags);
  entry.detail = libexport::airportRecordBytes(airport);
  return entry;
}

// The VOR's place name: its name without the kind of station.
std::string vorCity(std::string name) {
  for (std::string_view kind : {" VORTAC", " VOR-DME", " VOR/DME", " VOR"}) {
    if (name.size() > kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0)
      name.resize(name.size() - kind.size());
  }
  return cutText(name, 10);
}

// The region a dump gives, else the associated airport's, else the nearest
// airport's within reach; empty when none of them is known.
std::string regionOfVor(const Reading& r, const Vor& vor) {
  const CsvRow& row = *vor.row;
  if (!field(row, navaid_column::region).empty()) return field(row, navaid_column::region);
  const auto airport = r.regionOfAirport.find(field(row, navaid_column::airport));
  if (airport != r.regionOfAirport.end()) return airport->second;
  if (!vor.place) return {};
  const std::optional<int> nearest =
      r.airportPlaces.nearest(vor.place->latitude, vor.place->longitude, kVariationReach);
  return nearest ? r.airportRegions[static_cast<std::size_t>(*nearest)] : std::string();
}

std::optional<LibraryEntry> vorEntry(Reading& r, Checker& check, const Vor& vor, const std::string& state,
                                     int& skipped) {
  constexpr std::string_view kLeftOut = "the VOR is left out";
  const CsvRow& row = *vor.row;
  const std::optional<Place> place =
      check.place(row, navaid_column::latitude, navaid_column::longitude, kLeftOut);
  if (!place) return std::nullopt;
  const std::string ident = check.text(row, navaid_column::ident, "ident");
  if (ident.empty() || ident.size() > 3) {
    ++skipped;
    return std::nullopt;
  }
  LibraryEntry entry;
  entry.name = ident;
  entry.latitude = place->latitude;
  entry.longitude = -place->longitude;
  libexport::VorRecord record;
  record.city = vorCity(check.text(row, navaid_column::name, "name"));
  record.state = state;
  const std::optional<long> kilohertz = check.whole(row, navaid_column::kilohertz, "frequency_khz", 0,
                                                    10000000, -1, "the VOR has no frequency");
  record.frequency = kilohertz && *kilohertz >= 0 ? exactCode(*kilohertz).value_or(libexport::kNoFrequency)
                                                  : libexport::kNoFrequency;
  int variation = vor.variation.value_or(0);
  if (!vor.variation) {
    variation = variationOf(r, check, row, navaid_column::variation, "magnetic_variation_deg", *place);
  }
  record.variationByte = *libexport::variationByteOf(variation);
  record.dme = field(row, navaid_column::type) == "VOR" ? 'N' : 'Y';
  record.elevation = elevationOf(check, row, navaid_column::elevation);
  entry.detail = libexport::vorRecordBytes(record);
  return entry;
}

// A library over its capacity: the count, the counts by region, a hint.
void refuseOverCapacity(Reading& r, std::string_view file, int line, std::string_view entries, int capacity,
                        const std::map<std::string, int>& byRegion, int count) {
  std::vector<std::pair<int, std::string>> regions;
  for (const auto& [region, n] : byRegion) regions.emplace_back(-n, region.empty() ? "(none)" : region);
  std::sort(regions.begin(), regions.end());
  std::string counts;
  constexpr std::size_t kShown = 40;
  for (std::size_t i = 0; i < regions.size() && i < kShown; ++i)
    counts += (i % 8 == 0 ? "\n  " : ", ") + regions[i].second + " " + std::to_string(-regions[i].first);
  if (regions.size() > kShown)
    counts += "\n  and " + std::to_string(regions.size() - kShown) + " more regions";
  r.out.refusals.push_back(
      {std::string(file), line,
       std::to_string(count) + " " + std::string(entries) + " are more than the library holds (" +
           std::to_string(capacity) +
           "); narrow the selection with --region, --country or --types. By region:" + counts});
}

std::string joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& t : texts) text += (text.empty() ? "" : ",") + t;
  return text;
}

// A file of airports of which the selection takes none: a region, country
// or type written otherwise than the file writes it (us-co, CO, large), which
// would replace the libraries with empty ones.
void refuseEmptySelection(Reading& r) {
  const Selection& s = r.selection;
  std::string options = "--types " + joined(s.types);
  if (!s.country.empty()) options += " --country " + s.country;
  if (!s.regions.empty()) options += " --region " + joined(s.regions);
  r.out.refusals.push_back({std::string(kAirportsFile), 0,
                            "no airport is in the selection (" + options +
                                "); write regions, countries and types as its columns iso_region, "
                                "iso_country and type do (US-CO, US, small_airport)"});
}

// The airports of the selection; every airport of the file is a place
// that can give a VOR its region.
std::vector<const CsvRow*> readAirports(Reading& r) {
  std::vector<const CsvRow*> chosen;
  Checker quiet(kAirportsFile, nullptr);
  for (const CsvRow& row : r.airports.rows) {
    r.regionOfAirport.emplace(field(row, airport_column::ident), field(row, airport_column::region));
    if (const std::optional<Place> place =
            quiet.place(row, airport_column::latitude, airport_column::longitude, "")) {
      r.airportPlaces.add(place->latitude, place->longitude, static_cast<int>(r.airportRegions.size()));
      r.airportRegions.push_back(field(row, airport_column::region));
    }
    if (!selectedAirport(r.selection, row)) continue;
    chosen.push_back(&row);
    takeAirportKey(r, row);
  }
  if (chosen.empty() && !r.airports.rows.empty()) refuseEmptySelection(r);
  return chosen;
}

// The entries of the rows taken, refused over the library's capacity.
std::vector<LibraryEntry> libraryOf(Reading& r, std::string_view file, const std::vector<const CsvRow*>& rows,
                                    libexport::LibraryKind kind, std::string_view entries) {
  Checker check(file, &r.notes);
  std::vector<LibraryEntry> library;
  std::map<std::string, int> byRegion;
  std::vector<int> lines;
  for (const CsvRow* row : rows) {
    std::optional<LibraryEntry> entry = airportEntry(r, check, *row);
    if (!entry) continue;
    library.push_back(std::move(*entry));
    ++byRegion[field(*row, airport_column::region)];
    lines.push_back(row->line);
  }
  const int capacity = libexport::layoutOf(kind).capacity;
  if (library.size() <= static_cast<std::size_t>(capacity)) return library;
  const int line = lines[static_cast<std::size_t>(capacity)];
  if (kind == libexport::LibraryKind::userLibrary) {
    r.out.refusals.push_back({std::string(file), line,
                              std::to_string(library.size()) +
                                  " user airports are more than the library holds (" +
                                  std::to_string(capacity) + "); keep the fields you fly to"});
  } else {
    refuseOverCapacity(r, file, line, entries, capacity, byRegion, static_cast<int>(library.size()));
  }
  return library;
}

// The VORs of the country and the regions: a VOR's region is that of its
// state, found before any of its values is read.
std::vector<LibraryEntry> selectedVors(Reading& r) {
  const Selection& selection = r.selection;
  Checker navaids(kNavaidsFile, &r.notes);
  std::vector<LibraryEntry> vors;
  std::map<std::string, int> byRegion;
  std::vector<int> lines;
  int skipped = 0;
  for (const Vor& vor : r.vors) {
    const CsvRow& row = *vor.row;
    if (!selection.country.empty() && field(row, navaid_column::country) != selection.country) continue;
    const std::string state = stateOfRegion(regionOfVor(r, vor));
    const std::string region = field(row, navaid_column::country) + "-" + cutText(state, 2);
    if (!selection.regions.empty() &&
        std::find(selection.regions.begin(), selection.regions.end(), region) == selection.regions.end())
      continue;
    std::optional<LibraryEntry> entry = vorEntry(r, navaids, vor, state, skipped);
    if (!entry) continue;
    ++byRegion[region];
    lines.push_back(row.line);
    vors.push_back(std::move(*entry));
  }
  const int capacity = libexport::layoutOf(libexport::LibraryKind::vorLibrary).capacity;
  if (vors.size() > static_cast<std::size_t>(capacity))
    refuseOverCapacity(r, kNavaidsFile, lines[static_cast<std::size_t>(capacity)], "VORs", capacity, byRegion,
                       static_cast<int>(vors.size()));
  r.out.written.push_back(
      std::to_string(vors.size()) + " VORs from navaids.csv" +
      (skipped ? " (" + std::to_string(skipped) + " with idents longer than 3 passed over)" : ""));
  return vors;
}

// The counts of what could not be taken as it stands.
void countNotes(Reading& r) {
  if (r.farFromVors > 0)
    r.out.written.push_back(std::to_string(r.farFromVors) + " places lie more than " +
                            std::to_string(static_cast<int>(kVariationReach)) +
                            " nm from any VOR with a variation: their variation is 0");
  if (r.notes.unmatched > 0)
    r.out.written.push_back(std::to_string(r.notes.unmatched) +
                            (r.notes.unmatched == 1 ? " character" : " characters") +
                            " without a code page 437 form or a transliteration written as ?");
  if (const std::size_t warnings = r.notes.warnings.size())
    r.out.written.push_back(std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                            " (above): values of selected rows that could not be used were left out");
  r.out.warnings = std::move(r.notes.warnings);
}

}  // namespace

PublishedLibraries readPublishedLibraries(const PublishedFiles& files, const Selection& selection) {
  Reading r(files, selection);
  // A dump adds each VOR's region.
  const std::vector<std::string_view> navaidExtras = {"slaved_variation_deg", "iso_region"};
  r.navaids = readCsvTable(kNavaidsFile, files.navaids, kNavaidColumns, navaidExtras);
  r.airports = readCsvTable(kAirportsFile, files.airports, kAirportColumns, kAirportExtras);
  r.runways = readCsvTable(kRunwaysFile, files.runways, kRunwayColumns, {"le_ident", "airport_ref"});
  r.frequencies = readCsvTable(kFrequenciesFile, files.frequencies, kFrequencyColumns, {"airport_ref"});
  for (CsvTable* table : {&r.airports, &r.runways, &r.frequencies, &r.navaids})
    addRefusals(r, table->refusals);
  if (files.userAirports) {
    r.users = readCsvTable(files.userAirportsName, *files.userAirports, kAirportColumns, kAirportExtras);
    addRefusals(r, r.users.refusals);
  }
  if (!r.out.refusals.empty()) return std::move(r.out);

  const std::vector<const CsvRow*> chosen = readAirports(r);
  std::vector<const CsvRow*> users;
  for (const CsvRow& row : r.users.rows) {
    users.push_back(&row);
    takeAirportKey(r, row);
  }
  readVors(r);
  readRunways(r);
  readFrequencies(r);

  r.out.airports = libraryOf(r, kAirportsFile, chosen, libexport::LibraryKind::airportLibrary, "airports");
  r.out.written.push_back(std::to_string(r.out.airports.size()) + " airports from airports.csv");
  if (files.userAirports) {
    r.out.users =
        libraryOf(r, files.userAirportsName, users, libexport::LibraryKind::userLibrary, "user airports");
    r.out.written.push_back(std::to_string(r.out.users->size()) + " user airports from " +
                            files.userAirportsName);
  }
  r.out.vors = selectedVors(r);
  countNotes(r);
  return std::move(r.out);
}

}  // namespace avlib
