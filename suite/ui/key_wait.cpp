#include "suite/ui/key_wait.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace suite {
namespace {

[[noreturn]] void endOnRequest(Platform& platform, EndRequest request) {
  platform.onEndRequest(request);
  throw ProgramEnd{ProgramEnd::Next::endRequested, request};
}

// Waits for a key at most timeoutMs (negative: no limit), running the action
// of each watched descriptor that becomes readable meanwhile. Nothing when the
// time ran out.
std::optional<Key> nextKey(Platform& platform, int timeoutMs) {
  Terminal& terminal = platform.terminal;
  const std::int64_t deadline = terminal.steadyMs() + timeoutMs;
  int left = timeoutMs;
  bool render = true;
  for (;;) {
    if (render) terminal.render(platform.console);
    const std::vector<int> watched = platform.watches.descriptors();
    const Wake wake = terminal.waitForInput(watched, left);
    if (const Key* key = std::get_if<Key>(&wake)) return *key;
    if (std::holds_alternative<TimeUp>(wake)) return std::nullopt;
    if (const EndAsked* end = std::get_if<EndAsked>(&wake)) endOnRequest(platform, end->request);
    // An action that yielded to a key has that key taken before the screen
    // is shown; the next wait shows it.
    render = !platform.watches.service(std::get<Readable>(wake).descriptor);
    if (timeoutMs >= 0) {
      left = static_cast<int>(std::max<std::int64_t>(deadline - terminal.steadyMs(), 0));
      if (left == 0) return std::nullopt;
    }
  }
}

void applyProgramKey(Platform& platform, Key key) { platform.programKey(key); }

}  // namespace

// A wait without limit ends only with a key.
Key waitAnyKey(Platform& platform) { return nextKey(platform, -1).value(); }

Key waitKey(Platform& platform) {
  const Key key = waitAnyKey(platform);
  applyProgramKey(platform, key);
  return key;
}

std::optional<Key> pollKey(Platform& platform) {
  platform.terminal.render(platform.console);
  if (const std::optional<EndRequest> end = platform.terminal.endAsked()) endOnRequest(platform, *end);
  if (!platform.terminal.keyWaiting()) return std::nullopt;
  std::optional<Key> key = platform.terminal.readKey(0);
  if (key) applyProgramKey(platform, *key);
  return key;
}

void pause(Platform& platform, int seconds) { pauseForKey(platform, seconds); }

std::optional<Key> pauseForKey(Platform& platform, int seconds) { return nextKey(platform, seconds * 1000); }

void pauseFully(Platform& platform, int seconds) {
  const std::int64_t deadline = platform.terminal.steadyMs() + seconds * 1000;
  for (std::int64_t left = seconds * 1000; left > 0; left = deadline - platform.terminal.steadyMs())
    nextKey(platform, static_cast<int>(left));
}

}  // namespace suite
