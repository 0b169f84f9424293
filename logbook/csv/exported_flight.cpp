/*
 * Builds from one decoded flight record the form a new logbook takes. exportedFlight checks the
 * date first and gives nothing for a bad one, then puts together what the helpers find; they share
 * no state. Names and remarks are split as the CP437 bytes they come in, and converted to UTF-8
 * for the result.
 */
#include "logbook/csv/exported_flight.h"

#include <algorithm>
#include <cctype>

#include "suite/text/cp437.h"

namespace logbook::csv {
namespace {

constexpr std::size_t kShortestPoint = 3;
constexpr std::size_t kLongestPoint = 4;

bool isRoutePoint(std::string_view point) {
  // An empty piece fails here too, so a dash at either end or a doubled dash leaves the remarks
  // without a route.
  if (point.size() < kShortestPoint || point.size() > kLongestPoint) return false;
  // The cast is needed because CP437 bytes above 127 can be negative as char, which isalnum and
  // isalpha do not accept.
  const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  return std::all_of(point.begin(), point.end(), isAlnum) &&
         std::any_of(point.begin(), point.end(), isLetter);
}

// The category column holding most of the flight's hours (SEL on a tie).
HourColumn categoryOf(const std::array<int, kHourColumns>& tenths) {
  HourColumn category = kSel;
  for (HourColumn column : {kMel, kOther}) {
    // The strict comparison keeps the earlier column: 0 SEL, 7 MEL and 7 OTHER give MEL, and a
    // flight without hours stays SEL.
    if (tenths[column] > tenths[category]) category = column;
  }
  return category;
}

std::string fourDigitYear(double year) { return std::to_string(static_cast<int>(year)); }

}  // namespace

AircraftIdentity aircraftIdentity(std::string_view name) {
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  name.remove_prefix(start);
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return {suite::utf8FromCp437(name), ""};
  std::string_view model = name.substr(blank);
  model.remove_prefix(model.find_first_not_of(' '));
  model.remove_suffix(model.size() - (model.find_last_not_of(' ') + 1));
  return {suite::utf8FromCp437(name.substr(0, blank)), suite::utf8FromCp437(model)};
}

std::optional<FlightRoute> routeOf(std::string_view remarks) {
  if (!remarks.empty() && remarks.front() == '@') remarks.remove_prefix(1);
  const std::string_view text = remarks.substr(0, remarks.find(' '));
  FlightRoute route{std::string(text), {}};
  std::size_t from = 0;
  for (;;) {
    const std::size_t dash = text.find('-', from);
    const std::string_view point = text.substr(from, dash == std::string_view::npos ? dash : dash - from);
    // One bad point rejects the whole route: "KAPA-LUNCH" gives nothing, as LUNCH has five
    // letters.
    if (!isRoutePoint(point)) return std::nullopt;
    route.points.emplace_back(point);
    if (dash == std::string_view::npos) break;
    from = dash + 1;
  }
  // A single short word such as "TEST" passes as a point, so one point alone is not taken for a
  // route.
  if (route.points.size() < 2) return std::nullopt;
  return route;
}

std::optional<ExportedFlight> exportedFlight(const ReportFlight& flight, std::string_view aircraftName,
                                             CenturyWindow century) {
  const FlightDate& date = flight.date;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.year < 0 || date.year > 99) {
    return std::nullopt;
  }
  ExportedFlight exported;
  exported.date =
      fourDigitYear(century.fullYear(date.year)) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
  exported.slot = flight.aircraftNumber;
  exported.aircraftName = suite::utf8FromCp437(aircraftName);
  exported.aircraft = aircraftIdentity(aircraftName);
  exported.tenths = flight.tenths;
  exported.category = categoryOf(flight.tenths);
  exported.route = routeOf(flight.remarks);
  exported.remarks = suite::utf8FromCp437(flight.remarks);
  return exported;
}

}  // namespace logbook::csv
