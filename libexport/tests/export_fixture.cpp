/*
 * Test helpers that script a user at the selection screen and run the export against a fake
 * platform. The movement helpers read the program's own field layout, so they send keys to the
 * terminal and work out where the cursor will stand without asking the program. A test chains them
 * by passing the field one returns as the start of the next, and sends its keys before runExport.
 */
#include "libexport/tests/export_fixture.h"

#include <deque>
#include <map>
#include <vector>

#include "libexport/library_export.h"
#include "libexport/model/selection_form.h"
#include "suite/base/exits.h"
#include "suite/host/io/posix_disk.h"
#include "tools/avlib/library_builder.h"

namespace libexport {

int ExportTest::runExport() {
  try {
    // The exit status comes back as a thrown ProgramEnd; other exceptions pass through to the
    // test.
    LibraryExport(tp.platform).startLibraryExport();
  } catch (const suite::ProgramEnd& end) {
    return end.exitStatus;
  }
}

void ExportTest::writeDemoLibraries() {
  suite::host::PosixDisk data(std::string(SUITE_SOURCE_DIR) + "/data", {});
  const avlib::BuildOutcome built = avlib::buildLibraries(data, tp.platform.disk);
  ASSERT_TRUE(built.ok());
}

int ExportTest::goTo(int from, int to) {
  struct Step {
    suite::Key key;
    int FieldLayout::*next;
  };
  const Step steps[] = {{suite::keys::kUp, &FieldLayout::upField},
                        {suite::keys::kDown, &FieldLayout::downField},
                        {suite::keys::kLeft, &FieldLayout::leftField},
                        {suite::keys::kRight, &FieldLayout::rightField}};
  // Breadth-first search: ways holds the keys that lead from the start to a field found so far. If
  // from equals to, no key is sent.
  std::map<int, std::vector<suite::Key>> ways{{from, {}}};
  std::deque<int> open{from};
  while (!open.empty() && ways.count(to) == 0) {
    const int field = open.front();
    open.pop_front();
    for (const Step& step : steps) {
      const int next = fieldLayout(field).*step.next;
      // The first way found is a shortest one, so it is kept; this also ends loops in the layout.
      if (ways.count(next) != 0) continue;
      ways[next] = ways[field];
      ways[next].push_back(step.key);
      open.push_back(next);
    }
  }
  // An unreachable field makes at() throw.
  for (const suite::Key key : ways.at(to)) tp.terminal.key(key);
  return to;
}

int ExportTest::choose(int from, int choiceField) {
  goTo(from, choiceField);
  tp.terminal.type("y");
  return fieldLayout(choiceField).enterField;
}

int ExportTest::typeLimits(int from, const std::string& state, const std::string& lowerLatitude,
                           const std::string& upperLatitude, const std::string& lowerLongitude,
                           const std::string& upperLongitude) {
  goTo(from, field::kStateLimit);
  for (const std::string& limit : {state, lowerLatitude, upperLatitude, lowerLongitude, upperLongitude}) {
    if (limit.empty()) {
      tp.terminal.key(suite::keys::kDown);
    } else {
      tp.terminal.type(limit + "\r");
    }
  }
  return field::kAirportChoice;
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A closing line end adds no empty last line: "a\r\nb\r\n" gives a and b.
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace libexport
