#pragma once

#include <initializer_list>
#include <string>

#include "libexport/export_context.h"
#include "suite/program/platform.h"

namespace libexport {

// The library export program: start-up, the cycle of the selection screen
// and one export, the program-wide failure handler and the end.
class LibraryExport {
 public:
  explicit LibraryExport(suite::Platform& platform);

  // Runs the program until it ends; ends by throwing suite::ProgramEnd
  // (exitToSystem) with the exit status: 0 after Alt-Q, 1 when a required
  // file is missing, a change of the library files cannot be finished or
  // start-up failed.
  [[noreturn]] void startLibraryExport();

 private:
  Screen dispatch(Screen screen);
  void startUp();
  void finishLibraryChange();
  void findRequiredFiles();
  [[noreturn]] void cantFindFile(std::string_view file);
  // The start-up's refusal: the lines in white on black, the beep, a pause
  // of 10 seconds, and the end with status 1.
  [[noreturn]] void endWithMessage(std::initializer_list<std::string> lines);
  void chooseColorScheme();
  [[noreturn]] void endProgram(int status);

  ExportContext context_;
  bool started_ = false;
};

}  // namespace libexport
