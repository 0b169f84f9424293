/*
 * Shows notices and reads one-letter answers; chooseLetter turns down keys in a loop until one
 * fits, and askYesNo is that loop over Y and N.
 */
#include "suite/ui/dialogs.h"

#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace suite {

void showNotice(Platform& platform, std::initializer_list<std::string_view> lines) {
  useNormalColors(platform);
  platform.console.clear();
  beep(platform);
  int row = 10;
  for (std::string_view line : lines) platform.console.writeAt(row++, 10, line);
}

char chooseLetter(Platform& platform, std::string_view letters, EscKey esc, char escLetter) {
  for (;;) {
    const Key key = waitKey(platform);
    for (char letter : letters) {
      if (key.isLetter(letter)) return letter;
    }
    // Esc is looked at after the letters; where it is refused it falls through to the beep.
    if (esc == EscKey::answers && key == keys::kEsc) return escLetter;
    beep(platform);
  }
}

bool askYesNo(Platform& platform, EscKey esc) { return chooseLetter(platform, "YN", esc, 'N') == 'Y'; }

}  // namespace suite
