/*
 * Walks a program's command line against its ProgramUsage and settles whether the program runs or
 * only prints something and exits. answerCommandLine does the work without streams;
 * walkCommandLine prints its answer, and checkCommandLine keeps just the status of that. Refusals
 * found in the walk and those a program raises itself share one text and status, built by refusal.
 * The parsed options and arguments are views into argv, so argv must outlive them.
 */
#include "suite/program/command_line.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace suite {
namespace {

constexpr int kUsageError = 2;

// Nothing is added after about, so any closing newline has to be part of that text.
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

std::string printerSettingHelp(std::string_view program, bool sayDirectory,
                               std::initializer_list<std::string_view> lineStarts) {
  std::string text =
      "AV_LPT1 (the printer: a file, a device, |command, or pdf:DIR for each report as a PDF file " +
      std::string(program) + "-YYYYMMDD-HHMMSS.pdf in DIR; default lpt1.prn" +
      (sayDirectory ? " in the current directory" : "") + ")";
  std::size_t from = 0;
  for (const std::string_view start : lineStarts) {
    // The search resumes at the last break, so lineStarts must be in text order: one that is not
    // found ends the loop, and those after it break no line.
    from = text.find(" " + std::string(start), from);
    if (from == std::string::npos) break;
    text[from] = '\n';
  }
  return text;
}

std::string_view suiteVersion() { return SUITE_VERSION; }

bool CommandLine::given(std::string_view name) const { return value(name).has_value(); }

std::optional<std::string_view> CommandLine::value(std::string_view name) const {
  const auto last = std::find_if(options.rbegin(), options.rend(),
                                 [name](const Option& option) { return option.name == name; });
  if (last == options.rend()) return std::nullopt;
  return last->value;
}

std::vector<std::string_view> CommandLine::values(std::string_view name) const {
  std::vector<std::string_view> given;
  for (const Option& option : options) {
    if (option.name == name) given.push_back(option.value);
  }
  return given;
}

CommandLineCheck answerCommandLine(const ProgramUsage& usage, int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Words are judged left to right, so --help after an unknown option is too late, while --help
    // before it gives 0. The argument count is checked after the loop, so --help works without the
    // required arguments.
    if (argument == "--help" || argument == "-h") return {CommandLineAnswer{0, usageText(usage)}, {}};
    if (argument == "--version")
      return {CommandLineAnswer{0, std::string(usage.name) + " " + std::string(suiteVersion()) + "\n"}, {}};
    // A lone "-" counts as an argument, but "-5" is taken for an option.
    if (argument.size() > 1 && argument[0] == '-') {
      if (std::find(usage.flagOptions.begin(), usage.flagOptions.end(), argument) !=
          usage.flagOptions.end()) {
        line.options.push_back({argument, {}});
        continue;
      }
      if (!takesValue(usage, argument))
        return {refusal(usage, "unknown option " + std::string(argument)), {}};
      // The next word is the value whatever it looks like: in --line --help, --help is the value
      // of --line.
      if (++i >= argc) return {refusal(usage, "the option " + std::string(argument) + " needs a value"), {}};
      line.options.push_back({argument, argv[i]});
      continue;
    }
    line.arguments.push_back(argument);
  }
  const auto arguments = static_cast<int>(line.arguments.size());
  if (arguments < usage.leastArguments || arguments > usage.mostArguments) {
    return {refusal(usage, "wrong number of arguments"), {}};
  }
  return {std::nullopt, std::move(line)};
}

CheckedCommandLine walkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                   std::ostream& out, std::ostream& err) {
  CommandLineCheck checked = answerCommandLine(usage, argc, argv);
  if (!checked.answer) return {std::nullopt, std::move(checked.line)};
  (checked.answer->toError ? err : out) << checked.answer->text;
  return {checked.answer->status, {}};
}

std::optional<int> checkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
  return walkCommandLine(usage, argc, argv, out, err).status;
}

}  // namespace suite
