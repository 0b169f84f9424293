#pragma once

#include <array>
#include <optional>
#include <string>

#include "logbook/model/currency.h"
#include "logbook/model/flight_hours.h"
#include "logbook/model/profile.h"
#include "suite/platform.h"
#include "suite/suite_state.h"

namespace logbook {

// What the dispatch loop runs next. Screens return it; modal routines
// (field input, date entry, questions) return their results instead.
enum class Screen {
  logbookRecompute,  // computeCurrency, then the logbook screen
  logbook,           // the logbook screen alone
  changeTopData,
  logFlight,
  confirmAbandon,
  printSelection,
  report,
  reset,
  leave,
};

// Input modes of the field input routine.
enum class InputMode { wholeNumberInput = 1, decimalInput = 2, textInput = 3, listTextInput = 4 };

struct FieldResult {
  std::string fieldText;
  bool fieldCancelled = false;
  float fieldValue = 0.0F;
};

// The eight report criteria; index 0 startDate ... 7 use.
using PrintSelection = std::array<std::string, 8>;

// The pilot logbook program: its records and screens for one run.
class Logbook {
  // Scenario tests drive the modal routines on their own.
  friend class LogbookProbe;

 public:
  // Takes the colours of the state and makes Alt+Q quit in every key wait.
  Logbook(suite::Platform& platform, suite::SuiteState& state);
  ~Logbook();
  Logbook(const Logbook&) = delete;
  Logbook& operator=(const Logbook&) = delete;

  // Runs the program until it ends; ends by throwing suite::ProgramEnd.
  [[noreturn]] void startLogbook();

 private:
  // Driver.
  [[noreturn]] void leaveLogbook();
  Screen dispatch(Screen screen);
  Screen firstScreen() const;
  void chooseFiles();
  void loadLogbookProfile();
  void saveLogbookProfile();
  bool askSaveAgain(const suite::DiskStatus& status);

  // Function 1: logbook screen, grid, change top data, logging.
  void computeCurrency();
  Screen showLogbookScreen();
  Screen runHoursGrid();
  Screen confirmAbandon();
  Screen changeTopData();
  Screen logFlight();
  bool flightReadyToLog();
  std::optional<int> askAircraft();
  Screen appendFlight(const std::string& dateText, int aircraft, const std::string& remarks);

  // Function 2: print selection and report.
  Screen printSelectionScreen();
  Screen printLogbookReport();

  // Function 3: reset.
  Screen resetLogbookHours();

  // Modal routines shared by the screens.
  FieldResult inputField(int fieldRow, int fieldColumn, InputMode fieldMode, int fieldMaxLength = 0);
  // The confirmed date, or nothing when cancelled (dateCancelled is then set).
  std::optional<std::string> enterDate(int dateRow, int dateColumn);
  // One key of a date entry as a digit value (key code - 48); "-" is passed
  // over, Esc blanks the field and sets dateCancelled.
  int readDateKey(int dateRow, int dateColumn);
  // Every key wait of the logbook: Alt+Q quits to the menu program.
  suite::Key readKey();

  suite::Platform& platform_;
  suite::SuiteState& state_;
  LogbookProfile logbook_;
  bool profileChanged_ = false;
  int todayNumber_ = 0;
  PrintSelection printSelection_;
  int selectionCursor_ = 1;
  FlightHours currentFlight_;
  CurrencyFigures currency_;
  bool dateCancelled_ = false;
  std::string profileFile_;
  std::string flightLogFile_;
};

}  // namespace logbook
