/*
 * Plays a script of keys, waits and events to a program in place of a person at a terminal. The
 * builder calls append steps to one queue, and waitForInput, keyWaiting and endAsked take them off
 * its front; a step's amount is milliseconds, a poll count, a descriptor or an end request, by its
 * kind. No real time passes: waits only add to elapsedMs_. A descriptor that a step made readable
 * stays in readable_ until a wait watches it.
 */
#include "testing/doubles/virtual_terminal.h"

#include <algorithm>

namespace suite::testing {

VirtualTerminal& VirtualTerminal::key(Key key) {
  script_.push_back({Step::Kind::key, key, 0});
  return *this;
}

VirtualTerminal& VirtualTerminal::keys(std::initializer_list<Key> keys) {
  for (Key k : keys) key(k);
  return *this;
}

VirtualTerminal& VirtualTerminal::type(std::string_view text) {
  // The cast keeps bytes from 0x80 up at 128 to 255 where char is signed.
  for (char c : text) key(Key::character(static_cast<std::uint8_t>(c)));
  return *this;
}

VirtualTerminal& VirtualTerminal::wait(int milliseconds) {
  script_.push_back({Step::Kind::wait, {}, milliseconds});
  return *this;
}

VirtualTerminal& VirtualTerminal::idlePolls(int count) {
  script_.push_back({Step::Kind::idlePoll, {}, count});
  return *this;
}

VirtualTerminal& VirtualTerminal::readable(int descriptor) {
  script_.push_back({Step::Kind::readable, {}, descriptor});
  return *this;
}

VirtualTerminal& VirtualTerminal::endRequest(EndRequest request) {
  script_.push_back({Step::Kind::endRequest, {}, static_cast<int>(request)});
  return *this;
}

std::optional<EndRequest> VirtualTerminal::endAsked() {
  // Only the front counts: a request scripted after a key stays hidden until that key is taken.
  if (script_.empty() || script_.front().kind != Step::Kind::endRequest) return std::nullopt;
  const auto request = static_cast<EndRequest>(script_.front().amount);
  script_.pop_front();
  return request;
}

VirtualTerminal& VirtualTerminal::then(std::function<void()> action) {
  script_.push_back({Step::Kind::action, {}, 0, std::move(action)});
  return *this;
}

void VirtualTerminal::runAction() {
  // Taken off the script before it runs, so an action that asks the terminal for input does not
  // meet itself again.
  const std::function<void()> action = std::move(script_.front().action);
  script_.pop_front();
  action();
}

void VirtualTerminal::markReadable() {
  const int descriptor = script_.front().amount;
  script_.pop_front();
  // A descriptor is listed once, so two readable steps before a watching wait give one wake.
  if (std::find(readable_.begin(), readable_.end(), descriptor) == readable_.end())
    readable_.push_back(descriptor);
}

std::optional<int> VirtualTerminal::takeReadable(std::span<const int> descriptors) {
  for (const int descriptor : descriptors) {
    if (const auto found = std::find(readable_.begin(), readable_.end(), descriptor);
        found != readable_.end()) {
      readable_.erase(found);
      return descriptor;
    }
  }
  return std::nullopt;
}

void VirtualTerminal::render(const Console& console) {
  ++renders_;
  // As a real terminal draws nothing for an unchanged screen, the dump is
  // made again only when the console has changed.
  if (&console == shownConsole_ && console.version() == shownVersion_) return;
  shownConsole_ = &console;
  shownVersion_ = console.version();
  lastScreen_ = console.dump();
}

Wake VirtualTerminal::waitForInput(std::span<const int> descriptors, int timeoutMs) {
  long long left = timeoutMs;
  for (;;) {
    if (const std::optional<EndRequest> request = endAsked()) return EndAsked{*request};
    if (!script_.empty() && script_.front().kind == Step::Kind::key) {
      const Key key = script_.front().key;
      script_.pop_front();
      return key;
    }
    // Reached only with no key at the front, so a scripted key goes before a descriptor left
    // readable earlier.
    if (const std::optional<int> descriptor = takeReadable(descriptors)) return Readable{*descriptor};
    if (script_.empty()) {
      if (timeoutMs < 0)
        throw ScriptExhausted("the screen waits for a key after the script ended:\n" + lastScreen_);
      elapsedMs_ += left;
      return TimeUp{};
    }
    Step& step = script_.front();
    // Idle polls concern keyWaiting alone; a real wait drops the whole step, whatever its count.
    if (step.kind == Step::Kind::idlePoll) {
      script_.pop_front();
      continue;
    }
    if (step.kind == Step::Kind::action) {
      runAction();
      continue;
    }
    if (step.kind == Step::Kind::readable) {
      // Readable before the keys that follow it in the script.
      markReadable();
      if (const std::optional<int> descriptor = takeReadable(descriptors)) return Readable{*descriptor};
      continue;
    }
    // A wait longer than the time left is split: wait(500) under a time-out of 200 adds 200 to the
    // clock and leaves 300 for the next call.
    if (timeoutMs >= 0 && step.amount > left) {
      step.amount -= static_cast<int>(left);
      elapsedMs_ += left;
      return TimeUp{};
    }
    elapsedMs_ += step.amount;
    left -= step.amount;
    script_.pop_front();
    // A wait that uses up the whole time-out ends it; the next key is later.
    if (timeoutMs >= 0 && left == 0) return TimeUp{};
  }
}

bool VirtualTerminal::keyWaiting() {
  while (!script_.empty()) {
    Step& step = script_.front();
    // Either one stays in the script for the call that takes it; an end request answers no.
    if (step.kind == Step::Kind::key || step.kind == Step::Kind::endRequest)
      return step.kind == Step::Kind::key;
    if (step.kind == Step::Kind::idlePoll) {
      // idlePolls(2) answers no twice and goes with the second; a count of 0 still answers no
      // once.
      if (--step.amount <= 0) script_.pop_front();
      return false;
    }
    if (step.kind == Step::Kind::action) {
      runAction();
      continue;
    }
    if (step.kind == Step::Kind::readable) {
      markReadable();
      continue;
    }
    // A scripted wait between keys passes while the program works.
    elapsedMs_ += step.amount;
    script_.pop_front();
  }
  return false;
}

}  // namespace suite::testing
