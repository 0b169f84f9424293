/*
 * Sends one block of pseudo-random bytes to avduat, to picocom or through a bare pseudo-terminal
 * pair, and measures how fast it arrives or how soon typed keys get through meanwhile. The
 * receiving methods send the block once, wait until all of it has arrived and then compare it byte
 * for byte. The key methods keep a flood going in the background while keysWhileFlooding types. In
 * those, the flood object is declared last, so it stops before the line, connection or program it
 * uses goes away. Runs that fail throw std::runtime_error.
 */
#include "bench/flood_bench.h"

#include <atomic>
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
// Keys under the flood: typed once the flood has gone on for a while, one
// every so often.
constexpr auto kFloodSettle = std::chrono::milliseconds(500);
constexpr int kKeys = 40;
constexpr auto kBetweenKeys = std::chrono::milliseconds(40);
constexpr std::size_t kPieceBytes = 64 * 1024;

// The CPU seconds the program uses while nothing comes.
double idleCpu(int pid) {
  // cpuSeconds is a running total, so the difference is what was used in between. As kIdleTime is
  // one second, it also reads as a share of one CPU: 0.02 is 2 percent.
  const double before = suite::host::cpuSeconds(pid);
  std::this_thread::sleep_for(kIdleTime);
  return suite::host::cpuSeconds(pid) - before;
}

// Times send, which starts the flood, until the capture holds captureBytes.
template <typename Send>
double timeUntilCaptured(Send send, const fs::path& capture, std::uintmax_t captureBytes) {
  const Clock::time_point start = Clock::now();
  std::string failure;
  // Sending has a thread of its own so that the capture is watched while the flood is still going
  // out.
  std::thread sender([&] { failure = send(); });
  // A capture that grows too long also ends the wait; the callers' comparison of the contents
  // tells the difference.
  const bool whole = waitUntil([&] { return fileSize(capture) >= captureBytes; }, kFloodLimit);
  // The join must come before the throw below: destroying a joinable thread ends the process. It
  // also makes failure readable here without a lock.
  sender.join();
  if (!whole) {
    throw std::runtime_error(capture.filename().string() + " holds " + std::to_string(fileSize(capture)) +
                             " of " + std::to_string(captureBytes) + " bytes; " + failure);
  }
  // Read after the join, so the time runs until both the sending and the capture are finished.
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sends the flood on line and times it until the capture holds all of it.
double timeFlood(PseudoTerminal& line, const std::string& flood, const fs::path& capture,
                 std::uintmax_t captureBytes) {
  const auto send = [&] {
    // LineFlood sends in the background. Waiting for done() keeps it alive until the flood is out
    // and its failure text is final.
    LineFlood sender(line, flood);
    while (!sender.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sender.failure();
  };
  return timeUntilCaptured(send, capture, captureBytes);
}

// avduat that has dialed a service of the benchmark on 127.0.0.1 through its
// built-in modem (AV_COM1=modem:tcp) and shows the modem's CONNECT.
class ModemCall {
 public:
  explicit ModemCall(const fs::path& duatProgram)
      : number_("127.0.0.1:" + std::to_string(service_.port())),
        duat_(duatProgram, settingsDialing(number_), {"AV_COM1=modem:tcp"}),
        caller_(service_.accept(10000)),
        answered_("ATDT" + number_ + "\r\r\nCONNECT 1200\r\n") {
    // caller() dereferences the optional unchecked, so the constructor must not finish without a
    // connection.
    if (!caller_) throw std::runtime_error("avduat did not call the service");
    // The modem's echo of the dial command and its answer come first.
    if (!waitUntil([&] { return duat_.captured() == answered_; }, kStartLimit))
      throw std::runtime_error("no CONNECT in the capture: " + duat_.captured());
  }

  suite::testing::DuatTerminal& duat() { return duat_; }
  suite::host::LoopbackConnection& caller() { return *caller_; }
  const std::string& answered() const { return answered_; }

 private:
  // Static, as it runs in the initializer list, before the object is complete.
  static std::string settingsDialing(const std::string& number) {
    duat::StoredSettings settings;
    duat::entryOf(settings.dialingDirectory, 1).telephone = duat::fitted(number, duat::kTelephoneWidth);
    return duat::settingsFileBytes(settings);
  }

  // The order of the members is the order of the call: the service listens, its port gives the
  // number, avduat starts with that number to dial, and only then can the call be accepted. Moving
  // one breaks the chain.
  suite::host::LoopbackListener service_;
  std::string number_;
  suite::testing::DuatTerminal duat_;
  std::optional<suite::host::LoopbackConnection> caller_;
  std::string answered_;
};

// Sends flood on the service's connection over and over, as fast as it is
// taken, on a thread of its own, until destroyed.
class ServiceFlood {
 public:
  ServiceFlood(suite::host::LoopbackConnection& caller, const std::string& flood)
      : thread_([&caller, &flood, this] {
          // substr cuts the last piece short. A flood of 20000000 bytes gives 305 pieces of 65536
          // and one of 11520; the next start is 20054016 % 20000000 = 54016, so later rounds begin
          // inside the flood. The flood must not be empty, as start is taken modulo its size.
          for (std::size_t start = 0; !stopped_; start = (start + kPieceBytes) % flood.size()) {
            const std::string_view piece = std::string_view(flood).substr(start, kPieceBytes);
            // A refused piece ends the thread, and sent_ then stands still.
            if (!caller.send(piece)) return;
            sent_ += piece.size();
          }
        }) {}
  ~ServiceFlood() {
    // The flag is looked at only between pieces, so the join lasts until the send under way
    // returns. Without the join, the thread would go on using members that are gone.
    stopped_ = true;
    thread_.join();
  }
  ServiceFlood(const ServiceFlood&) = delete;
  ServiceFlood& operator=(const ServiceFlood&) = delete;
  std::size_t sentBytes() const { return sent_; }

 private:
  std::atomic<bool> stopped_{false};
  std::atomic<std::size_t> sent_{0};
  // Declared last: the thread starts at once and reads stopped_ and sent_, which must be
  // initialized by then. Both are atomic because the other thread writes or reads them meanwhile.
  std::thread thread_;
};

// The keys typed on screen while flooding, the flood's rate meanwhile taken
// from what sentBytes counts.
template <typename SentBytes>
KeysResult keysWhileFlooding(suite::testing::ProgramScreen& screen, const TakeFromLine& take,
                             SentBytes sentBytes) {
  std::this_thread::sleep_for(kFloodSettle);
  const Clock::time_point start = Clock::now();
  // Counted from here, so the bytes sent while the flood settled do not raise the rate.
  const std::size_t before = sentBytes();
  KeysResult result;
  result.keyMs = keysToTheLine(screen, take, kKeys, kBetweenKeys);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Millions of bytes a second: 3000000 bytes sent during 2 seconds of typing give 1.5.
  result.megabytesPerSecond = static_cast<double>(sentBytes() - before) / seconds / 1e6;
  return result;
}

}  // namespace

// lastWindow_ is worked out from flood_, so flood_ must be declared before it in the class. Both
// are made once and shared by all runs.
FloodBench::FloodBench(std::size_t bytes, fs::path duatProgram)
    : flood_(suite::testing::pseudoRandomBytes(bytes)),
      duatProgram_(std::move(duatProgram)),
      lastWindow_(suite::testing::windowAfter(flood_)) {}

FloodResult FloodBench::receiveWithDuat() const {
  suite::testing::DuatTerminal duat(duatProgram_, manualEntrySettings());
  const std::uintmax_t header = duat::captureHeader({}).size();
  FloodResult result;
  const int pid = duat.program().pid();
  result.idleCpuSeconds = idleCpu(pid);
  const double cpuBefore = suite::host::cpuSeconds(pid);
  // The capture file starts with a header, which counts towards the size to wait for but not in
  // the comparison with captured() below.
  result.seconds = timeFlood(duat.line(), flood_, duat.capturePath(), header + flood_.size());
  // Taken before the wait for the screen, so drawing that goes on after the capture is complete is
  // not counted.
  result.floodCpuSeconds = suite::host::cpuSeconds(pid) - cpuBefore;
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  result.exact = duat.captured() == flood_;
  return result;
}

FloodResult FloodBench::receiveThroughTheModem() const {
  ModemCall call(duatProgram_);
  suite::testing::DuatTerminal& duat = call.duat();
  const std::string& answered = call.answered();
  FloodResult result;
  const int pid = duat.program().pid();
  result.idleCpuSeconds = idleCpu(pid);
  const double cpuBefore = suite::host::cpuSeconds(pid);
  const std::uintmax_t header = duat::captureHeader({}).size();
  // The modem's echo and answer are already in the capture, so they are added to the size awaited
  // and put before the flood in the comparison.
  result.seconds = timeUntilCaptured(
      [&] {
        return call.caller().send(flood_) ? std::string() : std::string("the connection refused the flood");
      },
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
  // The log is expected to hold the flood alone, with no header. The CPU and screen figures are
  // left unset for picocom.
  result.seconds = timeFlood(line, flood_, peer.log(), flood_.size());
  result.exact = fileBytes(peer.log()) == flood_;
  return result;
}

FloodResult FloodBench::receiveOnThePair() const {
  PseudoTerminal line;
  // Outside raw mode the terminal driver changes or acts on some bytes, such as newlines and
  // control characters, and the flood would not arrive as sent.
  line.makeRaw();
  std::string received(flood_.size(), '\0');
  std::size_t got = 0;
  const Clock::time_point start = Clock::now();
  {
    // The inner block ends the sender before the clock is read, so its shutdown is part of the
    // time.
    LineFlood sender(line, flood_);
    while (got < received.size()) {
      const std::size_t read = line.receive(received.data() + got, received.size() - got, 5000);
      // An empty read means that nothing more came; without the throw, lost bytes would keep the
      // loop waiting for ever.
      if (read == 0)
        throw std::runtime_error("the pair gave " + std::to_string(got) + " bytes; " + sender.failure());
      got += read;
    }
  }
  FloodResult result;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.exact = received == flood_;
  return result;
}

}  // namespace bench

namespace bench {

KeysResult FloodBench::keysThroughTheModem() const {
  ModemCall call(duatProgram_);
  suite::host::LoopbackConnection& caller = call.caller();
  const ServiceFlood flood(caller, flood_);
  // The keys are read at the service's end of the connection, the same one the flood goes out on,
  // so they cross it against the flood.
  return keysWhileFlooding(
      call.duat().screen(),
      [&caller](int timeoutMs) {
        std::string got;
        caller.receive(got, timeoutMs);
        return got;
      },
      [&flood] { return flood.sentBytes(); });
}

KeysResult FloodBench::keysWithDuat() const {
  suite::testing::DuatTerminal duat(duatProgram_, manualEntrySettings());
  // With repeat the flood does not run out while the keys are typed, however small it is.
  const LineFlood flood(duat.line(), flood_, {.repeat = true});
  return keysWhileFlooding(duat.screen(), takeFromPair(duat.line()), [&flood] { return flood.sentBytes(); });
}

KeysResult FloodBench::keysWithPicocom() const {
  PseudoTerminal line;
  ProgramScreen screen(false);
  // The line and the screen are declared first because picocom runs on them and must go before
  // they do.
  const PicocomOnLine peer(line, screen);
  const LineFlood flood(line, flood_, {.repeat = true});
  return keysWhileFlooding(screen, takeFromPair(line), [&flood] { return flood.sentBytes(); });
}

}  // namespace bench
