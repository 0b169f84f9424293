#include "testing/doubles/screen_emulator.h"

#include <vterm.h>

#include <cstdio>

namespace suite::testing {
namespace {

constexpr uint32_t kNotUtf8 = 0xfffd;        // what libvterm draws for bytes that are not UTF-8
constexpr uint32_t kRightHalf = 0xffffffff;  // the second cell of a wide character

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value);
  return text;
}

std::string csiText(const char* leader, const long args[], int count, const char* intermediates, char final) {
  std::string text = std::string("CSI ") + (leader != nullptr ? leader : "");
  for (int index = 0; index < count; ++index) {
    if (!CSI_ARG_IS_MISSING(args[index])) text += std::to_string(CSI_ARG(args[index]));
    if (index + 1 < count) text += CSI_ARG_HAS_MORE(args[index]) ? ':' : ';';
  }
  return text + (intermediates != nullptr ? intermediates : "") + final;
}

// The escapes (other than the C1 controls ESC @ to ESC _) that the terminal
// types xterm-256color and tmux-256color send: cursor save and restore,
// keypad modes, character set designations. libvterm follows each.
bool knownEscape(std::string_view escape) {
  if (escape.size() == 1) return escape == "7" || escape == "8" || escape == "=" || escape == ">";
  return escape.size() == 2 && std::string_view("()*+").find(escape[0]) != std::string_view::npos;
}

// Answers to reports (cursor position, device attributes) go nowhere.
void unheardAnswer(const char*, size_t, void*) {}

VTerm* utf8Terminal(int rows, int columns) {
  VTerm* terminal = vterm_new(rows, columns);
  vterm_set_utf8(terminal, 1);
  vterm_output_set_callback(terminal, unheardAnswer, nullptr);
  return terminal;
}

}  // namespace

struct ScreenEmulator::Callbacks {
  static ScreenEmulator& emulator(void* user) { return *static_cast<ScreenEmulator*>(user); }

  // What the terminal does not follow itself. The C0 controls it leaves
  // alone change no cell on a terminal either, nor do window operations
  // (CSI ... t, sent with the alternate screen); titles and the other
  // strings are passed over.
  static int unknownControl(unsigned char control, void* user) {
    if (control >= 0x80) emulator(user).notUnderstoodIs("the control " + hex(control));
    return 1;
  }
  static int unknownCsi(const char* leader, const long args[], int count, const char* intermediates,
                        char final, void* user) {
    if (final != 't' || leader != nullptr || intermediates != nullptr)
      emulator(user).notUnderstoodIs(csiText(leader, args, count, intermediates, final));
    return 1;
  }

  static int damaged(VTermRect rect, void* user) {
    emulator(user).checkCells(rect.start_row, rect.end_row, rect.start_col, rect.end_col);
    return 1;
  }

  // libvterm passes over an escape it does not know in silence, so a second
  // parser fed the same bytes looks at the escapes and reads past the rest.
  static int escape(const char* bytes, size_t length, void* user) {
    const std::string_view sequence(bytes, length);
    if (!knownEscape(sequence)) emulator(user).notUnderstoodIs("ESC " + std::string(sequence));
    return 1;
  }
  static int text(const char* bytes, size_t length, void*) {
    size_t printable = 0;
    while (printable < length && static_cast<unsigned char>(bytes[printable]) >= 0x20 &&
           bytes[printable] != 0x7f)
      ++printable;
    return static_cast<int>(printable);
  }

  static VTermParserCallbacks unknown() {
    VTermParserCallbacks callbacks{};
    callbacks.control = unknownControl;
    callbacks.csi = unknownCsi;
    return callbacks;
  }
  static VTermScreenCallbacks damage() {
    VTermScreenCallbacks callbacks{};
    callbacks.damage = damaged;
    return callbacks;
  }
  static VTermParserCallbacks escapes() {
    VTermParserCallbacks callbacks{};
    callbacks.text = text;
    callbacks.escape = escape;
    return callbacks;
  }

  static inline const VTermParserCallbacks kUnknown = unknown();
  static inline const VTermScreenCallbacks kDamage = damage();
  static inline const VTermParserCallbacks kEscapes = escapes();
};

void ScreenEmulator::Free::operator()(VTerm* terminal) const { vterm_free(terminal); }

ScreenEmulator::ScreenEmulator(int rows, int columns)
    : columns_(columns), terminal_(utf8Terminal(rows, columns)), escapes_(utf8Terminal(rows, columns)) {
  screen_ = vterm_obtain_screen(terminal_.get());
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &Callbacks::kDamage, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &Callbacks::kUnknown, this);
  vterm_screen_reset(screen_, 1);
  vterm_parser_set_callbacks(escapes_.get(), &Callbacks::kEscapes, this);
}

ScreenEmulator::~ScreenEmulator() = default;

void ScreenEmulator::feed(std::string_view bytes) {
  vterm_input_write(terminal_.get(), bytes.data(), bytes.size());
  vterm_input_write(escapes_.get(), bytes.data(), bytes.size());
}

std::u32string ScreenEmulator::rowText(int row) const {
  std::u32string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    if (cell.chars[0] == kRightHalf) continue;
    if (cell.chars[0] == 0) text += U' ';
    for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && cell.chars[index] != 0; ++index)
      text += static_cast<char32_t>(cell.chars[index]);
  }
  return text;
}

void ScreenEmulator::notUnderstoodIs(std::string what) {
  if (notUnderstood_.empty()) notUnderstood_ = std::move(what);
}

void ScreenEmulator::checkCells(int startRow, int endRow, int startColumn, int endColumn) {
  for (int row = startRow; row < endRow; ++row) {
    for (int column = startColumn; column < endColumn; ++column) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      if (cell.chars[0] == kNotUtf8)
        notUnderstoodIs("bytes that are not UTF-8, drawn at row " + std::to_string(row + 1) + " column " +
                        std::to_string(column + 1));
    }
  }
}

}  // namespace suite::testing
