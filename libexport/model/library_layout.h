#pragma once

#include <array>
#include <string_view>

namespace libexport {

// The three navigation libraries of the suite.
enum class LibraryKind { airportLibrary = 1, userLibrary = 2, vorLibrary = 3 };

// The files of one library and their shapes. Record k of the name file, row k
// of the position table and record k of the detail file describe one entry.
struct LibraryLayout {
  LibraryKind kind;
  std::string_view nameFile;
  int nameLength;
  std::string_view positionFile;
  std::string_view detailFile;
  int detailLength;
  int capacity;  // entries the library holds at most
  int lastRow;   // the position table has rows 0 to lastRow; row 0 belongs to no entry
};

const LibraryLayout& layoutOf(LibraryKind kind);

constexpr int kAirportRecordLength = 113;
constexpr int kVorRecordLength = 18;

constexpr std::string_view kColorSchemeFile = "avst.dat";

// The suite files that must be in the current directory before the export
// starts, in the order they are looked for. "avil.dat" and "avin.dat" belong
// to other programs: the export only makes sure they are there.
constexpr std::array<std::string_view, 9> kRequiredFiles = {kColorSchemeFile, "avwl.dat",   "avvl.dat",
                                                            "avil.dat",       "avwn.dat",   "avvn.dat",
                                                            "avin.dat",       "avwrnd.dat", "avvrnd.dat"};

}  // namespace libexport
