// The DUAT dial screen's setting edits (B, S, T, D), declared in dial_screen.h.
#include <initializer_list>
#include <string>

#include "duat/model/dial_settings.h"
#include "duat/screens/dial_screen.h"
#include "duat/screens/field_editor.h"
#include "duat/screens/title_bar.h"
#include "suite/text/ascii.h"
#include "suite/ui/bars.h"

namespace duat {
namespace {

// Asks at row, column 59 until the upper-cased answer (its first character
// only when firstOnly) is one of allowed or the cancel; with nothing allowed
// the first answer counts. clearWidth blanks go before each try.
std::string askSetting(DuatContext& context, int row, int clearWidth, std::size_t maxLength,
                       std::initializer_list<std::string_view> allowed, bool firstOnly = false) {
  suite::Console& console = context.platform.console;
  suite::useValueColors(context.platform);
  for (;;) {
    console.blankAt(row, 59, clearWidth);
    console.locate(row, 59);
    std::string answer = suite::upperAscii(editField(context.platform, FieldKind::commaFreeText, maxLength));
    if (firstOnly) answer = answer.substr(0, 1);
    if (answer == kCancelled || allowed.size() == 0) return answer;
    for (std::string_view value : allowed) {
      if (answer == value) return answer;
    }
  }
}

// Stores a new value and shows it; a cancel keeps the old one.
void storeSetting(DuatContext& context, const std::string& answer, std::string& field, std::size_t width) {
  if (answer == kCancelled) return;
  field = fitted(answer, width);
  context.directoryChanged = true;
}

}  // namespace

void editBaudRate(DuatContext& context) {
  const std::string answer = askSetting(context, 3, 4, 4, {"300", "1200", "2400"});
  storeSetting(context, answer, context.dialSettings.baudRate, kBaudRateWidth);
  context.platform.console.blankAt(3, 59, 4);
  context.platform.console.writeAt(3, 59, context.dialSettings.baudRate);
}

void editSerialPort(DuatContext& context) {
  const std::string answer = askSetting(context, 4, 1, 1, {"1", "2", "3", "4"});
  storeSetting(context, answer, context.dialSettings.serialPort, kSerialPortWidth);
  context.platform.console.writeAt(4, 59, context.dialSettings.serialPort);
}

void editDialingType(DuatContext& context) {
  const std::string answer = askSetting(context, 5, 5, 5, {"T", "P"}, true);
  storeSetting(context, answer, context.dialSettings.dialingType, kDialingTypeWidth);
  context.platform.console.blankAt(5, 59, 5);
  context.platform.console.writeAt(5, 59, context.dialSettings.dialingType == "T" ? "TONE" : "PULSE");
}

void editDialingCode(DuatContext& context) {
  const std::string answer = askSetting(context, 6, 20, 20, {});
  storeSetting(context, answer, context.dialSettings.dialingCode, kDialingCodeWidth);
  context.platform.console.blankAt(6, 59, 20);
  context.platform.console.writeAt(6, 59, context.dialSettings.dialingCode);
}

}  // namespace duat
