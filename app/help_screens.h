// The operating help: the help pages of the "?" key and F1 (map keys, list screens and other keys,
// the menus built from the menu tables, the status lines and the prompt rule) and the texts of the
// small key window on the map. Called by the key handler (pages) and the cursor code (window
// texts). Keeps no state between calls.
#pragma once

#include <string>
#include <vector>

// ---- the help pages ----

// One page: its topic (shown in the title row) and the lines of rows 3-23 (at most 21 lines of at
// most 80 columns). Rows 1 (title) and 25 (the keys that turn the pages) are added when shown.
struct HelpPage {
  std::string topic;
  std::vector<std::string> lines;
};
constexpr int kHelpFirstRow = 3;
constexpr int kHelpLastRow = 23;
constexpr int kHelpPageSeconds = 60;  // a page left this long without a key returns to VEXA

// All pages in order; the menu pages are laid out from allMenus() (letters and item words from the
// menu tables and their prompt texts), so a new menu item shows up here by itself.
std::vector<HelpPage> helpPages();

// The "?" key and F1. Shows the pages on a cleared screen with app.currentScreen = "HELP"; any key
// turns to the next page, PgUp and Up go back one, "S" shows the symbol chart until the next key,
// Esc, "O" or any key on the last page ends it, and so do kHelpPageSeconds without a key (packet
// processing is held while the pages are up).
// Returns the key that ended it ("\x1b" for Esc, "O" upper-cased, "" after the time-out).
// The screen is left showing help and app.currentScreen stays "HELP": the caller remembers the
// screen that was up and draws it again (MAP: showMapScreen; LSL/LSH/LSD/POSITS/ALL/VIEW: their show
// function) together with drawTopStatus and drawStatusLine; after "O" on the map it then calls
// openHelpWindow() (map/tracking.h).
std::string showHelpScreens();
