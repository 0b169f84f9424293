#pragma once

#include <optional>
#include <string>

#include "logbook/logbook_context.h"
#include "suite/files/disk.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace logbook {

// The logbook's profile file as the state places it (by the storage
// option), which a run keeps to itself with the flight log beside it;
// nothing for a storage option that opens no files.
std::optional<std::string> heldLogbookFile(const suite::SuiteState& state);

// The pilot logbook program: start-up, the dispatch loop over its screens and
// the one way out. The screens work on the context it hands them.
class Logbook {
 public:
  // Takes the colours of the state and makes Alt+Q quit in every key wait.
  Logbook(suite::Platform& platform, suite::SuiteState& state);
  Logbook(const Logbook&) = delete;
  Logbook& operator=(const Logbook&) = delete;

  // Runs the program until it ends; ends by throwing suite::ProgramEnd.
  [[noreturn]] void startLogbook();

 private:
  [[noreturn]] void leaveLogbook();
  Screen dispatch(Screen screen);
  Screen firstScreen() const;
  void chooseFiles();
  void finishPendingChange();
  void loadLogbookProfile();
  void saveLogbookProfile();
  bool askSaveAgain(const std::string& problem);

  LogbookContext context_;
  suite::ProgramHook<suite::Key>::Registration programKey_;
  suite::ProgramHook<suite::EndRequest>::Registration endRequest_;
};

}  // namespace logbook
