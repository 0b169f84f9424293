#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "duat/tests/duat_terminal.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace {

using suite::testing::TmuxDriver;

// A program of the suite on its first screen, and a text that shows it is there.
struct Started {
  std::string program;
  std::vector<std::string> arguments;
  std::string shown;
};

const Started kStarted[] = {
    {"avpl", {"state.ini"}, "P I L O T   L O G B O O K"},
    {"avduat", {"state.ini"}, "D U A T   C O M M U N I C A T I O N"},
    {"avlx", {}, "Alt-Xport"},
    {"avrt", {"state.ini"}, "S U I T E   M E N U"},
};

// Asked to end by the system while it waits for a key, every program gives
// the terminal back (the full screen left) and exits with the status of the
// signal: 129 for a hang-up, 143 for a termination, an interrupt sent by
// kill counting as one.
TEST(EndSignals, EveryProgramLeavesInOrderFromAKeyWait) {
  std::vector<std::filesystem::path> programs;
  for (const Started& started : kStarted) programs.push_back(SUITE_BIN_DIR "/" + started.program);
  suite::testing::requireEndToEnd(programs);
  suite::testing::TestPlatform files;
  TmuxDriver builder;
  ASSERT_TRUE(
      builder.start(SUITE_BIN_DIR "/avlib", {SUITE_SOURCE_DIR "/data", files.dir().string()}, files.dir()));
  ASSERT_TRUE(builder.waitForExit()) << builder.screen();
  for (const Started& started : kStarted) {
    for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 143}}) {
      files.writeFile("state.ini", suite::testing::stateFileText({.logbookFunction = 1}));
      TmuxDriver tmux;
      // The state's own date fixed, so that the menu leaves the state as it is.
      ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/" + started.program, started.arguments, files.dir(),
                             {{"AV_SUITE_DATE", suite::testing::StateFileFields{}.suiteDate}}));
      ASSERT_TRUE(tmux.waitFor(started.shown)) << started.program << "\n" << tmux.screen();
      ASSERT_EQ(::kill(tmux.pid(), signal), 0);
      ASSERT_TRUE(tmux.waitForExit()) << started.program << "\n" << tmux.screen();
      EXPECT_EQ(tmux.exitStatus(), status) << started.program << " signal " << signal;
      EXPECT_EQ(tmux.screen().find(started.shown), std::string::npos)
          << started.program << " left its screen behind:\n"
          << tmux.screen();
      EXPECT_EQ(files.readFile("state.ini"), suite::testing::stateFileText({.logbookFunction = 1}))
          << started.program;
      EXPECT_FALSE(files.exists("pl.dat")) << started.program;  // nothing changed, nothing written
    }
  }
}

namespace fs = std::filesystem;
using suite::testing::ProgramScreen;
using suite::testing::waitUntil;

constexpr auto kShowLimit = std::chrono::seconds(15);
// A program asked to end leaves within this, whatever it was waiting for.
constexpr auto kEndLimit = std::chrono::seconds(4);
// Sent before ncurses gives the terminal back: the alternate screen left.
constexpr std::string_view kLeaveFullScreen = "\x1b[?1049l";
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kRight = "\x1bOC";
// A printer that takes about a hundred lines a second, so that a long
// report is still printing when the signal comes.
constexpr std::string_view kSlowPrinter =
    "|while IFS= read -r line; do printf '%s\\n' \"$line\"; sleep 0.01; done >slow.prn";

// A named pipe as the printer, read by the test about as slowly.
constexpr std::string_view kSlowPipe = "slow.fifo";

// Reads the named pipe a hundred bytes every ten milliseconds into
// slow.prn, on a thread of its own, until the program closes it; at full
// speed once this goes.
class SlowPipeReader {
 public:
  explicit SlowPipeReader(const fs::path& directory) : pipe_(directory / std::string(kSlowPipe)) {
    if (::mkfifo(pipe_.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + pipe_.string());
    thread_ = std::thread([this, printed = directory / "slow.prn"] {
      std::ifstream in(pipe_, std::ios::binary);
      opened_ = true;
      std::ofstream out(printed, std::ios::binary);
      char piece[100];
      while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        out.write(piece, in.gcount()).flush();
        if (!hurry_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~SlowPipeReader() {
    hurry_ = true;
    // A reader still waiting for the program to open the pipe gets its end.
    if (!opened_) std::ofstream{pipe_};
    thread_.join();
  }
  SlowPipeReader(const SlowPipeReader&) = delete;
  SlowPipeReader& operator=(const SlowPipeReader&) = delete;

 private:
  fs::path pipe_;
  std::atomic<bool> opened_{false};
  std::atomic<bool> hurry_{false};
  std::thread thread_;
};

// Keys typed, then a text that shows the program has taken them.
struct Step {
  std::string keys;
  std::u32string shown;
};

// A program brought to one kind of wait.
struct Wait {
  std::string name;
  std::string program;
  int logbookFunction = 0;
  std::vector<Step> steps;
  std::string printer = "lpt1.prn";
  // Files the program finds at its start.
  std::function<void(const fs::path&)> prepare = nullptr;
  // The signal comes once the printer has printed a few lines, the report
  // waiting for it to take more.
  bool printing = false;
  // Serial port 1 names no device, so that dialing fails.
  bool portMissing = false;
  // Received bytes keep coming on the serial line while the signal comes.
  bool lineFlood = false;
  // Files the program may make or change during the wait; every other file
  // stays as it was.
  std::vector<std::string> written = {};
};

// A signal, and the exit status it ends the program with (-1: the signal
// itself ended it).
struct Ending {
  int signal;
  int status;
};

// In the sanitizer build a crash would end in the sanitizer's report and its
// exit status; the crash guard is what is tested here.
constexpr const char* kNoSanitizerCrashReport = "ASAN_OPTIONS=handle_segv=0";

const Ending kEndings[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 143}, {SIGSEGV, -1}};

// The regular files of the directory and their bytes.
std::map<std::string, std::string> filesIn(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = suite::testing::fileBytes(entry.path());
  }
  return files;
}

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The libraries built from the demo data, once for every run.
void buildLibraries(const fs::path& directory) {
  static const suite::testing::TempDirectory built;
  if (fs::is_empty(built.path())) {
    const suite::host::ProcessOutput made = suite::host::runCapturingOutput(
        SUITE_BIN_DIR "/avlib", {"avlib", SUITE_SOURCE_DIR "/data", built.path().string()},
        suite::testing::programEnvironment());
    ASSERT_EQ(made.status, 0) << made.output;
  }
  fs::copy(built.path(), directory);
}

// The demo logbook with its flights a hundred times over: a report of
// hundreds of kilobytes.
void writeLongLogbook(const fs::path& directory) {
  const suite::host::ProcessOutput made = suite::host::runCapturingOutput(
      SUITE_BIN_DIR "/avpl-demo", {"avpl-demo", directory.string(), "12-25-89"},
      suite::testing::programEnvironment());
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string flights = suite::testing::fileBytes(directory / "pllog.dat");
  std::string log;
  for (int copy = 0; copy < 100; ++copy) log += flights;
  writeFile(directory / "pllog.dat", log);
}

// A capture of some 4000 lines.
void writeLongCapture(const fs::path& directory) {
  std::string capture =
      "Aviscribe DUAT Weather Briefing\r\n12-25-1989     10:30:00\r\n" + std::string(79, '-') + "\r\n \r\n";
  for (int line = 1; line <= 4000; ++line)
    capture += "METAR KDEN 251053Z 21008KT 10SM FEW200 M03/M11 A3021 LINE " + std::to_string(line) + "\r\n";
  writeFile(directory / "duat.tmp", capture);
}

// The airports of the demo libraries, one line each in avlx.dat.
constexpr std::ptrdiff_t kAirports = 873;

const std::u32string kDialScreen = U"D U A T   C O M M U N I C A T I O N";
const std::u32string kTerminalBar = U"Alt-H (Hang up/return to dial screen)";

// The library report, printing on the printer given.
Wait exportReport(const std::string& name, std::string_view printer) {
  return {.name = name,
          .program = "avlx",
          .steps = {{"", U"Alt-Xport"}, {"\x1bx", U"Printing Report"}},
          .printer = std::string(printer),
          .prepare = buildLibraries,
          .printing = true,
          .written = {"avlx.dat", "slow.prn"}};
}

const Wait kWaits[] = {
    {.name = "logbook key wait",
     .program = "avpl",
     .logbookFunction = 1,
     .steps = {{"", U"P I L O T   L O G B O O K"}}},
    {.name = "logbook notice",
     .program = "avpl",
     .logbookFunction = 2,
     .steps = {{"", U"P R I N T   P I L O T   L O G B O O K"},
               {"p", U"Totals only"},
               {"a", U"Printer Problem"}},
     .printer = "missing/lpt1.prn"},
    {.name = "logbook report to a slow printer",
     .program = "avpl",
     .logbookFunction = 2,
     .steps = {{"", U"P R I N T   P I L O T   L O G B O O K"},
               {"p", U"Totals only"},
               {"a", U"Printing Report"}},
     .printer = std::string(kSlowPrinter),
     .prepare = writeLongLogbook,
     .printing = true,
     .written = {"slow.prn"}},
    {.name = "export pause",
     .program = "avlx",
     .steps = {{"", U"Alt-Xport"},
               {std::string(kRight) + std::string(kDown) + "y", U"Display      NO"},
               {"\x1bx", U"Task Completed"}},
     .prepare = buildLibraries,
     .written = {"avlx.dat"}},
    exportReport("export report to a slow printer", kSlowPrinter),
    exportReport("export report to a slow named pipe", kSlowPipe),
    {.name = "DUAT error pause",
     .program = "avduat",
     .steps = {{"", kDialScreen}, {"\r", U"Device unavailable - unable to communicate"}},
     .portMissing = true,
     .written = {"avduat.dat"}},
    {.name = "DUAT terminal, quiet line",
     .program = "avduat",
     .steps = {{"", kDialScreen}, {"\r", kTerminalBar}},
     .written = {"duat.tmp", "avduat.dat"}},
    {.name = "DUAT terminal, data arriving",
     .program = "avduat",
     .steps = {{"", kDialScreen}, {"\r", kTerminalBar}},
     .lineFlood = true,
     .written = {"duat.tmp", "avduat.dat"}},
    {.name = "DUAT hang-up pause",
     .program = "avduat",
     .steps = {{"", kDialScreen}, {"\r", kTerminalBar}, {"\x1bh", U"Disconnecting . . ."}},
     .written = {"duat.tmp", "avduat.dat"}},
    {.name = "DUAT capture to a slow printer",
     .program = "avduat",
     .steps = {{"", kDialScreen}, {"p", U"Printing Report"}},
     .printer = std::string(kSlowPrinter),
     .prepare = writeLongCapture,
     .printing = true,
     .written = {"slow.prn", "avduat.dat"}},
};

// One run: the program in its wait, then the signal.
class WaitRun {
 public:
  WaitRun(const Wait& wait, const Ending& ending) : wait_(wait), ending_(ending) {}

  void run() {
    const fs::path dir = directory_.path();
    writeFile(dir / "state.txt", suite::testing::stateFileText({.logbookFunction = wait_.logbookFunction}));
    if (wait_.prepare) wait_.prepare(dir);
    std::optional<SlowPipeReader> pipeReader;
    if (wait_.printer == kSlowPipe) pipeReader.emplace(dir);
    const std::map<std::string, std::string> before = filesIn(dir);
    const std::string settings = screen_.settings();
    std::vector<std::string> arguments{wait_.program};
    if (wait_.program != "avlx") arguments.push_back("state.txt");
    const std::string port = wait_.portMissing ? (dir / "no-such-port").string() : line_.devicePath();
    suite::testing::StartedProgram program(
        SUITE_BIN_DIR "/" + wait_.program, arguments,
        suite::testing::programEnvironment(
            {"AV_COM1=" + port, "AV_LPT1=" + wait_.printer, "AV_MENU=/bin/false", kNoSanitizerCrashReport}),
        dir, screen_);
    for (const Step& step : wait_.steps) {
      screen_.type(step.keys);
      ASSERT_TRUE(waitUntil([&] { return screen_.holds(step.shown); }, kShowLimit))
          << "no \"" << suite::testing::utf8(step.shown) << "\" on\n"
          << screen_.shown();
    }
    const fs::path printed = dir / "slow.prn";
    EXPECT_TRUE(!wait_.printing ||
                waitUntil([&] { return suite::testing::fileSize(printed) >= 2000; }, kShowLimit))
        << "nothing printed";
    std::optional<suite::testing::LineFlood> flood;
    if (wait_.lineFlood) {
      flood.emplace(line_, suite::testing::pseudoRandomBytes(20 * 1000 * 1000));
      ASSERT_TRUE(waitUntil([&] { return flood->sentBytes() >= 1000 * 1000; }, kShowLimit))
          << flood->failure();
    }
    screen_.keepBytes(true);
    const bool midFlood = flood && !flood->done();
    ASSERT_EQ(::kill(program.pid(), ending_.signal), 0);
    const bool ended = waitUntil([&] { return program.ended(); }, kEndLimit);
    ASSERT_TRUE(ended) << "still running; the screen:\n" << screen_.shown();
    EXPECT_EQ(program.status().value_or(-2), ending_.status);
    EXPECT_TRUE(!flood || midFlood) << "the flood was over before the signal";
    // The last bytes the program wrote may still be on their way to the screen's reader.
    EXPECT_TRUE(
        waitUntil([&] { return screen_.keptBytes().find(kLeaveFullScreen) != std::string::npos; }, kEndLimit))
        << "the full screen was not left";
    EXPECT_EQ(screen_.settings(), settings) << "the terminal's settings were not put back";
    checkFiles(before, flood ? flood->bytes() : std::string());
    if (flood) drain(*flood);
  }

 private:
  // Takes what the program left on the line, so that the flood ends at once.
  void drain(suite::testing::LineFlood& flood) {
    flood.stop();
    std::string left(64 * 1024, '\0');
    while (!flood.done()) line_.receive(left.data(), left.size(), 10);
  }

  void checkFiles(const std::map<std::string, std::string>& before, const std::string& sent) {
    const std::map<std::string, std::string> after = filesIn(directory_.path());
    for (const auto& [name, bytes] : before) {
      if (std::find(wait_.written.begin(), wait_.written.end(), name) != wait_.written.end()) continue;
      EXPECT_TRUE(after.count(name) == 1 && after.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) {
      const bool known = before.count(name) == 1 ||
                         std::find(wait_.written.begin(), wait_.written.end(), name) != wait_.written.end();
      // A crash skips the removal of the export's sort input and of the lock
      // file of the logbook or the dialing directory (which then holds nothing).
      const bool crashTemporary =
          ending_.status == -1 && (name == "avlx.$$$" || name == "pl.lck" || name == "avduat.lck");
      EXPECT_TRUE(known || crashTemporary) << name << " was left behind";
    }
    if (after.count("avlx.dat") == 1) {
      const std::string& exported = after.at("avlx.dat");
      EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), kAirports) << "avlx.dat is torn";
      EXPECT_EQ(exported.back(), '\n') << "avlx.dat is torn";
    }
    if (after.count("duat.tmp") == 1 && before.count("duat.tmp") == 0) {
      const std::string& capture = after.at("duat.tmp");
      const std::size_t header = capture.find("\r\n \r\n");
      ASSERT_NE(header, std::string::npos) << "duat.tmp has no header";
      const std::string received = capture.substr(header + 5);
      EXPECT_TRUE(received == sent.substr(0, received.size())) << "duat.tmp holds bytes that did not come";
      EXPECT_TRUE(sent.empty() || !received.empty()) << "duat.tmp holds nothing of what came";
    }
  }

  const Wait& wait_;
  const Ending& ending_;
  suite::testing::TempDirectory directory_;
  suite::host::PseudoTerminal line_;
  ProgramScreen screen_;
};

// Asked to end (or crashing) in every kind of wait, every program gives the
// terminal back as it found it, ends with the signal's status in time and
// leaves its files whole.
TEST(EndSignals, EveryWaitEndsInOrderAndLeavesTheTerminalAndTheFilesWhole) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avpl", SUITE_BIN_DIR "/avlx", SUITE_BIN_DIR "/avduat",
                                   SUITE_BIN_DIR "/avlib", SUITE_BIN_DIR "/avpl-demo"});
  for (const Wait& wait : kWaits) {
    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(wait.name + ", signal " + std::to_string(ending.signal));
      WaitRun(wait, ending).run();
    }
  }
}

}  // namespace
