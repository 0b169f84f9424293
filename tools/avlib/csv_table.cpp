#include "tools/avlib/csv_table.h"

#include <cstdio>
#include <optional>

#include "suite/cp437.h"

namespace avlib {
namespace {

// The next character of UTF-8 text at position (moved past it), or nothing
// when the bytes there do not spell one.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& position) {
  const auto first = static_cast<unsigned char>(text[position]);
  int extra = 0;
  char32_t code = 0;
  if (first < 0x80) {
    ++position;
    return first;
  }
  if ((first & 0xE0) == 0xC0) {
    extra = 1;
    code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2;
    code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3;
    code = first & 0x07;
  } else {
    return std::nullopt;
  }
  if (position + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[position + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  position += static_cast<std::size_t>(extra) + 1;
  return code;
}

std::string codePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// The line as CP437 bytes, or the reason it cannot be.
std::optional<std::string> cp437Line(std::string_view line, std::string& reason) {
  std::string bytes;
  std::size_t position = 0;
  while (position < line.size()) {
    const std::optional<char32_t> code = nextCharacter(line, position);
    if (!code) {
      reason = "the line is not UTF-8 text";
      return std::nullopt;
    }
    if (*code < 0x20 || *code == 0x7F) {
      reason = "a control character (" + codePointName(*code) + ") in a field";
      return std::nullopt;
    }
    if (*code == '"') {
      reason = "a double quote in a field";
      return std::nullopt;
    }
    const std::optional<std::uint8_t> byte = suite::cp437FromUnicode(*code);
    if (!byte) {
      reason = "the character " + codePointName(*code) + " has no code page 437 byte";
      return std::nullopt;
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.emplace_back(
        line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string joined(const std::vector<std::string_view>& columns) {
  std::string text;
  for (std::string_view column : columns) text += (text.empty() ? "" : ",") + std::string(column);
  return text;
}

}  // namespace

std::string refusalText(const Refusal& refusal) {
  if (refusal.file.empty()) return refusal.reason;
  if (refusal.line == 0) return refusal.file + ": " + refusal.reason;
  return refusal.file + ":" + std::to_string(refusal.line) + ": " + refusal.reason;
}

CsvTable readCsvTable(std::string_view file, std::string_view bytes,
                      const std::vector<std::string_view>& columns) {
  CsvTable table;
  const auto refuse = [&](int line, std::string reason) {
    table.refusals.push_back({std::string(file), line, std::move(reason)});
  };
  int lineNumber = 0;
  std::size_t start = 0;
  bool headerSeen = false;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!headerSeen) {
      headerSeen = true;
      if (line != joined(columns)) {
        refuse(lineNumber, "the header is not " + joined(columns));
        return table;
      }
      continue;
    }
    if (line.empty()) continue;
    std::string reason;
    const std::optional<std::string> text = cp437Line(line, reason);
    if (!text) {
      refuse(lineNumber, reason);
      continue;
    }
    std::vector<std::string> fields = splitFields(*text);
    if (fields.size() != columns.size()) {
      refuse(lineNumber, std::to_string(fields.size()) + " fields instead of " +
                             std::to_string(columns.size()) +
                             (fields.size() > columns.size() ? " (a comma in a text?)" : ""));
      continue;
    }
    table.rows.push_back({lineNumber, std::move(fields)});
  }
  if (!headerSeen) refuse(0, "the file is empty; it needs the header " + joined(columns));
  return table;
}

}  // namespace avlib
