/*
 * Takes DOS names apart and matches them against wildcards as plain text, without touching the
 * disk. Matching splits pattern and name at their last dot and compares the halves separately, so
 * a "*" never runs across that dot.
 */
#include "suite/files/dos_names.h"

#include "suite/text/ascii.h"

namespace suite {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Glob match of one part (base name or extension) with * and ?.
bool matchPart(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star takes nothing at first; star and resume remember where to retry.
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // A mismatch gives the latest star one more character: "a*b" on "axbb" retries at 2, then at
      // 3, and matches.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

// "a.b.c" gives "a.b" and "c"; without a dot the extension is empty, so "*.*" also matches
// "readme".
std::pair<std::string_view, std::string_view> baseAndExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

DosName splitDosName(std::string_view text) {
  DosName parts;
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
    parts.drive = upperAscii(text[0]);
    text.remove_prefix(2);
  }
  std::string component;
  for (char c : text) {
    if (isSeparator(c)) {
      // Empty components are dropped, so a leading or doubled separator leaves no trace in the
      // result.
      if (!component.empty()) parts.directories.push_back(component);
      component.clear();
    } else {
      component += c;
    }
  }
  // Empty when the text ends in a separator or is only a drive.
  parts.name = component;
  return parts;
}

// Keeps the final separator, so a bare name can be appended directly; "B:x.dat" gives "B:".
std::string directoryPart(std::string_view text) {
  std::size_t end = text.find_last_of("\\/");
  if (end != std::string_view::npos) return std::string(text.substr(0, end + 1));
  if (text.size() >= 2 && text[1] == ':') return std::string(text.substr(0, 2));
  return {};
}

bool matchesPattern(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = baseAndExtension(pattern);
  const auto [nameBase, nameExtension] = baseAndExtension(name);
  return matchPart(patternBase, nameBase) && matchPart(patternExtension, nameExtension);
}

std::string upperDosName(std::string_view name) { return upperAscii(name); }

std::string lowerDosName(std::string_view name) { return lowerAscii(name); }

}  // namespace suite
