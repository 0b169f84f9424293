#include "suite/program/command_line.h"

#include <algorithm>
#include <string>

namespace suite {
namespace {

constexpr int kUsageError = 2;

void writeUsage(const ProgramUsage& usage, std::ostream& stream) {
  stream << "usage: " << usage.name << (usage.synopsis.empty() ? "" : " ") << usage.synopsis << "\n"
         << "       " << usage.name << " --help | --version\n\n"
         << usage.about;
}

bool takesValue(const ProgramUsage& usage, std::string_view option) {
  return std::find(usage.valueOptions.begin(), usage.valueOptions.end(), option) != usage.valueOptions.end();
}

}  // namespace

int refuseCommandLine(const ProgramUsage& usage, const std::string& problem, std::ostream& err) {
  err << usage.name << ": " << problem << "\n";
  writeUsage(usage, err);
  return kUsageError;
}

std::string_view suiteVersion() { return SUITE_VERSION; }

std::optional<int> checkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
  int arguments = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      writeUsage(usage, out);
      return 0;
    }
    if (argument == "--version") {
      out << usage.name << " " << suiteVersion() << "\n";
      return 0;
    }
    if (argument.size() > 1 && argument[0] == '-') {
      if (!takesValue(usage, argument))
        return refuseCommandLine(usage, "unknown option " + std::string(argument), err);
      if (++i >= argc)
        return refuseCommandLine(usage, "the option " + std::string(argument) + " needs a value", err);
      continue;
    }
    ++arguments;
  }
  if (arguments < usage.leastArguments || arguments > usage.mostArguments) {
    return refuseCommandLine(usage, "wrong number of arguments", err);
  }
  return std::nullopt;
}

}  // namespace suite
