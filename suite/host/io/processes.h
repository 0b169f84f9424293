#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::host {

// The first runnable regular file called name in the directories of
// searchPath (a PATH value, ":" between directories, empty ones skipped).
std::optional<std::filesystem::path> findOnPath(std::string_view name, std::string_view searchPath);
// A regular file this user may run.
bool runnable(const std::filesystem::path& path);

// How a child process ended and what it wrote to its standard output.
struct ProcessOutput {
  int status = -1;  // the exit status; -1 when it could not start or a signal ended it
  std::string output;
};

// Runs program (a path) with arguments (its own name first) and exactly the
// environment given (NAME=value entries); standard input is /dev/null and
// standard error is thrown away. Waits until it ends. Here and in
// startOnTerminal the child starts with every signal at its default and none
// blocked, whatever this process ignores (a hang-up under nohup) or blocks.
ProcessOutput runCapturingOutput(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment);

// Runs program (a path) with arguments (its own name first) and exactly the
// environment given, in directory, its standard input, output and error
// /dev/null, and waits until it ends: its exit status (-1 as above) and the
// most memory it held in RAM (its high-water resident size, VmHWM), in bytes,
// read every millisecond while it runs.
struct MeasuredRun {
  int status = -1;
  std::size_t peakBytes = 0;
};
MeasuredRun runMeasuringMemory(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment,
                               const std::filesystem::path& directory);

// Starts program (a path) with arguments (its own name first) and exactly the
// environment given, in directory, as the leader of a session of its own
// whose controlling terminal is terminalDevice (the near end of a
// pseudo-terminal), which is also its standard input, output and error, with
// no signal blocked and every signal at its default. Does not wait: the
// child's id, or -1 when it could not be started.
int startOnTerminal(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::filesystem::path& directory,
                    const std::string& terminalDevice);

// Waits until the child process ends: its exit status, -1 when a signal
// ended it or there is no such child.
int waitForChild(int pid);
// The exit status of a child that has ended, as waitForChild gives it;
// nothing while it runs. Does not wait.
std::optional<int> endedChild(int pid);
// Asks the child to end (SIGTERM), as a shutdown would.
void terminateChild(int pid);

// The id of this process.
int processId();
// Sends SIGCHLD to the process, as when one of its children ends.
void signalChildEnded(int pid);
// The user and system CPU time the process has used, in seconds; 0 when it
// cannot be told.
double cpuSeconds(int pid);
// The most memory the process has held in RAM so far (its high-water
// resident size), in bytes; 0 when it cannot be told.
std::size_t peakMemoryBytes(int pid);
// Whether the process exists and has not ended (a zombie has).
bool processRunning(int pid);
// The name of the user this process runs as; empty when it has none.
std::string userName();
// The processes of a process group that still run (zombies left out).
std::vector<int> runningProcessesOfGroup(int group);
// The children of the process that run, and those that have ended and not
// been collected.
std::vector<int> runningChildrenOf(int pid);
std::vector<int> zombieChildrenOf(int pid);
// Removes path when it is a socket; anything else there is left alone.
void removeSocket(const std::filesystem::path& path);

}  // namespace suite::host
