/*
 * Feeds raw bytes to the flight reader, which hands each flight to a callback that maps it to a
 * record and checks the result. Only the last line number is carried from one flight to the next,
 * and a broken check aborts the run.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/expect.h"
#include "logbook/csv/imported_flight.h"
#include "logbook/csv/source_flights.h"
#include "logbook/model/flight_code.h"

// A file avplcsv --import reads (the suite's CSV, MyFlightbook's, ForeFlight's,
// LogTen Pro's): every flight read becomes a record or is refused with a
// reason; a record holds whole figures within the packed limits, in the
// logbook's pairs, and remarks a typed remark could be.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A fixed date rather than today's, so a saved input replays the same way on a later day.
  const logbook::CenturyWindow century = logbook::CenturyWindow::around("12-25-26");
  // Starting at 0 with a strict comparison demands lines from 1 up and no two flights on one line.
  int lastLine = 0;
  logbook::csv::readSourceFlights(bytes, std::nullopt, [&](logbook::csv::SourceFlight&& source) {
    fuzz::expect(source.line > lastLine, "the flights come in the order of their lines");
    lastLine = source.line;
    const logbook::csv::FlightMapping mapped =
        logbook::csv::importedFlight(source, century, logbook::csv::InstrumentTime::both);
    // Comparing the two truths with != is an exclusive or: a record with a reason fails, and so
    // does neither.
    fuzz::expect(mapped.flight.has_value() != !mapped.refusal.empty(),
                 "a flight is mapped or refused with a reason");
    if (!mapped.flight) return;
    const logbook::csv::ImportedFlight& flight = *mapped.flight;
    int total = 0;
    for (const int tenths : flight.stored) {
      fuzz::expect(tenths >= 0 && tenths <= 62499, "every stored figure packs");
    }
    // The first three figures add up to the total; the next three are each held against it alone,
    // so 10, 5 and 0 allow 15 in every one of them.
    for (int k = 0; k < 3; ++k) total += flight.stored[static_cast<std::size_t>(k)];
    fuzz::expect(total > 0, "a flight has hours");
    for (int k = 3; k < 6; ++k) {
      fuzz::expect(flight.stored[static_cast<std::size_t>(k)] <= total,
                   "DAY, VFR and PIC are within the total");
    }
    fuzz::expect(flight.remarks.size() <= 40, "the remarks fit the record");
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and fail the
    // test for control characters.
    for (const char c : flight.remarks) {
      fuzz::expect(c != ',' && c != '"' && static_cast<unsigned char>(c) >= 0x20,
                   "the remarks could be typed");
    }
    fuzz::expect(flight.remarks.empty() || flight.remarks[0] != ' ', "the remarks read back as they are");
    // Two digits each at offsets 0, 3 and 6: 12-25-26 gives 12, 25 and 26. std::stoi throws when
    // no number is there, which also ends the run.
    const logbook::FlightDate date = logbook::decodeFlightDate(
        logbook::encodeFlightDate(std::stoi(flight.date.substr(0, 2)), std::stoi(flight.date.substr(3, 2)),
                                  std::stoi(flight.date.substr(6, 2))));
    fuzz::expect(date.text == flight.date, "the date packs and reads back");
  });
  return 0;
}
