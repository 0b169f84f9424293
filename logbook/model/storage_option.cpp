/*
 * Picks where the logbook's files live from the suite's storage option: any value above 0 selects
 * the fixed directory.
 */
#include "logbook/model/storage_option.h"

namespace logbook {
namespace {

constexpr std::string_view kFixedDataPath = "d:\\avpro\\";

}  // namespace

bool keepsFiles(const suite::SuiteState& state) { return state.storageOption() <= 1.0F; }

LogbookFiles logbookFilesOf(const suite::SuiteState& state) {
  return logbookFilesIn(state.storageOption() > 0.0F ? kFixedDataPath : "");
}

}  // namespace logbook
