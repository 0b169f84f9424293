#include "bench/flood_bench.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "bench/flood_keys.h"
#include "bench/picocom_on_line.h"
#include "duat/model/capture_file.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "suite/testing/duat_terminal.h"
#include "suite/testing/program_screen.h"
#include "suite/testing/test_platform.h"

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

// Sends the flood and times it until the capture holds all of it.
double timeFlood(PseudoTerminal& line, const std::string& flood, const fs::path& capture,
                 std::uintmax_t captureBytes) {
  const Clock::time_point start = Clock::now();
  LineFlood sender(line, flood);
  if (!waitUntil([&] { return fileSize(capture) >= captureBytes; }, kFloodLimit)) {
    throw std::runtime_error(capture.filename().string() + " holds " + std::to_string(fileSize(capture)) +
                             " of " + std::to_string(captureBytes) + " bytes; " + sender.failure());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

FloodBench::FloodBench(std::size_t bytes, fs::path duatProgram)
    : flood_(suite::testing::pseudoRandomBytes(bytes)),
      duatProgram_(std::move(duatProgram)),
      lastWindow_(suite::testing::windowAfter(flood_)) {}

FloodResult FloodBench::receiveWithDuat() const {
  suite::testing::DuatTerminal duat(duatProgram_, manualEntrySettings());
  const std::uintmax_t header = duat::captureHeader({}).size();
  FloodResult result;
  result.seconds = timeFlood(duat.line(), flood_, duat.capturePath(), header + flood_.size());
  result.screenShown =
      waitUntil([&] { return duat.screen().topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  result.exact = duat.captured() == flood_;
  return result;
}

FloodResult FloodBench::receiveWithPicocom() const {
  PseudoTerminal line;
  ProgramScreen screen(false);
  const PicocomOnLine peer(line, screen);

  FloodResult result;
  result.seconds = timeFlood(line, flood_, peer.log(), flood_.size());
  result.exact = fileBytes(peer.log()) == flood_;
  return result;
}

FloodResult FloodBench::receiveOnThePair() const {
  PseudoTerminal line;
  line.makeRaw();
  std::string received(flood_.size(), '\0');
  std::size_t got = 0;
  const Clock::time_point start = Clock::now();
  {
    LineFlood sender(line, flood_);
    while (got < received.size()) {
      const std::size_t read = line.receive(received.data() + got, received.size() - got, 5000);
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
