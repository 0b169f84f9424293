/*
 * Makes library entries of airports, user airports and VORs from the published CSV files. One
 * Reading carries the tables, lookups and output through the phases, and their order matters: all
 * tables are read, the airports are chosen, the VORs and then the runways and frequencies are
 * indexed, and only after that are entries built, since they draw on each of these indexes. Row
 * problems are collected as refusals instead of stopping at the first. Longitudes and variations
 * stay east positive in the lookups and change sign when they enter a library entry.
 */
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

namespace avlib {
namespace {

using libexport::LibraryEntry;

constexpr std::string_view kAirportsFile = "airports.csv";
constexpr std::string_view kRunwaysFile = "runways.csv";
constexpr std::string_view kFrequenciesFile = "airport-frequencies.csv";
constexpr std::string_view kNavaidsFile = "navaids.csv";

// The columns read, in the order of the fields of a row.
namespace airport_column {
// The values are positions in a row: first the nine names of kAirportColumns, then kAirportExtras,
// so variation is 9. A column inserted in either list must be inserted here at the same place.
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
  ifr
};
}
const std::vector<std::string_view> kAirportColumns = {"ident",        "type",          "name",
                                                       "latitude_deg", "longitude_deg", "elevation_ft",
                                                       "iso_country",  "iso_region",    "municipality"};
// Columns a dump adds for what the published files do not carry.
const std::vector<std::string_view> kAirportExtras = {"magnetic_variation_deg", "ils", "ifr_approach"};

namespace runway_column {
// leIdent has no name in kRunwayColumns; it is the one extra column that readPublishedLibraries
// asks for.
enum { airport, length, surface, lighted, closed, leIdent };
}
const std::vector<std::string_view> kRunwayColumns = {"airport_ident", "length_ft", "surface", "lighted",
                                                      "closed"};

namespace frequency_column {
enum { airport, type, megahertz };
}
const std::vector<std::string_view> kFrequencyColumns = {"airport_ident", "type", "frequency_mhz"};

namespace navaid_column {
// The last two, slaved and region, are positions 10 and 11 and belong to the navaidExtras in
// readPublishedLibraries, after the ten names of kNavaidColumns.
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
  // Having a code is not enough, as it may stand for a neighbouring frequency; the code is
  // therefore turned into its text and back into kHz for comparison. A code shown as 113.3 for
  // 113300 passes, while one shown as 113.3 for 113325 gives nothing.
  const std::optional<std::int16_t> code = libexport::frequencyCodeOfKilohertz(kilohertz);
  if (!code) return std::nullopt;
  const std::string shown = libexport::formatFrequency(*code);
  double megahertz = 0;
  // A text that does not parse leaves megahertz at 0, which then matches no frequency but 0.
  std::from_chars(shown.data(), shown.data() + shown.size(), megahertz);
  if (std::lround(megahertz * 1000) != kilohertz) return std::nullopt;
  return code;
}

// The rank of a frequency type for the ATIS, the tower and the localizer
// field (lower is preferred), or nothing when it serves none of them.
struct FrequencyUse {
  int field;  // 0 ATIS, 1 tower, 2 localizer
  int rank;
};
// Expects the type in upper case. Some types are compared whole and others by their beginning, so
// AWOS-3 serves the ATIS field with rank 1 and yields to a real ATIS of rank 0.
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
  // Worse than any rank useOf gives, so the first usable frequency takes the slot.
  std::array<int, 3> ranks = {99, 99, 99};
};

struct Runway {
  // Below any length read from a row, so that even a runway of length 0 replaces it.
  long length = -1;  // -1: no runway
  int paved = 0;
  int lights = 0;
};

// Gives the facility digits 1 for paved, 2 for unpaved and 0 for a surface it does not know. The
// start of the text decides, in any case of letters: "ASPH-G" gives 1, "Turf" gives 2 and an empty
// text 0.
int pavedDigit(const std::string& surface) {
  const std::string text = upper(surface);
  for (std::string_view paved : {"ASP", "CON", "PEM", "BIT", "TAR", "PAV", "MAC", "CEM"})
    if (text.rfind(paved, 0) == 0) return 1;
  for (std::string_view unpaved : {"TUR", "GRS", "GRA", "GRV", "GVL", "DIR", "DRT", "SAN", "CLA", "SOI",
                                   "EAR", "LAT", "COR", "SNO", "ICE", "UNP"})
    if (text.rfind(unpaved, 0) == 0) return 2;
  return 0;
}

// Leaves out closed runways, water and helipads, the last known by an end named H or H and a
// digit, such as H1. A row without an end name still counts.
bool countsAsRunway(const CsvRow& row) {
  if (field(row, runway_column::closed) == "1") return false;
  if (upper(field(row, runway_column::surface)).rfind("WAT", 0) == 0) return false;
  const std::string& end = field(row, runway_column::leIdent);
  return !(end == "H" ||
           (end.size() > 1 && end[0] == 'H' && std::isdigit(static_cast<unsigned char>(end[1]))));
}

// An OurAirports yes/no column as a facility digit.
int facilityDigit(const std::string& text) {
  // 1 is yes, 2 is no, and any other text, an empty one included, is 0.
  const std::string value = upper(text);
  if (value == "YES" || value == "1") return 1;
  if (value == "NO" || value == "0") return 2;
  return 0;
}

// Published variations are east positive and the library's are west positive: 8.6 becomes -9 and
// -12.4 becomes 12.
int roundedVariation(double eastPositive) { return -static_cast<int>(std::lround(eastPositive)); }

struct Vor {
  // Points into the rows of Reading::navaids, so that table must stay unchanged while the VORs are
  // in use.
  const CsvRow* row;
  float latitude;
  float longitude;  // east positive, as published
  std::optional<int> variation;
};

// The state shared by the phases. It holds references to the caller's files and selection, which
// must outlive it. The ids kept in vorsWithVariation are indexes into vors, and those in
// airportPlaces are indexes into airportRegions, so neither vector may be reordered or have
// elements removed.
struct Reading {
  const PublishedFiles& files;
  const Selection& selection;
  PublishedLibraries out;
  CsvTable airports, users, runways, frequencies, navaids;
  std::unordered_map<std::string, std::string> regionOfAirport;
  std::vector<Vor> vors;
  NearestPlaces vorsWithVariation;
  NearestPlaces airportPlaces;
  std::vector<std::string> airportRegions;
  std::unordered_map<std::string, Runway> runwayOf;
  std::unordered_map<std::string, Frequencies> frequenciesOf;
  // How often variationAt found no VOR within reach; reported at the end.
  int farFromVors = 0;
};

void addRefusals(Reading& r, std::vector<Refusal>& refusals) {
  r.out.refusals.insert(r.out.refusals.end(), refusals.begin(), refusals.end());
}

// The comparisons are exact, so "us-co" does not match US-CO. An empty country or region list lets
// everything through, but an empty type list lets nothing through.
bool selectedAirport(const Selection& selection, const CsvRow& row) {
  const auto& types = selection.types;
  if (std::find(types.begin(), types.end(), field(row, airport_column::type)) == types.end()) return false;
  if (!selection.country.empty() && field(row, airport_column::country) != selection.country) return false;
  return selection.regions.empty() ||
         std::find(selection.regions.begin(), selection.regions.end(), field(row, airport_column::region)) !=
             selection.regions.end();
}

// Keeps VORs from everywhere, not just the selected regions, because an airport near a border may
// have its nearest VOR on the other side. The selection is applied to them later, when the entries
// are made.
void readVors(Reading& r) {
  Checker check(kNavaidsFile, r.out.refusals);
  for (const CsvRow& row : r.navaids.rows) {
    const std::string& type = field(row, navaid_column::type);
    if (type != "VOR" && type != "VOR-DME" && type != "VORTAC") continue;
    const std::optional<float> latitude = check.degrees(row, navaid_column::latitude, "latitude_deg", 90);
    const std::optional<float> longitude = check.degrees(row, navaid_column::longitude, "longitude_deg", 180);
    bool ok = latitude && longitude;
    std::optional<double> variation =
        check.decimal(row, navaid_column::variation, "magnetic_variation_deg", ok);
    // The slaved variation is the second choice, asked for when the first column gave none and the
    // row is still good.
    if (!variation && ok) variation = check.decimal(row, navaid_column::slaved, "slaved_variation_deg", ok);
    if (!ok) continue;
    Vor vor{&row, *latitude, *longitude, std::nullopt};
    if (variation) {
      vor.variation = roundedVariation(*variation);
      // Must come before the push_back below: the size at this moment is the index the VOR is
      // about to get.
      r.vorsWithVariation.add(*latitude, *longitude, static_cast<int>(r.vors.size()));
    }
    r.vors.push_back(vor);
  }
}

// The variation at a place: that of the nearest VOR with one within reach, else 0.
int variationAt(Reading& r, float latitude, float longitude) {
  // Needs readVors to have run. Only VORs with a variation were added to this lookup, so the one
  // found has a value to return.
  const std::optional<int> nearest = r.vorsWithVariation.nearest(latitude, longitude, kVariationReach);
  if (!nearest) {
    ++r.farFromVors;
    return 0;
  }
  return *r.vors[static_cast<std::size_t>(*nearest)].variation;
}

void readRunwaysAndFrequencies(Reading& r, const std::unordered_set<std::string>& idents) {
  Checker runways(kRunwaysFile, r.out.refusals);
  for (const CsvRow& row : r.runways.rows) {
    const std::string& ident = field(row, runway_column::airport);
    // Tested before any number is checked, so a bad length at an airport nobody selected does not
    // cause a refusal.
    if (!idents.count(ident) || !countsAsRunway(row)) continue;
    const std::optional<long> length = runways.whole(row, runway_column::length, "length_ft", 0, 1000000);
    // A length of 40000 passes the check above but does not fit 16 bits; the row is skipped
    // without a refusal, and a shorter runway of the same airport can still be taken.
    if (!length || *length > INT16_MAX) continue;  // refused, or longer than the library holds
    Runway& best = r.runwayOf[ident];
    // The longest runway wins, and of equal ones the first in the file. Its surface and lights are
    // taken together with its length, never mixed from several runways.
    if (*length <= best.length) continue;
    best = {*length, pavedDigit(field(row, runway_column::surface)),
            facilityDigit(field(row, runway_column::lighted))};
  }
  Checker frequencies(kFrequenciesFile, r.out.refusals);
  for (const CsvRow& row : r.frequencies.rows) {
    const std::string& ident = field(row, frequency_column::airport);
    if (!idents.count(ident)) continue;
    const std::optional<FrequencyUse> use = useOf(upper(field(row, frequency_column::type)));
    if (!use) continue;
    bool ok = true;
    const std::optional<double> megahertz =
        frequencies.decimal(row, frequency_column::megahertz, "frequency_mhz", ok);
    if (!megahertz) continue;
    // Rounded and not cut off, since a decimal such as 118.3 has no exact binary form and its
    // product may fall just below 118300.
    const std::optional<std::int16_t> code = exactCode(std::lround(*megahertz * 1000));
    Frequencies& best = r.frequenciesOf[ident];
    const auto slot = static_cast<std::size_t>(use->field);
    // A lower rank replaces a higher one whatever the order of the rows; at equal rank the first
    // row stays. A frequency without an exact code leaves the slot open for a later one.
    if (!code || use->rank >= best.ranks[slot]) continue;  // a channel the library cannot show is passed over
    best.codes[slot] = *code;
    best.ranks[slot] = use->rank;
  }
}

// Serves the published and the user airports alike, with a Checker that carries the name of the
// file. Gives nothing when a field fails its check. The lookups of VORs, runways and frequencies
// must be filled before.
std::optional<LibraryEntry> airportEntry(Reading& r, Checker& check, const CsvRow& row) {
  // All these fields are checked before the result is looked at, so one row can report several
  // problems in one run.
  const std::optional<std::string> name = check.text(row, airport_column::name);
  const std::optional<std::string> city = check.text(row, airport_column::municipality);
  const std::optional<float> latitude = check.degrees(row, airport_column::latitude, "latitude_deg", 90);
  const std::optional<float> longitude = check.degrees(row, airport_column::longitude, "longitude_deg", 180);
  const std::optional<long> elevation =
      check.whole(row, airport_column::elevation, "elevation_ft", INT16_MIN, INT16_MAX);
  bool ok = name && city && latitude && longitude && elevation;
  const std::optional<double> variation =
      check.decimal(row, airport_column::variation, "magnetic_variation_deg", ok);
  if (!ok) return std::nullopt;
  const std::string& ident = field(row, airport_column::ident);
  LibraryEntry entry;
  entry.name = shortenedName(field(row, airport_column::name), *name);
  // A library name may not be empty, so the ident stands in for it.
  if (entry.name.empty()) entry.name = cutText(upper(ident), 12);
  entry.latitude = *latitude;
  // The library counts west as positive: a published -104.85 is stored as 104.85. The lookups
  // further down still use the published sign.
  entry.longitude = -*longitude;
  libexport::AirportRecord airport;
  airport.city = cutText(*city, 10);
  airport.state = stateOfRegion(field(row, airport_column::region));
  airport.elevation = static_cast<std::int16_t>(*elevation);
  // The airport's own variation comes first, as a dump supplies it; variationAt is called only
  // without one, which keeps its count of places far from VORs right.
  airport.variationByte = *libexport::variationByteOf(variation ? roundedVariation(*variation)
                                                                : variationAt(r, *latitude, *longitude));
  // Creates an entry for an airport without frequencies, whose three codes are then kNoFrequency.
  const Frequencies& frequencies = r.frequenciesOf[ident];
  airport.atisFrequency = frequencies.codes[0];
  airport.towerFrequency = frequencies.codes[1];
  airport.localizerFrequency = frequencies.codes[2];
  const auto runway = r.runwayOf.find(ident);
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
    // The name must be longer than the ending, so it cannot become empty: "GILL VORTAC" becomes
    // "GILL", and a name that is just " VOR" stays.
    if (name.size() > kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0)
      name.resize(name.size() - kind.size());
  }
  return cutText(name, 10);
}

// The region a dump gives, else the associated airport's, else the nearest
// airport's within reach.
std::string regionOfVor(const Reading& r, const Vor& vor) {
  const CsvRow& row = *vor.row;
  if (!field(row, navaid_column::region).empty()) return field(row, navaid_column::region);
  const auto airport = r.regionOfAirport.find(field(row, navaid_column::airport));
  if (airport != r.regionOfAirport.end()) return airport->second;
  // The last resort, and the reason readAirports records the position of airports outside the
  // selection too. With none in reach the region is empty.
  const std::optional<int> nearest = r.airportPlaces.nearest(vor.latitude, vor.longitude, kVariationReach);
  return nearest ? r.airportRegions[static_cast<std::size_t>(*nearest)] : std::string();
}

std::optional<LibraryEntry> vorEntry(Reading& r, Checker& check, const Vor& vor, int& skipped) {
  const CsvRow& row = *vor.row;
  const std::optional<std::string> ident = check.text(row, navaid_column::ident);
  const std::optional<std::string> name = check.text(row, navaid_column::name);
  const std::optional<long> elevation =
      check.whole(row, navaid_column::elevation, "elevation_ft", INT16_MIN, INT16_MAX);
  // The -1 lies below the allowed range and marks a missing frequency, which becomes kNoFrequency
  // further down.
  const std::optional<long> kilohertz =
      check.whole(row, navaid_column::kilohertz, "frequency_khz", 0, 10000000, -1);
  if (!ident || !name || !elevation || !kilohertz) return std::nullopt;
  // Such idents do not fit the library's names. They are counted and passed over, not refused, so
  // that they do not fail the whole build.
  if (ident->empty() || ident->size() > 3) {
    ++skipped;
    return std::nullopt;
  }
  LibraryEntry entry;
  entry.name = *ident;
  entry.latitude = vor.latitude;
  entry.longitude = -vor.longitude;
  libexport::VorRecord record;
  record.city = vorCity(*name);
  record.state = stateOfRegion(regionOfVor(r, vor));
  record.frequency =
      *kilohertz < 0 ? libexport::kNoFrequency : exactCode(*kilohertz).value_or(libexport::kNoFrequency);
  record.variationByte = *libexport::variationByteOf(
      vor.variation ? *vor.variation : variationAt(r, vor.latitude, vor.longitude));
  // readVors let through only VOR, VOR-DME and VORTAC, so whatever is not a plain VOR has distance
  // equipment.
  record.dme = field(row, navaid_column::type) == "VOR" ? 'N' : 'Y';
  record.elevation = static_cast<std::int16_t>(*elevation);
  entry.detail = libexport::vorRecordBytes(record);
  return entry;
}

// A library over its capacity: the count, the counts by region, a hint.
void refuseOverCapacity(Reading& r, std::string_view file, int line, std::string_view entries, int capacity,
                        const std::map<std::string, int>& byRegion, int count) {
  std::vector<std::pair<int, std::string>> regions;
  // The counts are negated so that an ascending sort puts the largest region first and orders
  // equal counts by name: -120 for US-TX comes before -30 for US-CO. The sign is turned back for
  // the text.
  for (const auto& [region, n] : byRegion) regions.emplace_back(-n, region.empty() ? "(none)" : region);
  std::sort(regions.begin(), regions.end());
  std::string counts;
  constexpr std::size_t kShown = 40;
  // Eight regions to a line: indexes 0, 8, 16 and so on start a new one.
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
  // The line is 0 because the refusal concerns the file as a whole and no single row.
  r.out.refusals.push_back({std::string(kAirportsFile), 0,
                            "no airport is in the selection (" + options +
                                "); write regions, countries and types as its columns iso_region, "
                                "iso_country and type do (US-CO, US, small_airport)"});
}

void readAirports(Reading& r, std::unordered_set<std::string>& idents, std::vector<const CsvRow*>& chosen) {
  std::map<std::string, int> byRegion;
  for (const CsvRow& row : r.airports.rows) {
    // Done for each airport before the selection is applied, since a selected VOR may belong to an
    // airport that is not. For a repeated ident, emplace keeps the first region.
    r.regionOfAirport.emplace(field(row, airport_column::ident), field(row, airport_column::region));
    float latitude = 0;
    float longitude = 0;
    const std::string& lat = field(row, airport_column::latitude);
    const std::string& lon = field(row, airport_column::longitude);
    // Parsed without a Checker, so an unreadable position here only keeps the airport out of the
    // nearness lookup. If the airport is selected, airportEntry checks the same fields and refuses
    // the row.
    if (std::from_chars(lat.data(), lat.data() + lat.size(), latitude).ec == std::errc() &&
        std::from_chars(lon.data(), lon.data() + lon.size(), longitude).ec == std::errc()) {
      // The id is the index that the next line gives the region, so the two must stay in this
      // order.
      r.airportPlaces.add(latitude, longitude, static_cast<int>(r.airportRegions.size()));
      r.airportRegions.push_back(field(row, airport_column::region));
    }
    if (!selectedAirport(r.selection, row)) continue;
    ++byRegion[field(row, airport_column::region)];
    // A pointer into r.airports.rows, which must not change from here on.
    chosen.push_back(&row);
    idents.insert(field(row, airport_column::ident));
  }
  const int capacity = libexport::layoutOf(libexport::LibraryKind::airportLibrary).capacity;
  if (chosen.size() > static_cast<std::size_t>(capacity)) {
    refuseOverCapacity(r, kAirportsFile, chosen[static_cast<std::size_t>(capacity)]->line, "airports",
                       capacity, byRegion, static_cast<int>(chosen.size()));
    // No entries are made for a selection that is refused anyway. The refusal just added also
    // keeps the test below from reporting an empty selection.
    chosen.clear();
  }
  if (chosen.empty() && !r.airports.rows.empty() && r.out.refusals.empty()) refuseEmptySelection(r);
}

}  // namespace

PublishedLibraries readPublishedLibraries(const PublishedFiles& files, const Selection& selection) {
  // The values follow the order in which Reading declares its members; a new member needs its
  // place here too.
  Reading r{files, selection, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0};
  // A dump adds each VOR's region.
  const std::vector<std::string_view> navaidExtras = {"slaved_variation_deg", "iso_region"};
  r.navaids = readCsvTable(kNavaidsFile, files.navaids, kNavaidColumns, navaidExtras);
  r.airports = readCsvTable(kAirportsFile, files.airports, kAirportColumns, kAirportExtras);
  r.runways = readCsvTable(kRunwaysFile, files.runways, kRunwayColumns, {"le_ident"});
  r.frequencies = readCsvTable(kFrequenciesFile, files.frequencies, kFrequencyColumns);
  for (CsvTable* table : {&r.airports, &r.runways, &r.frequencies, &r.navaids})
    addRefusals(r, table->refusals);
  if (files.userAirports) {
    r.users = readCsvTable(files.userAirportsName, *files.userAirports, kAirportColumns, kAirportExtras);
    addRefusals(r, r.users.refusals);
  }
  // The later phases rely on complete tables, so they do not start after a refusal. The move is
  // written out because r.out is a member, which a plain return would copy.
  if (!r.out.refusals.empty()) return std::move(r.out);

  std::unordered_set<std::string> idents;
  std::vector<const CsvRow*> chosen;
  readAirports(r, idents, chosen);
  // Without this the runways and frequencies of user airports outside the selection would be
  // skipped.
  for (const CsvRow& row : r.users.rows) idents.insert(field(row, airport_column::ident));
  // Must come before the first airportEntry, which may ask variationAt for the nearest VOR.
  readVors(r);
  readRunwaysAndFrequencies(r, idents);

  Checker airports(kAirportsFile, r.out.refusals);
  for (const CsvRow* row : chosen)
    if (std::optional<LibraryEntry> entry = airportEntry(r, airports, *row)) r.out.airports.push_back(*entry);
  r.out.written.push_back(std::to_string(r.out.airports.size()) + " airports from airports.csv");
  if (files.userAirports) {
    Checker users(files.userAirportsName, r.out.refusals);
    // Sets the optional even when the file has no rows, so an empty user file can be told from
    // none given.
    r.out.users.emplace();
    for (const CsvRow& row : r.users.rows)
      if (std::optional<LibraryEntry> entry = airportEntry(r, users, row)) r.out.users->push_back(*entry);
    const int capacity = libexport::layoutOf(libexport::LibraryKind::userLibrary).capacity;
    if (r.out.users->size() > static_cast<std::size_t>(capacity)) {
      r.out.refusals.push_back({files.userAirportsName, r.users.rows[static_cast<std::size_t>(capacity)].line,
                                std::to_string(r.out.users->size()) +
                                    " user airports are more than the library holds (" +
                                    std::to_string(capacity) + "); keep the fields you fly to"});
    }
    r.out.written.push_back(std::to_string(r.out.users->size()) + " user airports from " +
                            files.userAirportsName);
  }

  Checker navaids(kNavaidsFile, r.out.refusals);
  std::map<std::string, int> byRegion;
  std::vector<int> lines;
  int skipped = 0;
  for (const Vor& vor : r.vors) {
    const CsvRow& row = *vor.row;
    // The country is in the row itself and is tested first, so VORs of other countries are not
    // checked or counted as skipped. The region has to wait until the entry exists.
    if (!selection.country.empty() && field(row, navaid_column::country) != selection.country) continue;
    std::optional<LibraryEntry> entry = vorEntry(r, navaids, vor, skipped);
    if (!entry) continue;
    // The state is read back from the finished record, where vorEntry put it after looking for the
    // region. Country US and state CO give US-CO, the form in which regions are selected.
    const libexport::VorRecord record = libexport::vorRecordFrom(entry->detail);
    const std::string region = field(row, navaid_column::country) + "-" + cutText(record.state, 2);
    if (!selection.regions.empty() &&
        std::find(selection.regions.begin(), selection.regions.end(), region) == selection.regions.end())
      continue;
    ++byRegion[region];
    // Grows in step with r.out.vors, so the element at index capacity is the line of the first VOR
    // too many; r.vors would not do, as it also holds the VORs left out.
    lines.push_back(row.line);
    r.out.vors.push_back(std::move(*entry));
  }
  const int capacity = libexport::layoutOf(libexport::LibraryKind::vorLibrary).capacity;
  if (r.out.vors.size() > static_cast<std::size_t>(capacity))
    refuseOverCapacity(r, kNavaidsFile, lines[static_cast<std::size_t>(capacity)], "VORs", capacity, byRegion,
                       static_cast<int>(r.out.vors.size()));
  r.out.written.push_back(
      std::to_string(r.out.vors.size()) + " VORs from navaids.csv" +
      (skipped ? " (" + std::to_string(skipped) + " with idents longer than 3 passed over)" : ""));
  if (r.farFromVors > 0)
    r.out.written.push_back(std::to_string(r.farFromVors) + " places lie more than " +
                            std::to_string(static_cast<int>(kVariationReach)) +
                            " nm from any VOR with a variation: their variation is 0");
  return std::move(r.out);
}

}  // namespace avlib
