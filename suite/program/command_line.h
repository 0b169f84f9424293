#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// What a program of the suite takes on its command line, for the check and
// the usage text.
struct ProgramUsage {
  std::string_view name;      // "avpl"
  std::string_view synopsis;  // "STATEFILE"
  std::string_view about;     // what the program is, its argument, the settings it reads, its files
  int leastArguments = 0;     // arguments that are not options
  int mostArguments = 0;
  std::vector<std::string_view> valueOptions{};  // options followed by a value ("--line")
  std::vector<std::string_view> flagOptions{};   // options that stand alone ("--dry-run")
};

// The words of a printing program's --help on its printer setting, written
// once: "AV_LPT1 (the printer: a file, a device, |command, or pdf:DIR for each
// report as a PDF file PROGRAM-YYYYMMDD-HHMMSS.pdf in DIR; default lpt1.prn",
// " in the current directory" where sayDirectory, and ")". A line ends
// before each of lineStarts, found in order, so that the words keep the
// lines of the text around them.
std::string printerSettingHelp(std::string_view program, bool sayDirectory,
                               std::initializer_list<std::string_view> lineStarts);

// The version of the suite, for --version.
std::string_view suiteVersion();

// What the check of a command line answers when the program is not to run:
// the exit status and the text for standard output (--help, --version) or
// for standard error (a refusal).
struct CommandLineAnswer {
  int status = 0;
  std::string text;
  bool toError = false;
};

// The options and arguments of a command line, in the order given, as the
// check walked them; the texts are argv's own.
struct CommandLine {
  struct Option {
    std::string_view name;   // "--format"
    std::string_view value;  // empty for an option that stands alone
  };
  std::vector<Option> options;
  std::vector<std::string_view> arguments;

  bool given(std::string_view name) const;
  // The value given last for the option; nothing when it is not given.
  std::optional<std::string_view> value(std::string_view name) const;
  // Every value given for an option that may be repeated, in order.
  std::vector<std::string_view> values(std::string_view name) const;
};

// What the check answers, and the command line it walked: when answer holds
// nothing the program may run on line.
struct CommandLineCheck {
  std::optional<CommandLineAnswer> answer;
  CommandLine line;
};

// The check below without streams, for a program that writes the answer
// itself: the full-screen programs start without the C++ streams.
CommandLineCheck answerCommandLine(const ProgramUsage& usage, int argc, const char* const* argv);

// The check below, and the command line it walked: when status holds
// nothing the program may run on line.
struct CheckedCommandLine {
  std::optional<int> status;
  CommandLine line;
};
CheckedCommandLine walkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                   std::ostream& out, std::ostream& err);

// Checks the command line before the program does anything: --help (or -h)
// prints the usage on out and gives 0; --version prints the name and the
// version and gives 0; an unknown option, an option without its value or a
// wrong number of arguments prints what is wrong and the usage on err and
// gives 2. Nothing when the program may run.
std::optional<int> checkCommandLine(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err);
// Refuses a command line the program finds wrong itself (an option's value
// it does not know): prints the problem and the usage on err and gives 2.
int refuseCommandLine(const ProgramUsage& usage, const std::string& problem, std::ostream& err);

}  // namespace suite
