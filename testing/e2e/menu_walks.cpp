/*
 * Sends each key only once the screen it is meant for shows; a failed ASSERT_TRUE returns from
 * this function alone, not from the calling test.
 */
#include "testing/e2e/menu_walks.h"

#include <gtest/gtest.h>

namespace suite::testing {

void printLogbookFromMenu(TmuxDriver& tmux, const std::string& report) {
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
  tmux.sendKeys({"2"});
  ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
  tmux.sendKeys({"P"});
  ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
  tmux.sendKeys({report});
}

}  // namespace suite::testing
