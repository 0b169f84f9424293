#include "duat/screens/connection.h"

#include <memory>
#include <string>

#include "duat/model/capture_file.h"
#include "duat/model/dialing.h"
#include "duat/screens/title_bar.h"
#include "suite/base/exits.h"
#include "suite/program/failures.h"
#include "suite/screen/teletype.h"
#include "suite/text/ascii.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace duat {
namespace {

// One read of the line takes at most this much.
constexpr std::size_t kChunkBytes = 4096;
// While bytes keep coming, the screen is shown and the keys looked at after
// this long at the latest.
constexpr std::int64_t kShowEveryMs = 50;
// The quiet before and after the escape to the modem's command mode.
constexpr int kGuardSeconds = 2;
constexpr int kToneHertz = 5000;
constexpr int kToneTicks = 3;

constexpr std::string_view kTerminalBar = "Alt-H (Hang up/return to dial screen)       Alt-C (Clear screen)";
constexpr std::string_view kDisconnecting = "Disconnecting . . .                     ";

void fail(int code) {
  if (code != 0) throw suite::ProgramFailure{code};
}

void failOn(const suite::DiskStatus& status) { fail(suite::fileFailure(status)); }

// An open line and its capture file, for the time of the terminal. Received
// bytes are shown and captured from the one key wait: the line is watched
// while the terminal waits for keys, the guard pauses included.
class Connection {
 public:
  Connection(DuatContext& context, std::unique_ptr<suite::SerialPort> port,
             std::unique_ptr<suite::OpenFile> capture)
      : context_(context),
        port_(std::move(port)),
        capture_(std::move(capture)),
        teletype_(context.platform.console),
        watch_(context.platform.watches.watch(port_->descriptor(), [this] { receive(); })) {}

  void send(std::string_view bytes) { fail(port_->write(bytes)); }
  // The terminal loop; returns once Alt-H has hung up.
  void runTerminal();

 private:
  void receive();
  void show(std::string_view chunk);
  void hangUp();
  void guardPause();

  DuatContext& context_;
  std::unique_ptr<suite::SerialPort> port_;
  std::unique_ptr<suite::OpenFile> capture_;
  suite::Teletype teletype_;
  suite::WatchedDescriptors::Watch watch_;
};

void Connection::runTerminal() {
  suite::Platform& platform = context_.platform;
  for (;;) {
    const suite::Key key = suite::waitKey(platform);
    if (key == suite::Key::extended(suite::scan::kAltH)) {
      hangUp();
      return;
    }
    if (key == suite::Key::extended(suite::scan::kAltC)) {
      showTerminalScreen(context_);
    } else if (key.isExtended()) {
      platform.terminal.tone(kToneHertz, kToneTicks);
    } else {
      send(std::string(1, static_cast<char>(key.code())));
    }
  }
}

// Takes what the line holds, one read at a time, until it is empty, a key
// is waiting (keys go first, whatever the far end sends) or the screen is
// due to be shown.
void Connection::receive() {
  suite::Terminal& terminal = context_.platform.terminal;
  const std::int64_t start = terminal.steadyMs();
  std::string chunk;
  do {
    chunk.clear();
    fail(port_->read(chunk, kChunkBytes));
    if (chunk.empty()) return;
    show(chunk);
    if (terminal.keyWaiting()) {
      context_.platform.watches.yieldToKey();
      return;
    }
  } while (terminal.steadyMs() - start < kShowEveryMs);
}

void Connection::show(std::string_view chunk) {
  // A lone NUL is a modem's filler, not data.
  if (chunk.size() == 1 && chunk[0] == '\0') return;
  teletype_.write(chunk);
  failOn(capture_->write(chunk));
}

void Connection::guardPause() {
  fail(port_->drain());
  suite::pauseFully(context_.platform, kGuardSeconds);
}

// The escape to command mode between its two quiet pauses, the hang-up
// command, then the capture and the line closed. What comes meanwhile is
// still shown and captured.
void Connection::hangUp() {
  suite::Console& console = context_.platform.console;
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  showTitleBar(context_.platform, 25, kDisconnecting);
  suite::useNormalColors(context_.platform);
  console.locate(row, column);
  receive();
  guardPause();
  send(kEscapeToCommandMode);
  guardPause();
  send(kHangUpCommand);
  fail(port_->drain());
  receive();
  watch_.reset();
  failOn(capture_->close());
  port_->close();
}

// A dialing code or number with a control character in it (a settings file
// edited by hand) is refused before the line is opened: nothing is sent.
void refuseControlCharacters(const DialRequest& request) {
  if (request.mode == DialMode::dialing &&
      (holdsControlCharacter(request.prefix) || holdsControlCharacter(request.number)))
    fail(suite::failure::kDeviceFault);
}

std::unique_ptr<suite::SerialPort> openLine(DuatContext& context) {
  const suite::SerialLineParse line =
      suite::parseSerialLine(serialLineText(context.dialSettings, context.selected()));
  fail(line.failure);
  suite::SerialPorts::Opened opened = context.serialPorts.open(*line.line);
  fail(opened.failure);
  return std::move(opened.port);
}

std::unique_ptr<suite::OpenFile> createCapture(DuatContext& context) {
  suite::CreatedFile capture = context.files.createFile(kCaptureFile);
  failOn(capture.status);
  failOn(capture.file->write(captureHeader(context.platform.clock.now())));
  return std::move(capture.file);
}

Screen askToPrint(DuatContext& context) {
  clearForScreen(context);
  context.platform.console.writeAt(10, 20, "Do you wish to print a DUAT report (Y/N)?");
  return suite::waitKey(context.platform).isLetter('Y') ? Screen::printReport : Screen::dial;
}

}  // namespace

void showTerminalScreen(DuatContext& context) {
  suite::Console& console = context.platform.console;
  suite::useNormalColors(context.platform);
  console.setBorder(context.platform.colors.borderColor);
  console.clear();
  showTitleBar(context.platform, 25, kTerminalBar);
  suite::useNormalColors(context.platform);
  console.locate(1, 1);
  console.setCursorShape(6, 7);
  console.showCursor(true);
}

Screen startConnection(DuatContext& context) {
  showTerminalScreen(context);
  const DialRequest& request = context.dialRequest;
  refuseControlCharacters(request);
  std::unique_ptr<suite::SerialPort> port = openLine(context);
  Connection connection(context, std::move(port), createCapture(context));
  if (request.mode == DialMode::dialing) {
    suite::Console& console = context.platform.console;
    console.writeAt(
        1, 1, "Dialing " + std::string(suite::withoutTrailingBlanks(context.selected().name)) + " . . .");
    console.locate(2, 1);
    connection.send(dialCommand(request.prefix, request.number));
  }
  connection.runTerminal();
  return askToPrint(context);
}

}  // namespace duat
