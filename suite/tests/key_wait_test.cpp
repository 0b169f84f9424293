/*
 * Runs the key-wait functions on a test platform whose terminal plays a script of keys, quiet
 * times, readable lines and end requests in virtual time. A test queues steps, calls a wait, and
 * then checks which key came back, how many milliseconds passed, how often the screen was rendered
 * and which hooks ran. The script is a queue shared by successive calls: what one wait leaves is
 * what the next one meets, so the order of the statements in a test matters. Watches and hook
 * actions stay in force through objects that the tests hold. The last test exercises the watch
 * list alone, without a terminal.
 */
#include "suite/ui/key_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "suite/base/exits.h"
#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

// Both calls return their key, but seen holds just Alt+Q: waitKey passes its key to the
// program-key hook, waitAnyKey does not.
TEST(KeyWait, WaitKeyAppliesTheProgramKeyAndPauseEndsOnAKey) {
  testing::TestPlatform tp;
  std::vector<Key> seen;
  // The registration is held in a local because the hook's action lasts no longer than its
  // registration.
  const auto programKey = tp.platform.programKey.install([&](Key key) { seen.push_back(key); });
  tp.terminal.keys({keys::kAltQ, Key::character('a')});
  EXPECT_EQ(waitKey(tp.platform), keys::kAltQ);
  EXPECT_EQ(waitAnyKey(tp.platform), Key::character('a'));
  EXPECT_EQ(seen, std::vector<Key>{keys::kAltQ});

  // The pause counts seconds and the script milliseconds. 'z' arrives at 1000, inside the 3000 ms
  // pause, and is swallowed; 'n' follows with no delay and is left for the waitKey below.
  tp.terminal.wait(1000).key(Key::character('z')).key(Key::character('n'));
  pause(tp.platform, 3);
  EXPECT_EQ(tp.terminal.elapsedMs(), 1000);  // the key ended the pause early and was consumed
  EXPECT_EQ(waitKey(tp.platform), Key::character('n'));
  pause(tp.platform, 3);  // no key: the whole pause passes
  // 1000 + 3000: reading 'n' took no time. A pause has its own time limit, so an empty script is
  // no error here, whereas a waitKey with no key to come throws.
  EXPECT_EQ(tp.terminal.elapsedMs(), 4000);
  tp.terminal.wait(3000).key(Key::character('k'));
  pause(tp.platform, 3);  // a wait as long as the pause leaves the next key for later
  EXPECT_EQ(waitKey(tp.platform), Key::character('k'));
}

TEST(KeyWait, KeyWaitAfterTheScriptFailsLoudly) {
  testing::TestPlatform tp;
  // This write just changes the console. The text is found in lastScreen() because the wait
  // renders before it runs out of script, so a failing test can show where the program stood.
  tp.platform.console.writeAt(5, 10, "last screen");
  EXPECT_THROW(waitKey(tp.platform), testing::ScriptExhausted);
  EXPECT_NE(tp.terminal.lastScreen().find("last screen"), std::string::npos);
}

// Five waits times two requests. Each must run the handler exactly once with the request and then
// leave by ProgramEnd carrying that same request, even though a key is queued behind it.
TEST(KeyWait, EveryWaitEndsTheProgramWhenTheSystemAsks) {
  struct Case {
    const char* wait;
    std::function<void(Platform&)> run;
  };
  const Case cases[] = {
      {"waitKey", [](Platform& p) { waitKey(p); }}, {"waitAnyKey", [](Platform& p) { waitAnyKey(p); }},
      {"pause", [](Platform& p) { pause(p, 5); }},  {"pauseFully", [](Platform& p) { pauseFully(p, 5); }},
      {"pollKey", [](Platform& p) { pollKey(p); }},
  };
  for (const Case& c : cases) {
    for (const EndRequest request : {EndRequest::hangUp, EndRequest::terminate}) {
      // A new platform for each pair, since the untouched 'x' would otherwise remain in the script
      // for the next one.
      testing::TestPlatform tp;
      std::vector<EndRequest> handled;
      const auto onEnd =
          tp.platform.onEndRequest.install([&](EndRequest asked) { handled.push_back(asked); });
      tp.terminal.endRequest(request).key(Key::character('x'));
      // Stays empty if the wait returns normally, which tells a missing throw apart from a wrong
      // ProgramEnd.
      std::optional<ProgramEnd> end;
      try {
        c.run(tp.platform);
      } catch (const ProgramEnd& thrown) {
        end = thrown;
      }
      // ASSERT, not EXPECT: the lines below dereference end and must not run when it is empty.
      ASSERT_TRUE(end) << c.wait;
      EXPECT_EQ(end->next, ProgramEnd::Next::endRequested) << c.wait;
      EXPECT_EQ(end->request, request) << c.wait;
      EXPECT_EQ(handled, std::vector<EndRequest>{request}) << c.wait;
      EXPECT_TRUE(tp.terminal.keyWaiting()) << c.wait;  // the key after it was not taken
    }
  }
  // Without a handler the wait ends the program all the same.
  testing::TestPlatform tp;
  tp.terminal.endRequest(EndRequest::hangUp);
  EXPECT_THROW(waitKey(tp.platform), ProgramEnd);
}

// A platform whose program-wide key and watched line leave a record.
class KeyWaitTest : public ::testing::Test {
 protected:
  // The same number goes to watch() and to the script's readable(); that is how a scripted event
  // reaches the watch.
  static constexpr int kLine = 7;

  KeyWaitTest() {
    programKey = tp.platform.programKey.install([this](Key key) { programKeys.push_back(key); });
  }

  // Watches the line; each service is noted with its virtual time and drawn on row 2.
  WatchedDescriptors::Watch watchLine() {
    return tp.platform.watches.watch(kLine, [this] {
      // Noted before the text is built, so the number drawn includes the current service: the
      // second one draws "line serviced 2".
      serviced.push_back(tp.terminal.steadyMs());
      tp.platform.console.writeAt(2, 1, "line serviced " + std::to_string(serviced.size()));
    });
  }

  // Searches the last rendered screen, not what has been written to the console since. Text that
  // no wait has drawn yet is therefore not found.
  bool shown(const std::string& text) const {
    return tp.terminal.lastScreen().find(text) != std::string::npos;
  }

  testing::TestPlatform tp;
  std::vector<Key> programKeys;
  // Members are destroyed in reverse order, so the registration goes before the vector its action
  // appends to and before the platform that owns the hook.
  ProgramHook<Key>::Registration programKey;
  std::vector<std::int64_t> serviced;
};

struct WaitCase {
  const char* name;
  std::function<void(Platform&)> wait;
  // Whether the wait hands the key it took to the program-key hook.
  bool appliesProgramKey;
};

// pauseFully is not in this table; its own test checks that the keys it drops do not reach the
// program key.
const WaitCase kWaits[] = {
    {"waitKey", [](Platform& platform) { waitKey(platform); }, true},
    {"waitAnyKey", [](Platform& platform) { waitAnyKey(platform); }, false},
    {"pollKey", [](Platform& platform) { pollKey(platform); }, true},
    {"pause", [](Platform& platform) { pause(platform, 3); }, false},
};

// All the waits share one platform, so the record is cleared and renders are compared with the
// count before each call. Checking that the script is done also ensures that no key leaks into the
// next round.
TEST_F(KeyWaitTest, EachWaitShowsTheScreenFirstAndAppliesTheProgramKeyOrNot) {
  for (const WaitCase& wait : kWaits) {
    programKeys.clear();
    const int rendersBefore = tp.terminal.renders();
    tp.platform.console.writeAt(1, 1, std::string("before ") + wait.name);
    // The key is there before the wait starts, so exactly one render is expected: the one that
    // precedes reading it.
    tp.terminal.key(keys::kAltQ);
    wait.wait(tp.platform);
    EXPECT_EQ(tp.terminal.renders(), rendersBefore + 1) << wait.name;
    EXPECT_TRUE(shown(std::string("before ") + wait.name)) << wait.name;
    EXPECT_TRUE(tp.terminal.scriptDone()) << wait.name << " takes the key";
    EXPECT_EQ(programKeys, wait.appliesProgramKey ? std::vector<Key>{keys::kAltQ} : std::vector<Key>{})
        << wait.name;
  }
}

TEST_F(KeyWaitTest, PollKeyWithNothingWaitingTakesNoTimeAndLeavesLaterKeys) {
  EXPECT_EQ(pollKey(tp.platform), std::nullopt);  // nothing scripted: no failure either
  // Two polls find nothing before 'a' shows up. With the unscripted poll above that makes four
  // calls and four renders: a poll draws the screen even when it returns no key, while the virtual
  // clock stays at 0.
  tp.terminal.idlePolls(2).key(Key::character('a'));
  EXPECT_EQ(pollKey(tp.platform), std::nullopt);
  EXPECT_EQ(pollKey(tp.platform), std::nullopt);
  EXPECT_EQ(pollKey(tp.platform), Key::character('a'));
  EXPECT_EQ(tp.terminal.elapsedMs(), 0);
  EXPECT_EQ(tp.terminal.renders(), 4);
  EXPECT_EQ(programKeys, std::vector<Key>{Key::character('a')});
}

struct PauseCase {
  const char* name;
  std::function<void(testing::VirtualTerminal&)> script;
  // Virtual milliseconds since the start of a new platform.
  std::int64_t pauseEndsAt;
  Key nextKey;  // what a key wait after the pause reads
};

// A key ends the pause and is gone; a timeout leaves the key. With 5000 ms of quiet the pause
// stops at 3000 and the following wait gets 'a'. A readable line that nobody watches neither ends
// the pause nor uses up time: 'a' ends it at 500.
TEST_F(KeyWaitTest, PauseEndsOnAKeyThatItConsumesOrWhenItsTimeIsUp) {
  const Key a = Key::character('a');
  const Key b = Key::character('b');
  const PauseCase cases[] = {
      {"key at once", [&](auto& t) { t.key(a).key(b); }, 0, b},
      {"a long quiet", [&](auto& t) { t.wait(5000).key(a); }, 3000, a},
      {"line readable, no watch", [&](auto& t) { t.readable(kLine).wait(500).key(a).key(b); }, 500, b},
  };
  for (const PauseCase& c : cases) {
    testing::TestPlatform fresh;
    c.script(fresh.terminal);
    pause(fresh.platform, 3);
    EXPECT_EQ(fresh.terminal.elapsedMs(), c.pauseEndsAt) << c.name;
    EXPECT_EQ(waitAnyKey(fresh.platform), c.nextKey) << c.name;
  }
}

TEST_F(KeyWaitTest, PauseForKeyTellsTheKeyThatEndedIt) {
  // 'q' is due at 400 and 'r' at 1900. The second one-second pause runs from 400 to 1400, so it
  // returns nothing and 'r' is still to come.
  tp.terminal.wait(400).key(Key::character('q')).wait(1500).key(Key::character('r'));
  EXPECT_EQ(pauseForKey(tp.platform, 1), Key::character('q'));
  EXPECT_EQ(tp.terminal.elapsedMs(), 400);
  EXPECT_EQ(pauseForKey(tp.platform, 1), std::nullopt);
  EXPECT_EQ(tp.terminal.elapsedMs(), 1400);
  EXPECT_EQ(waitAnyKey(tp.platform), Key::character('r'));
}

// The line is serviced at 0 and at 200, and the key comes at 500. Servicing does not end the wait
// or count as a key.
TEST_F(KeyWaitTest, WatchedLineIsServicedWhileWaitingAndTheKeyStillComes) {
  const WatchedDescriptors::Watch line = watchLine();
  tp.terminal.readable(kLine).wait(200).readable(kLine).wait(300).key(Key::character('x'));
  EXPECT_EQ(waitKey(tp.platform), Key::character('x'));
  EXPECT_EQ(serviced, (std::vector<std::int64_t>{0, 200}));
  // What the line drew was shown before the wait went on.
  EXPECT_TRUE(shown("line serviced 2"));
  // One render on entry and one after each of the two services.
  EXPECT_EQ(tp.terminal.renders(), 3);
  EXPECT_EQ(programKeys, std::vector<Key>{Key::character('x')});
}

// Keys go first: after an action that yielded to a waiting key the key is
// taken before the screen is drawn again; the next wait draws it.
TEST_F(KeyWaitTest, AKeyAnActionYieldedToIsTakenBeforeTheScreenIsDrawn) {
  const WatchedDescriptors::Watch line = tp.platform.watches.watch(kLine, [this] {
    tp.platform.console.writeAt(2, 1, "line serviced");
    // Tells the wait to go to the key already queued behind this event, without the render that
    // normally follows a service.
    tp.platform.watches.yieldToKey();
  });
  tp.terminal.readable(kLine).key(Key::character('x')).readable(kLine).wait(100).key(Key::character('y'));
  EXPECT_EQ(waitKey(tp.platform), Key::character('x'));
  // This one render came on entry, before the action wrote its text, which is why the text is not
  // on the screen yet.
  EXPECT_EQ(tp.terminal.renders(), 1);
  EXPECT_FALSE(shown("line serviced"));
  EXPECT_EQ(waitKey(tp.platform), Key::character('y'));
  EXPECT_TRUE(shown("line serviced")) << "the next wait draws what the action wrote";
}

// The end is fixed when the pause starts. Services at 1000 and 2500 leave 500 ms, so it stops at
// 3000; restarting the time at each service would have carried it to 5500. 'k' is due at 1000 +
// 1500 + 4000 = 6500.
TEST_F(KeyWaitTest, PauseServicesTheLineForTheTimeItHasLeft) {
  const WatchedDescriptors::Watch line = watchLine();
  tp.terminal.wait(1000).readable(kLine).wait(1500).readable(kLine).wait(4000).key(Key::character('k'));
  pause(tp.platform, 3);
  EXPECT_EQ(serviced, (std::vector<std::int64_t>{1000, 2500}));
  EXPECT_EQ(tp.terminal.elapsedMs(), 3000);
  EXPECT_EQ(waitAnyKey(tp.platform), Key::character('k'));
  EXPECT_EQ(tp.terminal.elapsedMs(), 6500);
}

TEST_F(KeyWaitTest, PauseFullyRunsItsWholeTimeDropsTheKeysAndServicesTheLine) {
  const WatchedDescriptors::Watch line = watchLine();
  // 'a' at 500 and 'b' at 1200 fall within the 2000 ms and are dropped, and the line is serviced
  // at 1200. 'c' at 2700 lies beyond the end and goes to the next wait.
  tp.terminal.wait(500)
      .key(Key::character('a'))
      .wait(700)
      .readable(kLine)
      .key(Key::character('b'))
      .wait(1500)
      .key(Key::character('c'));
  pauseFully(tp.platform, 2);
  EXPECT_EQ(tp.terminal.elapsedMs(), 2000);
  EXPECT_EQ(serviced, std::vector<std::int64_t>{1200});
  EXPECT_EQ(waitAnyKey(tp.platform), Key::character('c'));
  EXPECT_EQ(tp.terminal.elapsedMs(), 2700);
  EXPECT_TRUE(programKeys.empty());
}

// The first wait passes over the readable line and takes 'a', but the readiness is not lost. Once
// a watch exists, the next wait services it at time 0, before the 100 ms to 'b' begin.
TEST_F(KeyWaitTest, LineReadableWhileUnwatchedIsServicedByTheNextWaitThatWatches) {
  tp.terminal.readable(kLine).key(Key::character('a'));
  EXPECT_EQ(waitKey(tp.platform), Key::character('a'));
  const WatchedDescriptors::Watch line = watchLine();
  tp.terminal.wait(100).key(Key::character('b'));
  EXPECT_EQ(waitKey(tp.platform), Key::character('b'));
  EXPECT_EQ(serviced, std::vector<std::int64_t>{0});
}

TEST_F(KeyWaitTest, EndedWatchIsNoLongerServiced) {
  WatchedDescriptors::Watch line = watchLine();
  // Moving hands the watch over: the source becomes inactive and the line is still serviced
  // exactly once, through the new owner.
  WatchedDescriptors::Watch moved = std::move(line);
  EXPECT_FALSE(line.active());  // NOLINT(bugprone-use-after-move): the moved-from watch is the point
  tp.terminal.readable(kLine).key(Key::character('a'));
  waitKey(tp.platform);
  EXPECT_EQ(serviced.size(), 1U);
  // From here the line has no watch, so the second readable step adds nothing to serviced.
  moved.reset();
  EXPECT_TRUE(tp.platform.watches.empty());
  tp.terminal.readable(kLine).key(Key::character('b'));
  EXPECT_EQ(waitKey(tp.platform), Key::character('b'));
  EXPECT_EQ(serviced.size(), 1U);
}

// The wait services the line, draws the result and then finds the script at its end, so the screen
// kept at the failure includes the action's output.
TEST_F(KeyWaitTest, ScriptEndingWhileTheLineIsWatchedFailsWithTheScreen) {
  const WatchedDescriptors::Watch line = watchLine();
  tp.terminal.readable(kLine);
  EXPECT_THROW(waitKey(tp.platform), testing::ScriptExhausted);
  EXPECT_EQ(serviced.size(), 1U);
  EXPECT_TRUE(shown("line serviced 1"));
}

TEST(WatchedDescriptors, ServicedWatchGoesLastAndMayEndItselfOrOthers) {
  WatchedDescriptors watches;
  std::vector<int> runs;
  // Declared ahead of its watch so that the action can name the handle it is stored in.
  WatchedDescriptors::Watch five;
  WatchedDescriptors::Watch six = watches.watch(6, [&] { runs.push_back(6); });
  five = watches.watch(5, [&] {
    runs.push_back(5);
    // The action ends the very watch it is running from and then still uses its captures for six.
    // service() has to cope with its entry disappearing during the call.
    five.reset();
    six.reset();
  });
  WatchedDescriptors::Watch seven = watches.watch(7, [&] { runs.push_back(7); });
  EXPECT_EQ(watches.descriptors(), (std::vector<int>{6, 5, 7}));
  watches.service(6);
  // A serviced watch moves to the back, so {6, 5, 7} becomes {5, 7, 6} and the others come before
  // it next time.
  EXPECT_EQ(watches.descriptors(), (std::vector<int>{5, 7, 6}));
  watches.service(5);
  EXPECT_EQ(watches.descriptors(), std::vector<int>{7});
  watches.service(9);  // not watched: nothing happens
  EXPECT_EQ(runs, (std::vector<int>{6, 5}));
}

}  // namespace
}  // namespace suite
