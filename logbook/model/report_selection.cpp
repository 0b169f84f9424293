#include "logbook/model/report_selection.h"

#include <utility>

namespace logbook {
namespace {

constexpr std::size_t kAircraftPosition = 2;
constexpr int kAircraftOffset = 50;
constexpr int kAircraftSlots = 30;
// The six figures a flight code holds, with the position of each pair.
constexpr std::array<std::pair<HourColumn, std::size_t>, 6> kStoredFigures = {
    {{kSel, 3}, {kMel, 5}, {kOther, 7}, {kDay, 9}, {kVfr, 11}, {kPic, 13}}};

struct ColumnChoice {
  Criterion criterion;
  std::string_view value;
  HourColumn column;
};
// The criteria values that ask for a figure in one column.
constexpr std::array<ColumnChoice, 9> kColumnChoices = {{
    {kFlightType, "SEL", kSel},
    {kFlightType, "MEL", kMel},
    {kFlightType, "OTHER", kOther},
    {kTimeOfDay, "DAY", kDay},
    {kTimeOfDay, "NIGHT", kNight},
    {kConditions, "VFR", kVfr},
    {kConditions, "IFR", kIfr},
    {kCommand, "PIC", kPic},
    {kCommand, "DUAL", kDual},
}};

std::string_view packedField(std::string_view code, std::size_t position, std::size_t length) {
  return position < code.size() ? code.substr(position, length) : std::string_view();
}

// A flight passes a column criterion with at least one tenth in that column.
// The stored figures are never negative, so for them this is "not zero"; a
// derived figure (NIGHT, IFR, DUAL) of a damaged record may be below zero.
bool passesColumns(const PrintSelection& selection, const ReportFlight& flight) {
  for (const ColumnChoice& choice : kColumnChoices) {
    if (selection[choice.criterion] == choice.value && flight.tenths[choice.column] < 1) return false;
  }
  return true;
}

bool passesUse(std::string_view use, const ReportFlight& flight) {
  const bool business = !flight.remarks.empty() && flight.remarks.front() == '@';
  if (use == "BUSINESS") return business;
  if (use == "PLEASURE") return !business;
  return true;
}

}  // namespace

ReportFlight decodeReportFlight(const FlightRecord& record) {
  const std::string_view code = record.flightCode;
  ReportFlight flight;
  flight.date = decodeFlightDate(packedField(code, 0, 2));
  flight.aircraftNumber = kAircraftPosition < code.size()
                              ? static_cast<unsigned char>(code[kAircraftPosition]) - kAircraftOffset
                              : -kAircraftOffset;
  for (const auto& [column, position] : kStoredFigures) {
    flight.tenths[column] = decodeTenths(packedField(code, position, 2));
  }
  const int total = flight.tenths[kSel] + flight.tenths[kMel] + flight.tenths[kOther];
  flight.tenths[kTotal] = total;
  flight.tenths[kNight] = total - flight.tenths[kDay];
  flight.tenths[kIfr] = total - flight.tenths[kVfr];
  flight.tenths[kDual] = total - flight.tenths[kPic];
  flight.remarks = record.remarks;
  return flight;
}

std::string aircraftNameOf(int number, const std::array<std::string, 31>& aircraftList) {
  if (number < 1 || number > kAircraftSlots) return {};
  return aircraftList[static_cast<std::size_t>(number)];
}

DateLimits dateLimits(const PrintSelection& selection, CenturyWindow century) {
  return {century, dayNumber(selection[kStartDate], century), dayNumber(selection[kStopDate], century)};
}

bool selectsFlight(const PrintSelection& selection, DateLimits limits, const ReportFlight& flight,
                   std::string_view aircraftName) {
  const FlightDate& date = flight.date;
  const int day = dayNumber(date.month, date.day, date.year, limits.century);
  if (day < limits.lower || day > limits.upper) return false;
  if (selection[kAircraftName] != kAllFlights && aircraftName != selection[kAircraftName]) return false;
  return passesColumns(selection, flight) && passesUse(selection[kUse], flight);
}

}  // namespace logbook
