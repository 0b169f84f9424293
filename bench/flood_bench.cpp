/*
 * Measures how fast one fixed flood is taken by avduat, by avduat through its modem, by picocom
 * and by a bare reader. The constructor prepares the bytes and the screen rows they should leave;
 * after that each receive method sets up its own line or connection and shares nothing else with
 * the others. Programs are timed by polling the size of their capture file, the bare pair by
 * counting the bytes read. In the avduat runs the idle CPU is taken first, then the timed flood,
 * and only after that are screen and contents compared.
 */
#include "bench/flood_bench.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#include "bench/flood_keys.h"
#include "bench/picocom_on_line.h"
#include "duat/model/capture_file.h"
#include "duat/model/settings_file.h"
#include "duat/tests/duat_terminal.h"
#include "suite/host/io/loopback_socket.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::host::PseudoTerminal;
using suite::testing::fileBytes;
using suite::testing::fileSize;
using suite::testing::LineFlood;
using suite::testing::ProgramScreen;
using suite::testing::waitUntil;

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kFloodLimit = std::chrono::seconds(120);
constexpr auto kIdleTime = std::chrono::seconds(1);

// The CPU seconds the program uses while nothing comes.
double idleCpu(int pid) {
  // The CPU time is cumulative, so the difference is what this one second used. It blocks
  // meanwhile, so it must be called before the flood is started.
  const double before = suite::host::cpuSeconds(pid);
  std::this_thread::sleep_for(kIdleTime);
  return suite::host::cpuSeconds(pid) - before;
}

// Times send, which starts the flood, until the capture holds captureBytes.
template <typename Send>
double timeUntilCaptured(Send send, const fs::path& capture, std::uintmax_t captureBytes) {
  const Clock::time_point start = Clock::now();
  std::string failure;
  // The flood goes out on a second thread because send blocks until it is through, while this
  // thread watches the file grow.
  std::thread sender([&] { failure = send(); });
  const bool whole = waitUntil([&] { return fileSize(capture) >= captureBytes; }, kFloodLimit);
  // Joined before failure is read, since the sender thread writes that string.
  sender.join();
  if (!whole) {
    throw std::runtime_error(capture.filename().string() + " holds " + std::to_string(fileSize(capture)) +
                             " of " + std::to_string(captureBytes) + " bytes; " + failure);
  }
  // Read after the join, so the time covers the end of the sending as well as the capture.
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sends the flood on line and times it until the capture holds all of it.
double timeFlood(PseudoTerminal& line, const std::string& flood, const fs::path& capture,
                 std::uintmax_t captureBytes) {
  const auto send = [&] {
    // The sender is local to the lambda, so the loop keeps it alive until the flood is done and
    // its failure can be asked for.
    LineFlood sender(line, flood);
    while (!sender.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sender.failure();
  };
  return timeUntilCaptured(send, capture, captureBytes);
}

}  // namespace

// flood_ is declared before lastWindow_ and so is ready when the window is worked out from it;
// swapping the members would break this.
FloodBench::FloodBench(std::size_t bytes, fs::path duatProgram)
    : flood_(suite::testing::pseudoRandomBytes(bytes)),
      duatProgram_(std::move(duatProgram)),
      lastWindow_(suite::testing::windowAfter(flood_)) {}

FloodResult FloodBench::receiveWithDuat() const {
  suite::testing::DuatTerminal duat(duatProgram_, manualEntrySettings());
  // The capture file begins with a header, which counts towards the file's size but is not part of
  // what captured() is compared with below.
  const std::uintmax_t header = duat::captureHeader({}).size();
  FloodResult result;
  const int pid = duat.program().pid();
  result.idleCpuSeconds = idleCpu(pid);
  // Read again after the idle second, so that second is not charged to the flood.
  const double cpuBefore = suite::host::cpuSeconds(pid);
  result.seconds = timeFlood(duat.line(), flood_, duat.capturePath(), header + flood_.size());
  result.floodCpuSeconds = suite::host::cpuSeconds(pid) - cpuBefore;
  // The screen may lag behind the capture, so it gets up to five seconds, outside both the timed
  // span and the CPU figure.
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  result.exact = duat.captured() == flood_;
  return result;
}

FloodResult FloodBench::receiveThroughTheModem() const {
  suite::host::LoopbackListener service;
  // The listener must exist first: its port becomes part of the number that the program is started
  // with.
  const std::string number = "127.0.0.1:" + std::to_string(service.port());
  duat::StoredSettings settings;
  duat::entryOf(settings.dialingDirectory, 1).telephone = duat::fitted(number, duat::kTelephoneWidth);
  suite::testing::DuatTerminal duat(duatProgram_, duat::settingsFileBytes(settings), {"AV_COM1=modem:tcp"});
  std::optional<suite::host::LoopbackConnection> caller = service.accept(10000);
  if (!caller) throw std::runtime_error("avduat did not call the service");
  // The modem's echo of the dial command and its answer come first.
  const std::string answered = "ATDT" + number + "\r\r\nCONNECT 1200\r\n";
  // The flood may start only once the capture holds exactly this text, because the size waited for
  // below counts it. With a five-digit port the number has 15 characters and the text 36 bytes, so
  // the flood begins 36 bytes after the header.
  if (!waitUntil([&] { return duat.captured() == answered; }, kStartLimit))
    throw std::runtime_error("no CONNECT in the capture: " + duat.captured());

  FloodResult result;
  const int pid = duat.program().pid();
  result.idleCpuSeconds = idleCpu(pid);
  const double cpuBefore = suite::host::cpuSeconds(pid);
  const std::uintmax_t header = duat::captureHeader({}).size();
  result.seconds = timeUntilCaptured(
      [&] { return caller->send(flood_) ? std::string() : std::string("the connection refused the flood"); },
      duat.capturePath(), header + answered.size() + flood_.size());
  result.floodCpuSeconds = suite::host::cpuSeconds(pid) - cpuBefore;
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  result.exact = duat.captured() == answered + flood_;
  return result;
}

FloodResult FloodBench::receiveWithPicocom() const {
  PseudoTerminal line;
  ProgramScreen screen(false);
  const PicocomOnLine peer(line, screen);

  FloodResult result;
  // The log is expected to hold the flood alone, so no header is added to the size. The CPU and
  // screen fields stay empty for this receiver.
  result.seconds = timeFlood(line, flood_, peer.log(), flood_.size());
  result.exact = fileBytes(peer.log()) == flood_;
  return result;
}

FloodResult FloodBench::receiveOnThePair() const {
  PseudoTerminal line;
  // In its default mode a terminal line translates some bytes and acts on control characters,
  // which would change a flood of arbitrary bytes.
  line.makeRaw();
  std::string received(flood_.size(), '\0');
  std::size_t got = 0;
  const Clock::time_point start = Clock::now();
  {
    LineFlood sender(line, flood_);
    while (got < received.size()) {
      // A read may return only part of what is wanted, so each one continues at got. A read of 0
      // ends the run, as the loop would otherwise go on waiting for bytes that do not come.
      const std::size_t read = line.receive(received.data() + got, received.size() - got, 5000);
      if (read == 0)
        throw std::runtime_error("the pair gave " + std::to_string(got) + " bytes; " + sender.failure());
      got += read;
    }
  }
  FloodResult result;
  // Taken after the inner block, so the time includes the end of the sender.
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.exact = received == flood_;
  return result;
}

}  // namespace bench
