/*
 * Finds programs by name on the search path, for tests that can go without a tool and for callers
 * that cannot.
 */
#include "testing/doubles/tools_on_path.h"

#include <cstdlib>
#include <stdexcept>

#include "suite/host/io/processes.h"

namespace suite::testing {

std::string searchPath() {
  const char* path = std::getenv("PATH");
  // An empty PATH counts as unset and takes the default too.
  return path != nullptr && *path != 0 ? path : "/usr/bin:/bin";
}

std::optional<std::filesystem::path> toolOnPath(std::string_view name) {
  return host::findOnPath(name, searchPath());
}

std::filesystem::path requiredTool(std::string_view name) {
  const std::optional<std::filesystem::path> found = toolOnPath(name);
  if (!found) throw std::runtime_error(std::string(name) + " is not installed");
  return *found;
}

}  // namespace suite::testing
