#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/expect.h"
#include "suite/program/suite_state.h"

// The suite state file "avstate.ini": read and written back unchanged it is
// byte for byte the file it was; a changed option written into it reads back
// as that option.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  suite::StateFile file = suite::StateFile::parse(bytes);
  fuzz::expect(file.bytes() == bytes, "a parsed state file writes back byte for byte");
  suite::SuiteState state = file.state();
  file.update(state);
  fuzz::expect(file.bytes() == bytes, "a state file with no change writes back byte for byte");

  state.setLogbookFunction(suite::SuiteState::kQuitLogbookFunction);
  file.update(state);
  suite::StateFile changed = suite::StateFile::parse(file.bytes());
  const suite::SuiteState readBack = changed.state();
  fuzz::expect(readBack.logbookFunction() == suite::SuiteState::kQuitLogbookFunction,
               "a changed option reads back");
  changed.update(state);
  fuzz::expect(changed.bytes() == file.bytes(), "a written state is no change to its own file");
  return 0;
}
