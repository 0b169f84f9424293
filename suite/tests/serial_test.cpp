/*
 * Runs parseSerialLine over a table of device texts and compares the whole result for each. A text
 * that parses gives a line with failure 0; one that does not gives no line and one of two failure
 * codes, so a row fixes both halves of the answer.
 */
#include "suite/devices/serial.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

using namespace failure;

TEST(SerialLine, ReadsTheLineOrNamesTheFailureOfOpeningIt) {
  struct Case {
    const char* text;
    std::optional<SerialLine> line;
    int failure;
  };
  // Ports 0 and 5 and a blank port give kDeviceUnavailable, while a fault after a good port gives
  // kDeviceFault. 12O0 is spelled with a letter O, and the small e shows that parity is
  // case-sensitive.
  const Case cases[] = {
      {"COM1:1200,E,7,1", SerialLine{1, 1200, 'E', 7, 1}, 0},
      {"COM4:300,N,8,2", SerialLine{4, 300, 'N', 8, 2}, 0},
      {"COM2:9600,O,5,1", SerialLine{2, 9600, 'O', 5, 1}, 0},
      {"COM0:1200,N,8,1", std::nullopt, kDeviceUnavailable},
      {"COM5:1200,N,8,1", std::nullopt, kDeviceUnavailable},
      {"COM :1200,N,8,1", std::nullopt, kDeviceUnavailable},
      {"COM1:1234,N,8,1", std::nullopt, kDeviceFault},
      {"COM1:,N,8,1", std::nullopt, kDeviceFault},
      {"COM1:12O0,N,8,1", std::nullopt, kDeviceFault},
      {"COM1:1200, ,8,1", std::nullopt, kDeviceFault},
      {"COM1:1200,X,8,1", std::nullopt, kDeviceFault},
      {"COM1:1200,e,7,1", std::nullopt, kDeviceFault},
      {"COM1:1200,N,9,1", std::nullopt, kDeviceFault},
      {"COM1:1200,N,4,1", std::nullopt, kDeviceFault},
      {"COM1:1200,N, ,1", std::nullopt, kDeviceFault},
      {"COM1:1200,N,8,3", std::nullopt, kDeviceFault},
      {"COM1:1200,N,8", std::nullopt, kDeviceFault},
      {"COM1:1200,N,8,1,", std::nullopt, kDeviceFault},
  };
  for (const Case& c : cases) {
    const SerialLineParse parse = parseSerialLine(c.text);
    EXPECT_EQ(parse.line, c.line) << c.text;
    EXPECT_EQ(parse.failure, c.failure) << c.text;
  }
}

}  // namespace
}  // namespace suite
