#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/expect.h"
#include "suite/input/key_decoder.h"

namespace {

constexpr int kNamedKeys = static_cast<int>(suite::NamedKey::noPcKey) + 1;
// The bytes that stand for what the terminal reports besides typed bytes.
constexpr std::uint8_t kNamedMark = 0xFF;
constexpr std::uint8_t kSettleMark = 0xFE;
constexpr std::uint8_t kMetaMark = 0xFD;

bool inTable(const suite::Key& key) {
  if (!key.isExtended()) return key.code() != 0 && key.code() != 10 && key.code() != 127;
  const std::uint8_t scan = key.code();
  for (int named = 0; named < kNamedKeys; ++named) {
    if (suite::keyOf(static_cast<suite::NamedKey>(named)) == key) return true;
  }
  for (std::uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
    if (suite::altKeyOf(letter) == key) return true;
  }
  return scan == 3 || key == suite::keys::kUnknownSequence;
}

void takeKeys(suite::KeyDecoder& decoder) {
  while (decoder.hasKey()) {
    const std::optional<suite::Key> key = decoder.take();
    fuzz::expect(key.has_value(), "a waiting key is taken");
    fuzz::expect(inTable(*key), "a decoded key is a key of the PC keyboard");
  }
  fuzz::expect(!decoder.take().has_value(), "no key when none waits");
  fuzz::expect(decoder.takeRefused() >= 0, "refusals are counted");
  fuzz::expect(decoder.takeRefused() == 0, "refusals are counted once");
}

}  // namespace

// The terminal-input decoder: bytes, named keys (0xFF and the key's number;
// 0xFF 0xFD to 0xFF 0xFF are those bytes typed), the short delay passing
// (0xFE) and 8-bit meta switched on or off (0xFD); every key it gives is one
// of its table (or the key of a sequence the PC keyboard has none for), and
// once the delay has passed nothing waits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  suite::KeyDecoder decoder;
  bool eightBitMeta = false;
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] == kMetaMark) {
      eightBitMeta = !eightBitMeta;
      decoder.eightBitMeta(eightBitMeta);
    } else if (data[at] == kSettleMark) {
      decoder.settle();
      fuzz::expect(!decoder.unsettled(), "nothing waits once the delay passed");
    } else if (data[at] == kNamedMark && at + 1 < size) {
      const std::uint8_t next = data[++at];
      decoder.feed(next >= kMetaMark
                       ? suite::InputEvent::byte(next)
                       : suite::InputEvent::named(static_cast<suite::NamedKey>(next % kNamedKeys)));
    } else {
      decoder.feed(suite::InputEvent::byte(data[at]));
    }
    takeKeys(decoder);
  }
  decoder.settle();
  takeKeys(decoder);
  return 0;
}
