#include "bench/flood_bench.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "bench/duat_on_line.h"
#include "bench/flood_sender.h"
#include "bench/picocom_on_line.h"
#include "suite/console.h"
#include "suite/cp437.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "suite/teletype.h"
#include "suite/testing/program_screen.h"
#include "suite/testing/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::host::PseudoTerminal;
using suite::testing::ProgramScreen;
using suite::testing::waitUntil;

constexpr int kRows = suite::Console::kRows;
constexpr int kWindowRows = kRows - 1;
constexpr auto kFloodLimit = std::chrono::seconds(120);

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t sizeOf(const fs::path& path) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(path, missing);
  return missing ? 0 : size;
}

// The window as avduat's teletype leaves it after the flood, from a cleared
// screen with the cursor at its top.
std::vector<std::u32string> windowAfter(const std::string& flood) {
  suite::Console console;
  suite::Teletype(console, 1, kWindowRows).write(flood);
  std::vector<std::u32string> rows;
  for (int row = 1; row <= kWindowRows; ++row) {
    std::u32string text;
    for (const char byte : console.rowText(row))
      text += suite::cp437ToUnicode(static_cast<std::uint8_t>(byte));
    rows.push_back(text);
  }
  return rows;
}

// Sends the flood and times it until the capture holds all of it.
double timeFlood(PseudoTerminal& line, const std::string& flood, const fs::path& capture,
                 std::uintmax_t captureBytes) {
  const Clock::time_point start = Clock::now();
  FloodSender sender(line, flood);
  if (!waitUntil([&] { return sizeOf(capture) >= captureBytes; }, kFloodLimit)) {
    throw std::runtime_error(capture.filename().string() + " holds " + std::to_string(sizeOf(capture)) +
                             " of " + std::to_string(captureBytes) + " bytes; " + sender.failure());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

FloodBench::FloodBench(std::size_t bytes, fs::path duatProgram)
    : flood_(floodBytes(bytes)), duatProgram_(std::move(duatProgram)), lastWindow_(windowAfter(flood_)) {}

FloodResult FloodBench::receiveWithDuat() const {
  PseudoTerminal line;
  ProgramScreen screen(true);
  DuatOnLine duat(duatProgram_, line, screen);
  duat.openTerminal();
  const std::uintmax_t header = duat.captureHeaderBytes();

  FloodResult result;
  result.seconds = timeFlood(line, flood_, duat.capture(), header + flood_.size());
  result.screenShown = waitUntil([&] { return screen.topRowsAre(lastWindow_); }, std::chrono::seconds(5));
  const std::string captured = fileBytes(duat.capture());
  result.exact =
      captured.size() == header + flood_.size() && captured.compare(header, flood_.size(), flood_) == 0;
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
    FloodSender sender(line, flood_);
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
