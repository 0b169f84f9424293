#include "suite/text/cp437_transliteration.h"

#include <iconv.h>

#include <clocale>
#include <cstdio>
#include <cwctype>

#include "suite/text/cp437.h"
#include "suite/text/utf8.h"

namespace suite {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// ASCII letters in capitals, whatever the locale.
char32_t asciiCapital(char32_t code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

// The C.UTF-8 locale and a UTF-8 to ASCII//TRANSLIT converter, one a thread
// (a converter keeps state and is not shared). glibc reads the
// transliteration tables of the thread's LC_CTYPE when it converts: in the C
// locale it has none for letters, so the conversions run in C.UTF-8.
class Transliterator {
 public:
  Transliterator()
      : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))),
        converter_(iconv_open("ASCII//TRANSLIT", "UTF-8")) {}
  ~Transliterator() {
    if (converter_ != kNoConverter) iconv_close(converter_);
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  Transliterator(const Transliterator&) = delete;
  Transliterator& operator=(const Transliterator&) = delete;

  char32_t capital(char32_t code) const {
    if (locale_ == static_cast<locale_t>(nullptr)) return code;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale_));
  }

  // The ASCII transliteration of one character, or nothing.
  std::optional<std::string> ascii(char32_t code) {
    if (locale_ == static_cast<locale_t>(nullptr) || converter_ == kNoConverter) return std::nullopt;
    const locale_t previous = uselocale(locale_);
    std::string input;
    appendUtf8(input, code);
    char output[32];
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output;
    std::size_t outLeft = sizeof output;
    const std::size_t converted = iconv(converter_, &in, &inLeft, &out, &outLeft);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    uselocale(previous);
    const std::string text(output, static_cast<std::size_t>(out - output));
    if (converted == static_cast<std::size_t>(-1) || text.empty() || text == "?") return std::nullopt;
    return text;
  }

 private:
  inline static const auto kNoConverter =
      reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv_open's failure value
  locale_t locale_;
  iconv_t converter_;
};

}  // namespace

std::optional<std::u32string> utf8Characters(std::string_view text) {
  bool valid = true;
  std::u32string characters = utf8CharactersReplacing(text, valid);
  if (!valid) return std::nullopt;
  return characters;
}

std::u32string utf8CharactersReplacing(std::string_view text, bool& valid) {
  valid = true;
  std::u32string characters;
  std::size_t position = 0;
  while (position < text.size()) {
    if (const std::optional<char32_t> code = nextUtf8Character(text, position)) {
      characters += *code;
    } else {
      characters += kReplacement;
      valid = false;
      ++position;
    }
  }
  return characters;
}

std::string codePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

Cp437Text transliteratedToCp437(std::u32string_view characters, bool capitals) {
  thread_local Transliterator transliterator;
  Cp437Text text;
  for (char32_t code : characters) {
    if (capitals) code = code < 0x80 ? asciiCapital(code) : transliterator.capital(code);
    if (const std::optional<std::uint8_t> byte = cp437FromUnicode(code)) {
      text.bytes += static_cast<char>(*byte);
    } else if (const std::optional<std::string> ascii = transliterator.ascii(code)) {
      for (char c : *ascii)
        text.bytes += static_cast<char>(capitals ? asciiCapital(static_cast<unsigned char>(c)) : c);
    } else {
      text.bytes += '?';
      ++text.unmatched;
    }
  }
  return text;
}

}  // namespace suite
