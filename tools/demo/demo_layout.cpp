/*
 * Fills a demo directory in two steps, each guarded by one file: avstate.ini stands for the
 * logbook step and avwn.dat for the library step. Both steps add their lines to one DemoLayout,
 * and a failure in the first keeps the second from running.
 */
#include "tools/demo/demo_layout.h"

#include "logbook/demo/demo_files.h"
#include "tools/avlib/library_builder.h"
#include "tools/menu/menu_screen.h"

namespace demo {
namespace {

// Only fileNotFound counts as absent. A file that is there but cannot be read counts as present,
// so the step it guards is passed over.
bool present(suite::Disk& disk, std::string_view name) {
  return disk.readFile(name).status.error != suite::DiskError::fileNotFound;
}

void layOutLogbook(suite::Disk& demoDisk, const suite::CalendarTime& today, DemoLayout& layout) {
  const std::string date = menu::suiteDateOf(today);
  const logbook::DemoFilesOutcome logbook = logbook::writeDemoLogbook(demoDisk, date);
  using Result = logbook::DemoFilesOutcome::Result;
  switch (logbook.result) {
    case Result::written: layout.made.push_back("a logbook around " + date + " (pl.dat, pllog.dat)"); break;
    case Result::alreadyThere: break;
    case Result::notADate: layout.failures.push_back("today is not a date of the logbook: " + date); return;
    case Result::failed:
      layout.failures.push_back("cannot write " + logbook.file + ": " + logbook.reason);
      return;
  }
  // The state file comes last because its presence marks the whole logbook step as done: after a
  // failed logbook it is not written, and the next start tries again.
  if (const suite::DiskStatus status = demoDisk.replaceFile("avstate.ini", menu::newStateFile(today));
      !status.ok()) {
    layout.failures.push_back("cannot write avstate.ini: " + status.reason);
    return;
  }
  layout.made.push_back("the suite state avstate.ini");
}

}  // namespace

DemoLayout layOutDemo(suite::Disk& demoDisk, suite::Disk& dataDisk, const suite::CalendarTime& today) {
  DemoLayout layout;
  if (!present(demoDisk, "avstate.ini")) layOutLogbook(demoDisk, today, layout);
  if (!layout.ok() || present(demoDisk, "avwn.dat")) return layout;
  const avlib::BuildOutcome libraries = avlib::buildLibraries(dataDisk, demoDisk);
  for (const avlib::Refusal& refusal : libraries.refusals)
    layout.failures.push_back(avlib::refusalText(refusal));
  if (libraries.ok()) layout.made.push_back("the navigation libraries (avwn.dat ... avvrnd.dat)");
  return layout;
}

}  // namespace demo
