#include "tools/avlib/ourairports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "libexport/model/detail_records.h"
#include "libexport/model/export_texts.h"
#include "libexport/model/library_layout.h"
#include "suite/text/ascii.h"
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

int pavedDigit(const std::string& surface) {
  const std::string text = suite::upperAscii(surface);
  for (std::string_view paved : {"ASP", "CON", "PEM", "BIT", "TAR", "PAV", "MAC", "CEM"})
    if (text.rfind(paved, 0) == 0) return 1;
  for (std::string_view unpaved : {"TUR", "GRS", "GRA", "GRV", "GVL", "DIR", "DRT", "SAN", "CLA", "SOI",
                                   "EAR", "LAT", "COR", "SNO", "ICE", "UNP"})
    if (text.rfind(unpaved, 0) == 0) return 2;
  return 0;
}

bool countsAsRunway(const CsvRow& row) {
  if (field(row, runway_column::closed) == "1") return false;
  if (suite::upperAscii(field(row, runway_column::surface)).rfind("WAT", 0) == 0) return false;
  const std::string& end = field(row, runway_column::leIdent);
  return !(end == "H" ||
           (end.size() > 1 && end[0] == 'H' && std::isdigit(static_cast<unsigned char>(end[1]))));
}

// An OurAirports yes/no column as a facility digit.
int facilityDigit(const std::string& text) {
  const std::string value = suite::upperAscii(text);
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

bool isVor(const CsvRow& row) {
  const std::string& type = field(row, navaid_column::type);
  return type == "VOR" || type == "VOR-DME" || type == "VORTAC";
}

// A VOR's own variation (its magnetic one, else its slaved one), read in silence.
std::optional<int> ownVariation(Checker& quiet, const CsvRow& row) {
  std::optional<double> variation =
      quiet.decimal(row, navaid_column::variation, "magnetic_variation_deg", "");
  if (!variation) variation = quiet.decimal(row, navaid_column::slaved, "slaved_variation_deg", "");
  return variation ? libraryVariation(*variation) : std::nullopt;
}

// A VOR of the country without a region of its own, which takes that of the
// nearest airport within reach.
struct NearestAirport {
  double distance = 0;
  int region = -1;  // none found yet
};

// An airport entry until its runway and frequencies are read.
struct PendingAirport {
  LibraryEntry entry;
  libexport::AirportRecord record;
  libexport::FacilityFlags flags;
  std::string key;
};

// The entries of one library as they are read, up to its capacity: past it
// only counted, by region, for the refusal.
template <typename Entry>
struct Taken {
  std::vector<Entry> entries;
  std::map<std::string, int> byRegion;
  int count = 0;
  int lineOverCapacity = 0;  // the line of the first entry past the capacity
};

// What the reading keeps: what the selection takes, and of the rest only
// the few values the joins need, so that memory follows the selection and
// not the size of the files.
struct Reading {
  Reading(const PublishedSources& published, const Selection& selected)
      : sources(published), selection(selected) {}

  const PublishedSources& sources;
  const Selection& selection;
  PublishedLibraries out;
  ReadingNotes notes;
  // Every VOR with a variation, for the variation of the places near it.
  NearestPlaces vorsWithVariation;
  std::vector<int> variations;
  // The regions the VORs of the country take from airports: by their
  // associated_airport, else by the nearest airport.
  // The VORs that seek their nearest airport are the same, in the same
  // order, in both readings of the file. Regions are kept by number.
  std::unordered_map<std::string, int> regionOfAirport;
  std::vector<Place> seekerPlaces;
  std::vector<const std::string*> seekerAirports;  // its associated airport, or null
  NearestPlaces vorsSeekingAirports;               // those whose associated airport is not in the file
  std::vector<NearestAirport> nearestAirports;
  std::vector<std::string> regions;
  std::unordered_map<std::string, int> regionNumbers;
  // The airports taken, their runways and frequencies by airportKey.
  Taken<PendingAirport> airports, users;
  std::unordered_set<std::string> keys;
  std::unordered_map<std::string, std::string> keyOfIdent;
  std::unordered_map<std::string, Runway> runwayOf;
  std::unordered_map<std::string, Frequencies> frequenciesOf;
  // How often variationAt found no VOR within reach; reported at the end.
  int farFromVors = 0;
};

// Reads the rows of one file, each handed to onRow; false when the file
// cannot be read or is refused, with the refusals kept.
bool readRows(Reading& r, const PublishedSource& source, const std::vector<std::string_view>& required,
              const std::vector<std::string_view>& optional,
              const std::function<void(const CsvRow&)>& onRow) {
  CsvReader reader(source.name, required, optional, [&](CsvRow&& row) { onRow(row); });
  const std::optional<std::string> unread =
      source.read([&](std::string_view part) { return reader.feed(part); });
  std::vector<Refusal> refusals = reader.finish();
  if (unread) refusals = {{source.name, 0, "cannot be read: " + *unread}};
  r.out.refusals.insert(r.out.refusals.end(), refusals.begin(), refusals.end());
  return refusals.empty();
}

// A dump adds each VOR's region.
const std::vector<std::string_view> kNavaidExtras = {"slaved_variation_deg", "iso_region"};

bool inCountry(const Selection& selection, const std::string& country) {
  return selection.country.empty() || country == selection.country;
}

// The first reading of navaids.csv: every VOR's variation, and what the VORs
// of the country need of the airports for their region.
bool readVorPlaces(Reading& r) {
  Checker quiet(kNavaidsFile, nullptr);
  return readRows(r, r.sources.navaids, kNavaidColumns, kNavaidExtras, [&](const CsvRow& row) {
    if (!isVor(row)) return;
    const std::optional<Place> place =
        quiet.place(row, navaid_column::latitude, navaid_column::longitude, "");
    const std::optional<int> variation = ownVariation(quiet, row);
    if (variation && place) {
      r.vorsWithVariation.add(place->latitude, place->longitude, static_cast<int>(r.variations.size()));
      r.variations.push_back(*variation);
    }
    if (!inCountry(r.selection, field(row, navaid_column::country)) ||
        !field(row, navaid_column::region).empty())
      return;
    const std::string* associated = nullptr;
    if (!field(row, navaid_column::airport).empty())
      associated = &r.regionOfAirport.emplace(field(row, navaid_column::airport), -1).first->first;
    if (place) {
      r.seekerPlaces.push_back(*place);
      r.seekerAirports.push_back(associated);
    }
  });
}

// The variation at a place: that of the nearest VOR with one within reach, else 0.
int variationAt(Reading& r, const Place& place) {
  const std::optional<int> nearest =
      r.vorsWithVariation.nearest(place.latitude, place.longitude, kVariationReach);
  if (!nearest) {
    ++r.farFromVors;
    return 0;
  }
  return r.variations[static_cast<std::size_t>(*nearest)];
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

int regionNumber(Reading& r, const std::string& region) {
  const auto [at, added] = r.regionNumbers.emplace(region, static_cast<int>(r.regions.size()));
  if (added) r.regions.push_back(region);
  return at->second;
}

// An elevation_ft; an empty or unusable one is 0, as the libraries keep no
// "no information" for it.
std::int16_t elevationOf(Checker& check, const CsvRow& row, int column) {
  return static_cast<std::int16_t>(check
                                       .whole(row, column, "elevation_ft", INT16_MIN, INT16_MAX, 0,
                                              "the elevation is 0, as for no information")
                                       .value_or(0));
}

// The published key of an airport, which runways and frequencies give as
// their airport_ref: its id; its ident in a file without ids.
std::string airportKey(const CsvRow& row) {
  const std::string& id = field(row, airport_column::id);
  return id.empty() ? "ident " + field(row, airport_column::ident) : "id " + id;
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

// An airport's entry but for its runway and frequencies, or nothing when it
// has no usable place or name.
std::optional<PendingAirport> airportEntry(Reading& r, Checker& check, const CsvRow& row) {
  constexpr std::string_view kLeftOut = "the airport is left out";
  const std::optional<Place> place =
      check.place(row, airport_column::latitude, airport_column::longitude, kLeftOut);
  if (!place) return std::nullopt;
  const std::string name = check.text(row, airport_column::name, "name");
  const std::string ident = check.text(row, airport_column::ident, "ident");
  PendingAirport airport;
  LibraryEntry& entry = airport.entry;
  entry.name = shortenedName(field(row, airport_column::name), name);
  if (entry.name.empty()) entry.name = cutText(ident, 12);
  if (entry.name.empty()) {
    check.warn(row, "the airport has no name and no ident", kLeftOut);
    return std::nullopt;
  }
  entry.latitude = place->latitude;
  entry.longitude = -place->longitude;
  libexport::AirportRecord& record = airport.record;
  record.city = cutText(check.text(row, airport_column::municipality, "municipality"), 10);
  record.state = stateOfRegion(field(row, airport_column::region));
  record.elevation = elevationOf(check, row, airport_column::elevation);
  record.variationByte = *libexport::variationByteOf(
      variationOf(r, check, row, airport_column::variation, "magnetic_variation_deg", *place));
  airport.flags.ils = facilityDigit(field(row, airport_column::ils));
  airport.flags.ifrApproach = facilityDigit(field(row, airport_column::ifr));
  airport.key = airportKey(row);
  return airport;
}

// An entry of the library, up to its capacity.
template <typename Entry>
void take(Taken<Entry>& taken, Entry entry, const std::string& region, int line, int capacity) {
  ++taken.byRegion[region];
  if (taken.count++ == capacity) taken.lineOverCapacity = line;
  if (taken.count <= capacity) taken.entries.push_back(std::move(entry));
}

// The airport of a row, up to the library's capacity; past it the build is
// refused, and the rows are only counted.
void takeAirport(Reading& r, Checker& check, Taken<PendingAirport>& taken, const CsvRow& row, int capacity) {
  const std::string& region = field(row, airport_column::region);
  if (taken.count >= capacity) {
    take(taken, PendingAirport(), region, row.line, capacity);
    return;
  }
  std::optional<PendingAirport> airport = airportEntry(r, check, row);
  if (!airport) return;
  r.keys.insert(airport->key);
  r.keyOfIdent.emplace(field(row, airport_column::ident), airport->key);
  take(taken, std::move(*airport), region, row.line, capacity);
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

int capacityOf(libexport::LibraryKind kind) { return libexport::layoutOf(kind).capacity; }

// A first reading of airports.csv, when VORs of the country are associated
// with airports: their regions. The VORs whose airport is not there seek
// the nearest airport in the second.
bool readAssociatedAirports(Reading& r) {
  if (!r.regionOfAirport.empty()) {
    const bool read =
        readRows(r, r.sources.airports, kAirportColumns, kAirportExtras, [&](const CsvRow& row) {
          const auto wanted = r.regionOfAirport.find(field(row, airport_column::ident));
          if (wanted != r.regionOfAirport.end() && wanted->second < 0)
            wanted->second = regionNumber(r, field(row, airport_column::region));
        });
    if (!read) return false;
  }
  r.nearestAirports.resize(r.seekerPlaces.size());
  for (std::size_t k = 0; k < r.seekerPlaces.size(); ++k) {
    if (r.seekerAirports[k] && r.regionOfAirport[*r.seekerAirports[k]] >= 0) continue;
    r.vorsSeekingAirports.add(r.seekerPlaces[k].latitude, r.seekerPlaces[k].longitude, static_cast<int>(k));
  }
  r.seekerPlaces = {};
  r.seekerAirports = {};
  return true;
}

// airports.csv: the airports of the selection; of every airport its region
// for the VORs that are associated with it or lie near it.
bool readAirports(Reading& r) {
  Checker check(kAirportsFile, &r.notes);
  Checker quiet(kAirportsFile, nullptr);
  int rows = 0;
  int selected = 0;
  const bool read = readRows(r, r.sources.airports, kAirportColumns, kAirportExtras, [&](const CsvRow& row) {
    ++rows;
    const std::string& region = field(row, airport_column::region);
    if (const std::optional<Place> place =
            quiet.place(row, airport_column::latitude, airport_column::longitude, "")) {
      r.vorsSeekingAirports.forEachWithin(
          place->latitude, place->longitude, kVariationReach, [&](int vor, double distance) {
            NearestAirport& nearest = r.nearestAirports[static_cast<std::size_t>(vor)];
            if (nearest.region >= 0 && distance >= nearest.distance) return;  // the first of equals is kept
            nearest = {distance, regionNumber(r, region)};
          });
    }
    if (!selectedAirport(r.selection, row)) return;
    ++selected;
    takeAirport(r, check, r.airports, row, capacityOf(libexport::LibraryKind::airportLibrary));
  });
  if (read && selected == 0 && rows > 0) refuseEmptySelection(r);
  return read && r.out.refusals.empty();
}

// The user airports: every row of the file.
bool readUserAirports(Reading& r) {
  const PublishedSource& source = *r.sources.userAirports;
  Checker check(source.name, &r.notes);
  return readRows(r, source, kAirportColumns, kAirportExtras, [&](const CsvRow& row) {
    takeAirport(r, check, r.users, row, capacityOf(libexport::LibraryKind::userLibrary));
  });
}

bool readRunways(Reading& r) {
  Checker runways(kRunwaysFile, &r.notes);
  return readRows(r, r.sources.runways, kRunwayColumns, {"le_ident", "airport_ref"}, [&](const CsvRow& row) {
    const std::optional<std::string> key =
        keyOfRow(r, field(row, runway_column::airportRef), field(row, runway_column::airport));
    if (!key || !countsAsRunway(row)) return;
    const std::optional<long> length =
        runways.whole(row, runway_column::length, "length_ft", 0, 1000000, 0, "the runway is passed over");
    if (!length || *length > INT16_MAX) return;  // unusable, or longer than the library holds
    Runway& best = r.runwayOf[*key];
    if (*length <= best.length) return;
    best = {*length, pavedDigit(field(row, runway_column::surface)),
            facilityDigit(field(row, runway_column::lighted))};
  });
}

bool readFrequencies(Reading& r) {
  Checker frequencies(kFrequenciesFile, &r.notes);
  return readRows(r, r.sources.frequencies, kFrequencyColumns, {"airport_ref"}, [&](const CsvRow& row) {
    const std::optional<std::string> key =
        keyOfRow(r, field(row, frequency_column::airportRef), field(row, frequency_column::airport));
    if (!key) return;
    const std::optional<FrequencyUse> use = useOf(suite::upperAscii(field(row, frequency_column::type)));
    if (!use) return;
    const std::string& text = field(row, frequency_column::megahertz);
    const std::optional<long> kilohertz = publishedKilohertz(text);
    if (!kilohertz) {
      if (!text.empty())
        frequencies.warn(row, "the frequency_mhz \"" + text + "\" is not MHz with at most three decimals",
                         "the frequency is passed over");
      return;
    }
    const std::optional<std::int16_t> code = exactCode(*kilohertz);
    Frequencies& best = r.frequenciesOf[*key];
    const auto slot = static_cast<std::size_t>(use->field);
    if (!code || use->rank >= best.ranks[slot]) return;  // a channel the library cannot show is passed over
    best.codes[slot] = *code;
    best.ranks[slot] = use->rank;
  });
}

// The airport's entry with its runway and frequencies.
LibraryEntry finishedAirport(Reading& r, PendingAirport& airport) {
  libexport::AirportRecord& record = airport.record;
  const Frequencies& frequencies = r.frequenciesOf[airport.key];
  record.atisFrequency = frequencies.codes[0];
  record.towerFrequency = frequencies.codes[1];
  record.localizerFrequency = frequencies.codes[2];
  if (const auto runway = r.runwayOf.find(airport.key); runway != r.runwayOf.end()) {
    record.runway = static_cast<std::int16_t>(runway->second.length);
    airport.flags.paved = runway->second.paved;
    airport.flags.lights = runway->second.lights;
  }
  record.facilityByte = libexport::facilityByteOf(airport.flags);
  airport.entry.detail = libexport::airportRecordBytes(record);
  return std::move(airport.entry);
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
// airport's within reach; empty when none of them is known.
// `seekers` counts the VORs that sought their nearest airport.
std::string regionOfVor(const Reading& r, const CsvRow& row, std::size_t& seekers) {
  if (!field(row, navaid_column::region).empty()) return field(row, navaid_column::region);
  Checker quiet(kNavaidsFile, nullptr);
  const bool seeker = quiet.place(row, navaid_column::latitude, navaid_column::longitude, "").has_value();
  const int nearest = seeker ? r.nearestAirports[seekers++].region : -1;
  if (const auto airport = r.regionOfAirport.find(field(row, navaid_column::airport));
      airport != r.regionOfAirport.end() && airport->second >= 0)
    return r.regions[static_cast<std::size_t>(airport->second)];
  return nearest >= 0 ? r.regions[static_cast<std::size_t>(nearest)] : std::string();
}

std::optional<LibraryEntry> vorEntry(Reading& r, Checker& check, const CsvRow& row, const std::string& state,
                                     int& skipped) {
  constexpr std::string_view kLeftOut = "the VOR is left out";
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
  Checker quiet(kNavaidsFile, nullptr);
  const std::optional<int> own = ownVariation(quiet, row);
  record.variationByte = *libexport::variationByteOf(
      own ? *own : variationOf(r, check, row, navaid_column::variation, "magnetic_variation_deg", *place));
  record.dme = field(row, navaid_column::type) == "VOR" ? 'N' : 'Y';
  record.elevation = elevationOf(check, row, navaid_column::elevation);
  entry.detail = libexport::vorRecordBytes(record);
  return entry;
}

// The second reading of navaids.csv: the VORs of the country and the
// regions, a VOR's region being that of its state, found before any of its
// values is read.
bool readVors(Reading& r, Taken<LibraryEntry>& vors, int& skipped) {
  Checker navaids(kNavaidsFile, &r.notes);
  const Selection& selection = r.selection;
  std::size_t seekers = 0;
  return readRows(r, r.sources.navaids, kNavaidColumns, kNavaidExtras, [&](const CsvRow& row) {
    if (!isVor(row) || !inCountry(selection, field(row, navaid_column::country))) return;
    const std::string state = stateOfRegion(regionOfVor(r, row, seekers));
    const std::string region = field(row, navaid_column::country) + "-" + cutText(state, 2);
    if (!selection.regions.empty() &&
        std::find(selection.regions.begin(), selection.regions.end(), region) == selection.regions.end())
      return;
    if (std::optional<LibraryEntry> entry = vorEntry(r, navaids, row, state, skipped))
      take(vors, std::move(*entry), region, row.line, capacityOf(libexport::LibraryKind::vorLibrary));
  });
}

// The entries of a library, or its refusal over the capacity.
std::vector<LibraryEntry> libraryOf(Reading& r, Taken<PendingAirport>& taken, std::string_view file,
                                    libexport::LibraryKind kind, std::string_view entries) {
  const int capacity = capacityOf(kind);
  if (taken.count > capacity) {
    if (kind == libexport::LibraryKind::userLibrary) {
      r.out.refusals.push_back({std::string(file), taken.lineOverCapacity,
                                std::to_string(taken.count) +
                                    " user airports are more than the library holds (" +
                                    std::to_string(capacity) + "); keep the fields you fly to"});
    } else {
      refuseOverCapacity(r, file, taken.lineOverCapacity, entries, capacity, taken.byRegion, taken.count);
    }
  }
  std::vector<LibraryEntry> library;
  for (PendingAirport& airport : taken.entries) library.push_back(finishedAirport(r, airport));
  return library;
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

// A file held in memory, read in parts as a file on disk is.
PublishedSource sourceOf(std::string name, const std::string& bytes) {
  return {std::move(name), [&bytes](const std::function<bool(std::string_view)>& part) {
            constexpr std::size_t kPart = 4096;
            for (std::size_t at = 0; at < bytes.size(); at += kPart)
              if (!part(std::string_view(bytes).substr(at, kPart))) break;
            return std::optional<std::string>();
          }};
}

}  // namespace

PublishedLibraries readPublishedLibraries(const PublishedSources& sources, const Selection& selection) {
  Reading r(sources, selection);
  Taken<LibraryEntry> vors;
  int skipped = 0;
  if (!readVorPlaces(r) || !readAssociatedAirports(r) || !readAirports(r) ||
      (sources.userAirports && !readUserAirports(r)) || !readRunways(r) || !readFrequencies(r) ||
      !readVors(r, vors, skipped))
    return std::move(r.out);
  r.out.airports =
      libraryOf(r, r.airports, kAirportsFile, libexport::LibraryKind::airportLibrary, "airports");
  r.out.written.push_back(std::to_string(r.out.airports.size()) + " airports from airports.csv");
  if (sources.userAirports) {
    r.out.users = libraryOf(r, r.users, sources.userAirports->name, libexport::LibraryKind::userLibrary,
                            "user airports");
    r.out.written.push_back(std::to_string(r.out.users->size()) + " user airports from " +
                            sources.userAirports->name);
  }
  const int capacity = capacityOf(libexport::LibraryKind::vorLibrary);
  if (vors.count > capacity)
    refuseOverCapacity(r, kNavaidsFile, vors.lineOverCapacity, "VORs", capacity, vors.byRegion, vors.count);
  r.out.vors = std::move(vors.entries);
  r.out.written.push_back(
      std::to_string(r.out.vors.size()) + " VORs from navaids.csv" +
      (skipped ? " (" + std::to_string(skipped) + " with idents longer than 3 passed over)" : ""));
  countNotes(r);
  return std::move(r.out);
}

PublishedLibraries readPublishedLibraries(const PublishedFiles& files, const Selection& selection) {
  PublishedSources sources{sourceOf(std::string(kAirportsFile), files.airports),
                           sourceOf(std::string(kRunwaysFile), files.runways),
                           sourceOf(std::string(kFrequenciesFile), files.frequencies),
                           sourceOf(std::string(kNavaidsFile), files.navaids), std::nullopt};
  if (files.userAirports) sources.userAirports = sourceOf(files.userAirportsName, *files.userAirports);
  return readPublishedLibraries(sources, selection);
}

}  // namespace avlib
