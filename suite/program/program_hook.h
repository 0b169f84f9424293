#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "suite/devices/registration.h"

namespace suite {

// One action a program puts on the platform for as long as it runs (the
// program-wide key, what to do when the system asks it to end). install()
// hands back the registration that holds the action in place: when the
// registration ends (its owner, the program object, goes) the action goes
// with it, so the platform never calls into an object that is gone. A later
// install takes the place of an earlier one, whose registration then ends
// nothing.
template <typename Argument>
class ProgramHook {
 public:
  using Registration = suite::Registration<ProgramHook>;

  ProgramHook() = default;
  ProgramHook(const ProgramHook&) = delete;
  ProgramHook& operator=(const ProgramHook&) = delete;

  [[nodiscard]] Registration install(std::function<void(Argument)> action) {
    action_ = std::move(action);
    return Registration(this, ++installed_);
  }
  // Runs the installed action; nothing when there is none.
  void operator()(Argument argument) const {
    if (action_) action_(argument);
  }

 private:
  friend Registration;
  void remove(std::uint64_t registration) {
    if (registration == installed_) action_ = nullptr;
  }

  std::function<void(Argument)> action_;
  std::uint64_t installed_ = 0;  // the registration that holds action_
};

}  // namespace suite
