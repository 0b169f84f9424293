#include "logbook/screens/date_entry.h"

#include <gtest/gtest.h>

#include "logbook/tests/logbook_fixture.h"

namespace logbook {
namespace {

namespace keys = suite::keys;

class DateEntryTest : public LogbookTest {
 protected:
  std::optional<std::string> enter() { return enterDate(tp.platform, 8, 25); }
  // The field and the question row as they stand.
  std::string field() const { return tp.text(8, 25, 8); }
  std::string question() const { return tp.text(10, 5, 30); }
  // The program's colours and its Alt+Q in every key wait.
  Logbook program{tp.platform, state};
};

TEST_F(DateEntryTest, RefusedDigitsBeepAndLeaveThePositionWaiting) {
  struct Case {
    const char* typed;
    const char* date;
    int beeps;
  };
  const Case cases[] = {
      {"132-25-89y", "12-25-89", 1},  // month 13 refused; "-" passes without a beep
      {"0232289y", "02-22-89", 1},    // February 30 and 31 refused at the day tens
      {"0431089Y", "04-30-89", 1},    // April 31 refused at the day units
      {"00100100y", "01-01-00", 2},   // month 00 and day 00 refused
      {"022900y", "02-29-00", 0},     // no leap-year rule
      {"123189x-y", "12-31-89", 2},   // at the question every other key beeps, "-" too
  };
  for (const Case& c : cases) {
    tp.terminal.resetBeeps();
    tp.terminal.type(c.typed);
    EXPECT_EQ(enter(), c.date) << c.typed;
    EXPECT_EQ(tp.terminal.beeps(), c.beeps) << c.typed;
    EXPECT_EQ(field(), c.date);
    EXPECT_EQ(question(), std::string(30, ' '));
  }
}

TEST_F(DateEntryTest, ShowsTheTemplateWithAMarkedPositionAndAsksToConfirm) {
  std::string atStart;
  std::uint8_t markAttr = 0;
  std::string asking;
  tp.terminal.then([&] {
    atStart = field();
    markAttr = tp.attr(8, 25);
  });
  tp.terminal.type("122589").then([&] { asking = question(); });
  tp.terminal.type("-").key(keys::kEsc).type("y");
  EXPECT_EQ(enter(), "12-25-89");
  EXPECT_EQ(atStart, "? -  -  ");
  EXPECT_EQ(markAttr, warning());
  EXPECT_EQ(asking, "Is your entry correct (Y/N)?  ");
  EXPECT_EQ(tp.terminal.beeps(), 2);  // "-" and Esc at the question
}

TEST_F(DateEntryTest, BackspaceStepsBackOverTheSeparator) {
  std::string afterBackspace;
  tp.terminal.type("\b12\b").then([&] { afterBackspace = field(); });
  tp.terminal.type("\b").then([&] { afterBackspace += "|" + field(); });
  tp.terminal.type("0625\b\b\b11589y");
  EXPECT_EQ(enter(), "01-15-89");
  EXPECT_EQ(afterBackspace, "1?-  -  |? -  -  ");
  EXPECT_EQ(tp.terminal.beeps(), 1);  // Backspace at the first digit
}

TEST_F(DateEntryTest, EscStartsOverAtALaterDigitAndCancelsAtTheFirst) {
  std::string afterLaterEsc;
  tp.terminal.type("1225\x1b").then([&] { afterLaterEsc = field(); });
  tp.terminal.type("\x1b");
  EXPECT_EQ(enter(), std::nullopt);
  EXPECT_EQ(afterLaterEsc, "? -  -  ");
  EXPECT_EQ(field(), std::string(8, ' '));
}

TEST_F(DateEntryTest, NoAtTheQuestionStartsOver) {
  std::string afterNo;
  tp.terminal.type("010189n").then([&] { afterNo = field() + "|" + question(); });
  tp.terminal.type("020289Y");
  EXPECT_EQ(enter(), "02-02-89");
  EXPECT_EQ(afterNo, "? -  -  |" + std::string(30, ' '));
}

TEST_F(DateEntryTest, AltQQuitsAtADigitAndAtTheQuestion) {
  for (const char* typed : {"12", "122589"}) {
    state.setOption(20, 1);
    tp.terminal.type(typed).key(keys::kAltQ);
    programEndOf([&] { enter(); });
    EXPECT_EQ(state.logbookFunction(), 99) << typed;
  }
}

}  // namespace
}  // namespace logbook
