#pragma once

#include <optional>

#include "suite/input/key.h"
#include "suite/program/platform.h"

// Every wait of every program for a key goes through these.
//
// - Each renders the console first, so what a screen drew is seen before the
//   program waits; the render is cheap when nothing changed. The waits that
//   block render again after each action they run, but for one that yielded
//   to a waiting key (WatchedDescriptors::yieldToKey): that key is taken
//   first, and the next wait shows the screen.
// - The program-wide key (Platform::programKey, Alt+Q in the logbook) is
//   applied by waitKey and pollKey before the screen sees the key; it may end
//   the program. waitAnyKey and pause do not apply it: there every key
//   simply counts.
// - While waitKey, waitAnyKey and the pauses block, the watched descriptors
//   (Platform::watches) are looked after: one that becomes readable has its
//   action run, and the wait goes on (a pause for the time it has left).
//   pollKey never waits and runs no action.
// - pause(n) ends early on a key, and that key is consumed; pauseFully(n)
//   runs its whole time and drops the keys that come.
// - A request of the system to end the program (a hang-up, a termination)
//   ends every wait, pollKey included: Platform::onEndRequest saves what it
//   can, then the wait throws ProgramEnd (endRequested). Such a request is
//   only seen in a wait, so a save under way always finishes first.
// - The waits block in the terminal until input or the time-out; none spins.

namespace suite {

// Waits for a key without limit, applies the program-wide key and returns the key.
Key waitKey(Platform& platform);
// The same wait without the program-wide key.
Key waitAnyKey(Platform& platform);
// A key that is waiting, read without waiting; nothing when none is there.
std::optional<Key> pollKey(Platform& platform);
// Waits the given seconds, or until a key (consumed).
void pause(Platform& platform, int seconds);
// The same pause, telling which key ended it: nothing when the time ran out.
std::optional<Key> pauseForKey(Platform& platform, int seconds);
// Waits the given seconds in full; keys typed meanwhile are dropped.
void pauseFully(Platform& platform, int seconds);

}  // namespace suite
