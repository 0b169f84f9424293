/*
 * Computes a demonstration logbook from a suite date alone, with no clock and no random numbers,
 * so the same date gives the same logbook. The date text is checked and turned into a day count,
 * from which the profile's dates and the flights' dates are set off in days. Each flight is built
 * from a table row, coded for the log and added to the profile's totals in one step, which keeps
 * the totals equal to the carried hours plus the log. The profile must therefore be filled in
 * before the first flight is logged.
 */
#include "logbook/demo/demo_logbook.h"

#include <array>
#include <chrono>
#include <string>

#include "logbook/model/dates.h"
#include "logbook/model/flight_code.h"

namespace logbook {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// One kind of flight the demo pilot makes: the aircraft slot, the flight's
// hours in tenths and how many of them were at night, in instrument
// conditions and with an instructor.
struct FlightKind {
  int aircraft;
  int tenths;
  int nightTenths;
  int ifrTenths;
  int dualTenths;
  std::string_view remarks;
};

// Hours are whole tenths here, so that the differences taken in flightHours are exact before they
// become floats. With 36 flights each of the 12 rows is used three times.
constexpr std::array<FlightKind, 12> kFlightKinds = {{
    {1, 12, 0, 0, 0, "KAPA-KCOS-KAPA"},
    {2, 21, 0, 6, 0, "@KDEN-KASE CLIENT MEETING"},
    {1, 8, 8, 0, 0, "KBJC NIGHT PATTERN WORK"},
    {3, 10, 0, 0, 10, "KLMO AEROBATIC LESSON"},
    {4, 34, 0, 11, 0, "@KAPA-KSLC-KAPA SITE SURVEY"},
    {1, 15, 0, 15, 15, "KAPA IFR TRAINING APPROACHES"},
    {2, 18, 5, 0, 0, "@KCOS-KABQ SALES VISIT"},
    {1, 9, 0, 0, 0, "KFNL-KGXY FAMILY BREAKFAST"},
    {4, 26, 9, 4, 0, "KAPA-KGJT-KAPA"},
    {3, 7, 0, 0, 0, "KLMO LOCAL SIGHTSEEING"},
    {2, 30, 0, 12, 0, "@KAPA-KPUB-KALS MEETINGS"},
    {1, 11, 11, 3, 0, "KAPA-KCFO NIGHT CROSS COUNTRY"},
}};
// The pilot's first lessons, some 28 years back: with today's date the log
// runs across the turn of the century.
constexpr std::array<FlightKind, 2> kFirstLessons = {{
    {1, 10, 0, 0, 10, "KAPA FIRST LESSON"},
    {1, 14, 0, 0, 0, "KAPA-KFNL-KAPA FIRST SOLO CROSS COUNTRY"},
}};
// One entry for each row of kFirstLessons, read by the same index. Both must stay above
// kFirstDaysBack and fall from entry to entry, or the log is no longer oldest first.
constexpr std::array<int, 2> kFirstLessonsDaysBack = {10250, 10190};
constexpr int kFlights = 36;
constexpr int kFirstDaysBack = 715;
constexpr int kDaysBetweenFlights = 20;

// Takes exactly MM-DD-YY and gives nothing for other text or for a day the calendar lacks, such as
// 02-30-24.
std::optional<sys_days> calendarDate(std::string_view text) {
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
  // The digits are checked first because dateParts reads a non-numeric part as 0 instead of
  // failing.
  for (std::size_t i : {0U, 1U, 3U, 4U, 6U, 7U}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const DateParts parts = dateParts(text);
  // The century is fixed here without a CenturyWindow: 80 gives 1980, 79 gives 2079.
  const int year = static_cast<int>(parts.year) + (parts.year >= 80 ? 1900 : 2000);
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(parts.month)},
                                         std::chrono::day{static_cast<unsigned>(parts.day)}};
  if (!date.ok()) return std::nullopt;
  return sys_days{date};
}

std::string dateText(sys_days day) {
  const std::chrono::year_month_day date{day};
  return twoDigits(static_cast<int>(static_cast<unsigned>(date.month()))) + "-" +
         twoDigits(static_cast<int>(static_cast<unsigned>(date.day()))) + "-" +
         twoDigits(static_cast<int>(date.year()) % 100);
}

// The hours of one flight, typed as the pilot would: the category figure,
// then DAY, VFR and PIC, so that every pair adds up.
FlightHours flightHours(const FlightKind& kind) {
  FlightHours flight;
  const float total = static_cast<float>(kind.tenths) / 10.0F;
  // Slot 2 is the multi-engine aircraft of the demo; the other slots count as single-engine.
  commitFigure(flight, kind.aircraft == 2 ? kMel + 1 : kSel + 1, total);
  // The night, instrument and dual tenths are taken off the total: the row with 26 tenths, 9 at
  // night and 4 in instrument conditions commits 2.6, then DAY 1.7, VFR 2.2 and PIC 2.6.
  commitFigure(flight, kDay + 1, static_cast<float>(kind.tenths - kind.nightTenths) / 10.0F);
  commitFigure(flight, kVfr + 1, static_cast<float>(kind.tenths - kind.ifrTenths) / 10.0F);
  commitFigure(flight, kPic + 1, static_cast<float>(kind.tenths - kind.dualTenths) / 10.0F);
  return flight;
}

LogbookProfile demoProfile(sys_days today) {
  LogbookProfile profile;
  // Hours carried over from the pilot's earlier paper logbook.
  profile.hourTotals = {212.4F, 18.6F, 0, 190.2F, 40.8F, 205.5F, 25.5F, 171.3F, 59.7F, 231.0F};
  profile.pilotProfile = {"ALEX MORGAN",
                          "1420 RUNWAY LANE",
                          "CENTENNIAL CO 80112",
                          "303-555-0142",
                          dateText(today - days{760}),
                          dateText(today - days{400}),
                          "SECOND",
                          "PRIVATE ASEL AMEL IA",
                          dateText(today - days{2900}),
                          dateText(today + days{300})};
  // Three night entries, then three instrument entries, oldest first in each group. The ages are
  // chosen against the windows of currencyFigures: the entries 60 and 25 days back count 2 + 1 = 3
  // landings, just enough, while the one 200 days back is out.
  profile.currencyDates = {dateText(today - days{200}), dateText(today - days{60}),
                           dateText(today - days{25}),  dateText(today - days{250}),
                           dateText(today - days{120}), dateText(today - days{40})};
  // The last three are packed as approaches x 1000 + hours. The entry 250 days back is out of the
  // window, which leaves 2 + 2 approaches and 1.5 + 1.2 hours, short of both limits.
  profile.currencyValues = {3, 2, 1, 3002.5F, 2001.5F, 2001.2F};
  return profile;
}

}  // namespace

std::optional<DemoLogbook> makeDemoLogbook(std::string_view suiteDate) {
  const std::optional<sys_days> today = calendarDate(suiteDate);
  if (!today) return std::nullopt;
  DemoLogbook demo;
  demo.profile = demoProfile(*today);
  const auto logFlight = [&](const FlightKind& kind, sys_days day) {
    const FlightHours flight = flightHours(kind);
    demo.flights.push_back({flightCode(dateText(day), kind.aircraft, flight), std::string(kind.remarks)});
    addToTotals(demo.profile.hourTotals, flight);
  };
  for (std::size_t i = 0; i < kFirstLessons.size(); ++i) {
    logFlight(kFirstLessons[i], *today - days{kFirstLessonsDaysBack[i]});
  }
  // Flights step 20 days towards today with a shift of 0, 3 or 6 days, so the gaps are 17, 17 and
  // 26 days and the order never turns: 715, 698, 681, 655 and so on, down to 21 days back for the
  // last.
  for (int i = 0; i < kFlights; ++i) {
    logFlight(kFlightKinds[static_cast<std::size_t>(i) % kFlightKinds.size()],
              *today - days{kFirstDaysBack - kDaysBetweenFlights * i + (i % 3) * 3});
  }
  return demo;
}

}  // namespace logbook
