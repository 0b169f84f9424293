#pragma once

#include "duat/duat_context.h"

namespace duat {

// The DUAT communication program: start-up, the dispatch loop over its
// screens with the one failure handler around it, and the one way out.
class Duat {
 public:
  // Asked to end by the system (the terminal closed, a shutdown), the
  // program saves changed settings without a question.
  Duat(suite::Platform& platform, suite::SuiteState& state, suite::SerialPorts& serialPorts,
       suite::FileCreator& files);
  Duat(const Duat&) = delete;
  Duat& operator=(const Duat&) = delete;

  // Runs the program until it ends; ends by throwing suite::ProgramEnd: at
  // once without a suite state, else by Esc on the dial screen, which starts
  // the menu program.
  [[noreturn]] void startDuat();

 private:
  Screen dispatch(Screen screen);
  Screen startUp();
  [[noreturn]] void leaveDuat();

  DuatContext context_;
  suite::ProgramHook<suite::EndRequest>::Registration endRequest_;
};

}  // namespace duat
