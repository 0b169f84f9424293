/*
 * Turns one row of a source file into the flight the logbook will hold, or into the reason it
 * cannot. importedFlight reads the date, then the remarks, and hands the half-filled flight to
 * suiteFlight when the row carries the nine suite figures, otherwise to serviceFlight. The first
 * check that fails ends the mapping with its text as the refusal. Hours are whole tenths in int
 * throughout, so the sums are compared exactly. No state outlives a call.
 */
#include "logbook/csv/imported_flight.h"

#include <cctype>

#include "logbook/csv/cp437_text.h"
#include "logbook/csv/csv_text.h"
#include "logbook/model/flight_code.h"

namespace logbook::csv {
namespace {

constexpr int kMaxTenths = 62499;  // the largest figure a record packs, 6249.9 hours
constexpr int kMinutesPerHour = 60;
// Six digits reach at most 999999, so the sums below stay within int; longer text becomes
// kOverLimit, which stays above kMaxTenths.
constexpr std::size_t kMostHourDigits = 6;  // more is over every limit
constexpr int kOverLimit = 10'000'000;
constexpr int kLastSlot = 30;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The digits of text as a number; nothing when it is empty or holds another character.
std::optional<int> digitsValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.size() > kMostHourDigits) return kOverLimit;
  int value = 0;
  for (const char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = 10 * value + (c - '0');
  }
  return value;
}

struct DateRead {
  std::optional<std::string> date;
  std::string problem;
};

// The numbers of a date: year, month, day and whether the year has four digits.
struct DateNumbers {
  int year = 0;
  int month = 0;
  int day = 0;
  bool fullYear = false;
};

// Splits the text at its first "-" or "/" and at the next one of the same kind, then tells the
// forms apart by the length of the parts. Only the shape is checked here; whether the day exists
// is left to dateEntryTakes.
std::optional<DateNumbers> dateNumbers(std::string_view text) {
  // A time after an ISO date ("2026-07-04T10:00", "2026-07-04 10:00") is not the logbook's.
  if (text.size() > 10 && isDigit(text[0]) && text[4] == '-' && (text[10] == 'T' || text[10] == ' ')) {
    text = text.substr(0, 10);
  }
  const std::size_t first = text.find_first_of("-/");
  if (first == std::string_view::npos) return std::nullopt;
  const char separator = text[first];
  // The second separator must equal the first, so "7/4-2026" gives nothing.
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view c = text.substr(second + 1);
  const auto va = digitsValue(a);
  const auto vb = digitsValue(b);
  const auto vc = digitsValue(c);
  if (!va || !vb || !vc || b.size() > 2) return std::nullopt;
  // ISO order needs a four-digit first part and hyphens; "2026/07/04" fits neither this form nor
  // the next.
  if (a.size() == 4 && separator == '-' && c.size() <= 2) return DateNumbers{*va, *vb, *vc, true};
  // US order has the month first: "7/4/26" gives year 26, month 7, day 4 and fullYear false.
  if (a.size() <= 2 && (c.size() == 2 || c.size() == 4)) return DateNumbers{*vc, *va, *vb, c.size() == 4};
  return std::nullopt;
}

// Whether the date entry takes the month and day: its digit rules in typing order.
bool dateEntryTakes(int month, int day, int year) {
  // July 4, 2026 is replayed as the keys 0, 7, 0, 4, 2, 6. Each position is judged with the whole
  // array at hand, so the order here must stay the typing order.
  const std::array<int, kDateDigits> digits{month / 10, month % 10,       day / 10,
                                            day % 10,   (year / 10) % 10, year % 10};
  for (int position = 0; position < kDateDigits; ++position) {
    // A month or day above 99 would put a tens figure above 9 into the array, which is no digit.
    if (month > 99 || day > 99 ||
        !acceptableDateDigit(position, digits[static_cast<std::size_t>(position)], digits))
      return false;
  }
  return true;
}

DateRead readDate(std::string_view text, CenturyWindow century) {
  const std::string quoted = "the date \"" + std::string(text) + "\"";
  const std::optional<DateNumbers> numbers = dateNumbers(text);
  if (!numbers) return {std::nullopt, quoted + " is not a date (YYYY-MM-DD, M/D/YYYY or MM-DD-YY)"};
  if (!dateEntryTakes(numbers->month, numbers->day, numbers->year % 100)) {
    return {std::nullopt, quoted + " is no calendar date"};
  }
  // A two-digit year names no century, so only a four-digit one can fall outside the window. With
  // a first year of 1950, 2049 passes and 2050 is refused; without this check the stored two
  // digits would stand for another year.
  if (numbers->fullYear &&
      (numbers->year < century.firstYear() || numbers->year > century.firstYear() + 99)) {
    return {std::nullopt, quoted + " is outside the century window of the suite date (" +
                              std::to_string(century.firstYear()) + " to " +
                              std::to_string(century.firstYear() + 99) + ")"};
  }
  return {twoDigits(numbers->month) + "-" + twoDigits(numbers->day) + "-" + twoDigits(numbers->year % 100),
          ""};
}

// The figures of a flight by their names, read into tenths; the first that
// is no figure is the refusal.
struct FigureReader {
  std::string refusal;
  int read(std::string_view name, std::string_view text) {
    const std::optional<int> tenths = tenthsOfHours(text);
    // A bad figure counts as 0 and reading goes on, so the caller must look at refusal before it
    // uses any of the values.
    if (!tenths && refusal.empty())
      refusal = "the " + std::string(name) + " \"" + std::string(text) + "\" is no figure";
    return tenths.value_or(0);
  }
};

std::string hoursText(int tenths) { return tenthsText(tenths); }

std::string overLimit(std::string_view name, int tenths) {
  return "the " + std::string(name) + " " + hoursText(tenths) + " is over the record's limit of 6249.9 hours";
}

FlightMapping refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

// The remarks in CP437 as a typed remark holds them.
std::optional<LoggedRemarks> remarksOf(std::string_view utf8) {
  const std::optional<std::string> cp437 = cp437FromUtf8(utf8);
  if (!cp437) return std::nullopt;
  return loggedRemarks(*cp437);
}

// Maps a row of the suite layout, whose nine figures must already agree with each other. Nothing
// is adjusted: a pair that does not add up to the flight's hours refuses the row.
FlightMapping suiteFlight(const SourceFlight& source, ImportedFlight flight) {
  static constexpr std::array<std::string_view, kFlightFigures> kNames = {
      "SEL", "MEL", "OTHER", "DAY", "NIGHT", "VFR", "IFR", "PIC", "DUAL"};
  const std::optional<int> slot = digitsValue(source.slot);
  if (!slot || *slot < 1 || *slot > kLastSlot) {
    return refused("the slot \"" + source.slot + "\" is not an aircraft slot 1 to 30");
  }
  flight.slot = *slot;
  const std::optional<std::string> name = cp437FromUtf8(source.aircraftName);
  if (!name) return refused("the aircraft's name is not UTF-8 text");
  flight.tailNumber = *name;
  FigureReader figures;
  std::array<int, kFlightFigures> tenths{};
  for (std::size_t k = 0; k < tenths.size(); ++k) tenths[k] = figures.read(kNames[k], (*source.figures)[k]);
  if (!figures.refusal.empty()) return refused(figures.refusal);
  // These six columns are the ones stored, so they alone must fit a record; NIGHT, IFR and DUAL
  // are checked through their pairs.
  for (const int column : {kSel, kMel, kOther, kDay, kVfr, kPic}) {
    if (tenths[static_cast<std::size_t>(column)] > kMaxTenths) {
      return refused(
          overLimit(kNames[static_cast<std::size_t>(column)], tenths[static_cast<std::size_t>(column)]));
    }
  }
  const int total = tenths[kSel] + tenths[kMel] + tenths[kOther];
  if (total == 0) return refused("SEL, MEL and OTHER are 0: the flight has no hours");
  const std::pair<int, int> pairs[] = {{kDay, kNight}, {kVfr, kIfr}, {kPic, kDual}};
  // The stored flight keeps just the first of each pair, so the other can be had only as the total
  // less that one. SEL 1.5 with DAY 1.0 and NIGHT 0.5 passes as 10 + 5 = 15; NIGHT 0.4 would be
  // refused.
  for (const auto& [own, partner] : pairs) {
    const int sum = tenths[static_cast<std::size_t>(own)] + tenths[static_cast<std::size_t>(partner)];
    if (sum != total) {
      return refused(std::string(kNames[static_cast<std::size_t>(own)]) + " + " +
                     std::string(kNames[static_cast<std::size_t>(partner)]) + " is " + hoursText(sum) +
                     ", not the flight's SEL + MEL + OTHER " + hoursText(total));
    }
  }
  // The order must follow StoredFigure, since the array is read by position.
  flight.stored = {tenths[kSel], tenths[kMel], tenths[kOther], tenths[kDay], tenths[kVfr], tenths[kPic]};
  return {std::move(flight), ""};
}

// Maps a row of a service layout, which gives a total and parts of it. DAY and VFR are derived as
// what night and instrument time leave of the total, so each part is first held to the total.
FlightMapping serviceFlight(const SourceFlight& source, ImportedFlight flight, InstrumentTime instrument) {
  if (source.tailNumber.empty()) return refused("the flight names no tail number");
  const std::optional<std::string> tail = cp437FromUtf8(source.tailNumber);
  const std::optional<std::string> model = cp437FromUtf8(source.model);
  if (!tail || !model) return refused("the aircraft is not UTF-8 text");
  flight.tailNumber = *tail;
  flight.model = *model;
  FigureReader figures;
  const int total = figures.read("total time", source.total);
  const int night = figures.read("night time", source.night);
  // The instrument time not chosen is never read, so unreadable text in it does not refuse the
  // flight.
  const int actual = instrument == InstrumentTime::simulated
                         ? 0
                         : figures.read("actual instrument time", source.actualInstrument);
  const int simulated = instrument == InstrumentTime::actual
                            ? 0
                            : figures.read("simulated instrument time", source.simulatedInstrument);
  const int pic = figures.read("PIC time", source.pic);
  const int dual = figures.read("dual received", source.dualReceived);
  if (!figures.refusal.empty()) return refused(figures.refusal);
  if (total == 0) return refused("the total time is 0: the logbook logs no flight without hours");
  // This one limit check is enough: DAY, VFR and PIC cannot exceed the total once the checks below
  // have passed.
  if (total > kMaxTenths) return refused(overLimit("total time", total));
  const int ifr = actual + simulated;
  // A night above the total would make the stored DAY negative.
  if (night > total)
    return refused("the night time " + hoursText(night) + " is above the total " + hoursText(total));
  if (ifr > total) {
    return refused("the instrument time " + hoursText(ifr) + " is above the total " + hoursText(total));
  }
  // A sum below the total is accepted, and only PIC is stored.
  if (pic + dual > total) {
    return refused("PIC " + hoursText(pic) + " + dual received " + hoursText(dual) + " is above the total " +
                   hoursText(total));
  }
  // The whole total goes to one category; a source category other than mel or other counts as SEL.
  const std::size_t category = source.category == SourceCategory::mel     ? kStoredMel
                               : source.category == SourceCategory::other ? kStoredOther
                                                                          : kStoredSel;
  // A total of 2.0 with night 0.5, actual 0.3 and simulated 0.2 stores 20 in the category, DAY 15
  // and, with both instrument times chosen, VFR 15.
  flight.stored[category] = total;
  flight.stored[kStoredDay] = total - night;
  flight.stored[kStoredVfr] = total - ifr;
  flight.stored[kStoredPic] = pic;
  return {std::move(flight), ""};
}

}  // namespace

std::optional<int> tenthsOfHours(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text = text.substr(start, text.find_last_not_of(' ') - start + 1);
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view hours = text.substr(0, colon);
    const std::string_view minutes = text.substr(colon + 1);
    // Hours may be left out, so ":30" is 0.5; minutes need two digits, so "1:5" is no figure.
    const std::optional<int> h = hours.empty() ? std::optional<int>(0) : digitsValue(hours);
    const std::optional<int> m = minutes.size() == 2 ? digitsValue(minutes) : std::nullopt;
    if (!h || !m || *m >= kMinutesPerHour) return std::nullopt;
    if (*h >= kOverLimit) return kOverLimit;
    // A tenth is six minutes, and adding three before the division rounds half up: 1:03 is (63 +
    // 3) / 6 = 11, 1:02 is 65 / 6 = 10.
    return (*h * kMinutesPerHour + *m + 3) / 6;
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  const std::optional<int> w = whole.empty() ? std::optional<int>(0) : digitsValue(whole);
  if (!w) return std::nullopt;
  // The decimals are checked one by one, not by digitsValue, which would turn a long fraction into
  // kOverLimit.
  for (const char c : fraction) {
    if (!isDigit(c)) return std::nullopt;
  }
  if (*w >= kOverLimit) return kOverLimit;
  const int firstDecimal = fraction.empty() ? 0 : fraction[0] - '0';
  // The second decimal alone decides the rounding, and a carry comes out right: 1.25 is 12 + 1,
  // 1.249 stays 12, 1.96 is 19 + 1 = 20.
  const int roundUp = fraction.size() > 1 && fraction[1] >= '5' ? 1 : 0;
  return *w * 10 + firstDecimal + roundUp;
}

std::optional<std::string> logbookDate(std::string_view text, CenturyWindow century) {
  return readDate(text, century).date;
}

std::string remarksWithRoute(std::string_view route, std::string_view remarks) {
  if (route.empty()) return std::string(remarks);
  std::string_view text = remarks;
  // The "@" is dropped only for the comparison; the remarks are returned with it.
  if (text.starts_with('@')) text.remove_prefix(1);
  // The route must end at a blank or at the end of the remarks. Route "AB CD" is not found in "AB
  // CDE", so it is put in front.
  if (text.starts_with(route) && (text.size() == route.size() || text[route.size()] == ' ')) {
    return std::string(remarks);
  }
  return remarks.empty() ? std::string(route) : std::string(route) + " " + std::string(remarks);
}

FlightMapping importedFlight(const SourceFlight& source, CenturyWindow century, InstrumentTime instrument) {
  ImportedFlight flight;
  flight.line = source.line;
  const DateRead date = readDate(source.date, century);
  if (!date.date) return refused(date.problem);
  flight.date = *date.date;
  const bool suite = source.figures.has_value();
  // remarksWithRoute returns a temporary string that lives until the end of this statement.
  // Keeping a view of it in a variable before calling remarksOf would leave that view dangling.
  const std::optional<LoggedRemarks> remarks =
      remarksOf(suite ? std::string_view(source.remarks) : remarksWithRoute(source.route, source.remarks));
  if (!remarks) return refused("the remarks are not UTF-8 text");
  flight.remarks = remarks->text;
  flight.remarksCut = remarks->cut;
  return suite ? suiteFlight(source, std::move(flight))
               : serviceFlight(source, std::move(flight), instrument);
}

}  // namespace logbook::csv
