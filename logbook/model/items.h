#pragma once

#include <optional>
#include <string_view>

namespace logbook {

// Reads the comma-terminated items of the logbook's two files one by one.
// Before each item blanks, CR and LF are skipped; the item then runs to its
// comma, which is consumed. Each file ends its items its own way.
class ItemReader {
 public:
  enum class End {
    commaOnly,        // the flight log: every byte up to the comma belongs to the item
    commaOrLineBreak  // the profile: a CR or LF also ends an item
  };
  ItemReader(std::string_view bytes, End end) : bytes_(bytes), end_(end) {}

  // The next item, or nothing when only blanks and line breaks are left. An
  // item cut off by the end of the bytes is returned as it stands.
  std::optional<std::string_view> next();

  // How the item last returned ended.
  enum class Ending { comma, lineBreak, endOfBytes };
  Ending lastEnding() const { return lastEnding_; }
  // True when nothing but blanks and line breaks follows the last item.
  bool atEnd();

 private:
  void skipSeparators();

  std::string_view bytes_;
  std::size_t at_ = 0;
  End end_;
  Ending lastEnding_ = Ending::endOfBytes;
};

}  // namespace logbook
