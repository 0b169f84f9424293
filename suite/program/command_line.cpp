#include "suite/program/command_line.h"

#include <algorithm>
#include <string>

namespace suite {
namespace {

constexpr int kUsageError = 2;

std::string usageText(const ProgramUsage& usage) {
  const std::string name(usage.name);
  return "usage: " + name + (usage.synopsis.empty() ? "" : " ") + std::string(usage.synopsis) + "\n" +
         "       " + name + " --help | --version\n\n" + std::string(usage.about);
}

CommandLineAnswer refusal(const ProgramUsage& usage, const std::string& problem) {
  return {kUsageError, std::string(usage.name) + ": " + problem + "\n" + usageText(usage), true};
}

bool takesValue(const ProgramUsage& usage, std::string_view option) {
  return std::find(usage.valueOptions.begin(), usage.valueOptions.end(), option) != usage.valueOptions.end();
}

}  // namespace

int refuseCommandLine(const ProgramUsage& usage, const std::string& problem, std::ostream& err) {
  const CommandLineAnswer answer = refusal(usage, problem);
  err << answer.text;
  return answer.status;
}

std::string_view suiteVersion() { return SUITE_VERSION; }

std::optional<CommandLineAnswer> answerCommandLine(const ProgramUsage& usage, int argc,
                                                   const char* const* argv) {
  int arguments = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return CommandLineAnswer{0, usageText(usage)};
    if (argument == "--version")
      return CommandLineAnswer{0, std::string(usage.name) + " " + std::string(suiteVersion()) + "\n"};
    if (argument.size() > 1 && argument[0] == '-') {
      if (std::find(usage.flagOptions.begin(), usage.flagOptions.end(), argument) !=
          usage.flagOptions.end()) {
        continue;
      }
      if (!takesValue(usage, argument)) return refusal(usage, "unknown option " + std::string(argument));
      if (++i >= argc) return refusal(usage, "the option " + std::string(argument) + " needs a value");
      continue;
    }
    ++arguments;
  }
  if (arguments < usage.leastArguments || arguments > usage.mostArguments) {
    return refusal(usage, "wrong number of arguments");
  }
  return std::nullopt;
}

std::optional<int> checkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
  const std::optional<CommandLineAnswer> answer = answerCommandLine(usage, argc, argv);
  if (!answer) return std::nullopt;
  (answer->toError ? err : out) << answer->text;
  return answer->status;
}

}  // namespace suite
