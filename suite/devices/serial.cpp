/*
 * Turns text such as "COM1:1200,E,7,1" into a SerialLine or a failure code. The port is judged
 * before the settings, so a text wrong in both reports the device as unavailable.
 */
#include "suite/devices/serial.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace suite {
namespace {

constexpr std::array<int, 14> kSpeeds = {75,   110,  150,  300,   600,   1200,  1800,
                                         2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The whole text as a decimal number without sign, or nothing.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character that is no digit, so "12x" is caught by
  // comparing stop with end. It also accepts a minus sign, hence the test for negative values.
  if (text.empty() || error != std::errc{} || stop != end || value < 0) return std::nullopt;
  return value;
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    parts.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  // What follows the last comma is a part even when empty, so an empty text gives one part, not
  // none.
  parts.push_back(text);
  return parts;
}

}  // namespace

SerialLineParse parseSerialLine(std::string_view text) {
  const SerialLineParse unavailable{std::nullopt, failure::kDeviceUnavailable};
  const SerialLineParse fault{std::nullopt, failure::kDeviceFault};
  const std::size_t colon = text.find(':');
  if (text.substr(0, 3) != "COM" || colon == std::string_view::npos) return unavailable;
  // In "COM1:" the colon is at 4, leaving one character; "COM:" leaves none, which wholeNumber
  // refuses.
  const std::optional<int> port = wholeNumber(text.substr(3, colon - 3));
  if (!port || *port < 1 || *port > 4) return unavailable;

  const std::vector<std::string_view> parts = splitAtCommas(text.substr(colon + 1));
  // The parity must be exactly one character, which also makes reading parts[1][0] below valid.
  if (parts.size() != 4 || parts[1].size() != 1) return fault;
  const std::optional<int> speed = wholeNumber(parts[0]);
  const std::optional<int> dataBits = wholeNumber(parts[2]);
  const std::optional<int> stopBits = wholeNumber(parts[3]);
  const char parity = parts[1][0];
  if (!speed || std::find(kSpeeds.begin(), kSpeeds.end(), *speed) == kSpeeds.end()) return fault;
  if (parity != 'N' && parity != 'E' && parity != 'O') return fault;
  // The length test refuses padded numbers: "07" reads as 7 but has two characters.
  if (!dataBits || *dataBits < 5 || *dataBits > 8 || parts[2].size() != 1) return fault;
  if (!stopBits || (*stopBits != 1 && *stopBits != 2) || parts[3].size() != 1) return fault;
  return SerialLineParse{SerialLine{*port, *speed, parity, *dataBits, *stopBits}, 0};
}

}  // namespace suite
