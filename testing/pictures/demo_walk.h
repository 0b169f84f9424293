#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/pictures/screen_cells.h"

namespace suite::pictures {

// One screen of the walk, under the name its picture takes.
struct ScreenPicture {
  std::string name;
  ScreenCells cells;
};

// What the walk saw, or where it stopped and why.
struct DemoWalk {
  std::vector<ScreenPicture> pictures;
  std::string failure;
};

// The date the walk's clock shows (through faketime), so that the pictures
// show the same logbook whatever the day they are made.
inline constexpr const char* kPictureDate = "2027-01-03 09:30:00";

// Lays out a fresh demo in workDirectory with avdemo from binDirectory and
// the navigation data of dataDirectory, runs it under tmux and walks it as a
// pilot would, keeping each screen worth a picture: the menu, the logbook
// screen with a flight in the grid, the print selection, the export's
// selection screen and its listing, the DUAT dial screen and a briefing in
// the terminal, from a scripted telnet service on loopback. The window's
// terminal type is tmux's own unless terminalType names one ("screen").
DemoWalk walkDemo(const std::filesystem::path& binDirectory, const std::filesystem::path& dataDirectory,
                  const std::filesystem::path& workDirectory, const std::string& terminalType = "");

}  // namespace suite::pictures
