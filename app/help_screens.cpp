// The help pages of the "?" key and F1 and the texts of the small key window on the map. The pages
// are fixed texts apart from the menu pages, which are laid out from the menu tables. Writes only
// the screen and app.currentScreen ("HELP" while the pages are up).
#include "app/help_screens.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/menus.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "map/symbol_menus.h"

namespace {

// Rows 3 and 23 both count, hence the + 1. drawPage leaves out whatever falls below row 23, so
// menuPages breaks its columns at this height, while the fixed pages have to be kept within it by
// hand.
constexpr int kPageRows = kHelpLastRow - kHelpFirstRow + 1;  // 21 lines of text per page
// A left-column line may use 39 of these 40 places; the last one stays blank to part it from the
// right column.
constexpr int kMenuColumnWidth = 40;                         // two menu columns per page
// An item line spends 4 characters on the letter and its blanks, 12 on the word and 1 on a blank,
// 17 in all. With the longest text, the 22 characters of "GPS/WX/DF/TNC terminal", it comes to 39
// and just fits the left column. Widening the word means shortening the texts of kItemHelp by as
// much.
constexpr int kMenuWordWidth = 12;                           // the item's word from the prompt

// A key and what it does, the key in a column of 15.
std::string keyLine(std::string_view key, std::string_view text) {
  // The text starts after 1 + 15 + 1 = 17 characters, at screen column 18, which leaves it 63 of
  // the 80 columns; drawPage cuts off the rest.
  return " " + fitted(key, 15) + " " + std::string(text);
}

// ---- the fixed pages ----

HelpPage mapKeysPage() {
  // These 21 lines fill the page: one more would not be drawn, so a new key has to share a line or
  // replace one. Nothing ties the texts to the key tables in key_dispatcher.cpp, and a key changed
  // there must be changed here too.
  return {"THE MAP SCREEN",
          {
              keyLine("Arrow keys", "move the cursor 5 map pixels (read-out at the top left)"),
              keyLine("2 4 6 8", "move the cursor 20 map pixels (numeric pad)"),
              keyLine("Esc", "cursor back to the map centre"),
              keyLine("Enter", "hook the station under the cursor; Enter on it again unhooks"),
              keyLine("Ins", "put the hooked station where the cursor is (confirm with Y)"),
              keyLine("D", "delete the hooked station (nothing hooked: DIGIPEATERS list)"),
              keyLine("+ and -", "next / previous station: the cursor goes to it, panel shown"),
              keyLine("G", "go to the tracked station (your own when none is tracked)"),
              keyLine("PgUp / PgDn", "zoom out / in by 2, centred on the cursor"),
              keyLine("Ctrl-PgUp/PgDn", "zoom out / in by 8, centred on the cursor"),
              keyLine("Home", "re-centre the map on the cursor at the same range"),
              keyLine("End", "back to the saved view"),
              keyLine("1 3 5 7 9", "recall a stored view (1 = map list; MAP menu Save stores)"),
              keyLine("Space", "fresh map with all overlays off;  # or * keeps the overlays"),
              keyLine("F3 / F4", "halve / double the range up to which map borders are drawn"),
              keyLine("F9", "a view that holds every station"),
              keyLine("J", "show only the symbol types you choose"),
              keyLine("N", "next weather station"),
              keyLine("Tab", "redraw the status and flag lines"),
              keyLine("F1 or ?", "these pages;  on a page S: symbol chart, O: key window on map"),
              keyLine("Up / Down", "scroll the key window while it is open; other keys close it"),
          }};
}

// Full as well, with 21 lines. Keys that also work on the map, such as D and PgUp, are described
// here for what they do on a list.
HelpPage otherKeysPage() {
  return {"LIST SCREENS AND OTHER KEYS",
          {
              keyLine("A", "ALL: every beacon in order of receipt (hooked: that station)"),
              keyLine("L or >", "LATEST: newest beacon of each station (> whole lines)"),
              keyLine("P", "POSITIONS: every station with a position, and its markers"),
              keyLine("H", "HEARD log: packets per station per hour, last 24 hours"),
              keyLine("D", "DIGIPEATERS USED: each station's raw header (DX mode: DX mail)"),
              keyLine("V", "VIEW: the 20 newest raw packets; any other screen cancels"),
              keyLine("PgUp / PgDn", "on a list: page back / forward by 16 records"),
              keyLine("Up / Down", "on a list: move the yellow marker one line"),
              keyLine("Enter", "on a list: commands for the station at the marker"),
              keyLine("B   R", "bulletins screen;  read mail"),
              keyLine("S   T", "send a message;  transmit pending messages now"),
              keyLine("E   K", "remove answered messages;  delete the oldest message line"),
              keyLine("X", "transmit beacon, position, objects and messages now"),
              keyLine("U", "choose a stored UNPROTO path, then enter the path"),
              keyLine("Ctrl-N   Ctrl-S", "NETCON on (asks the cycle period) or off;  save a backup"),
              keyLine("Alt-B   Alt-G", "new beacon text;  grid-square position reports on/off"),
              keyLine("Alt-I   Alt-S", "special mode on/off;  SETUP menu"),
              keyLine("Alt-A   Alt-F", "DX calls list (off DX mode: AMTOR on/off);  DX-spot filter"),
              keyLine("Alt-E", "on the bulletins screen: erase the bulletins"),
              keyLine("F5", "DF fade point at the cursor (a new pass on Y)"),
              keyLine("Q", "quit: Q again quits, any other key goes back to VEXA"),
          }};
}

// With 20 lines this page has one row to spare. The 60 s in its last sentence is typed out and
// must follow kHelpPageSeconds if that changes.
HelpPage statusPage() {
  return {"THE STATUS LINES AND PROMPTS",
          {
              " Row 1   messages;  At hhmm  the time stamp (z = UTC);  ToGo: B beacon,",
              "         P position, O objects, M messages: seconds to the next send (2m =",
              "         2 minutes, >9 = 10 minutes or more);  OFF! = transmitting is off",
              " Row 23  | TNC  the second-port device (gps wx df spm hsp strts arnav) |",
              "         ScrnSvr screen saver | Morse WPM | P-rate read/send periods (s) |",
              "         dgps differential GPS | MYA TNC alias | BEEPS (beeps = off)",
              " Row 24  flag line, CAPITALS = on, lower case = off:  XMT transmit,",
              "         LOG beacon log, UP own objects sent, DR dead reckoning, CW Morse",
              "         ID (FREQ in DX mode), PFL 80-yard position filter (pfl = 30 ft),",
              "         BCNS beacons (othr other packets, *DX* cluster, *SPCL* special),",
              "         VHF or HF, FADE fading, VIA the UNPROTO path",
              " Row 25  menus, banners and warnings;  channel load from column 53",
              "",
              " MENUS take one key: the capital letter of an item.  Enter, or 20 s",
              " without a key, cancels the menu.",
              " A BLUE BOX on row 23 asks for a typed answer; Enter ends it.",
              " Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible:",
              " nothing is read, decoded or sent until you answer, so answer promptly.",
              " These help pages hold the station too; a page left for 60 s without a",
              " key returns to VEXA by itself.",
          }};
}

// ---- the menu pages ----

struct MenuKeys {
  // Has to equal the menu's name in allMenus() letter for letter, since menuHeading finds the
  // entry by comparing the two.
  std::string_view menu;
  std::string_view keys;  // how the menu is reached
};
// Keys parted by a comma are pressed one after the other: for PLOTS, M opens the MAP menu and P is
// the item there that opens PLOTS. A menu without an entry is still shown, but its heading gives
// no key.
constexpr MenuKeys kMenuKeys[] = {
    {"FILE", "F"},          {"INPUTS", "I"},          {"MAP", "M"},
    {"PLOTS", "M, P"},      {"OPERATIONS", "O"},      {"WX", "W"},
    {"CONTROLS", "C"},      {"CW COMMANDS", "C, W"},  {"SETUP", "Alt-S"},
    {"GPS OPTIONS", "Alt-S, G"},
};

// Menu and letter together make the key of an entry, because the same letter serves several menus:
// A stands under FILE, INPUTS, MAP, WX and GPS OPTIONS.
struct ItemHelp {
  std::string_view menu;
  char letter;
  std::string_view text;  // at most 22 characters, so a left-column line ends by column 39
};
// The order here has no effect on the pages, which follow the menu tables. An entry whose menu or
// letter matches no item there is simply never shown, so a renamed menu or a changed letter loses
// its text without any error.
constexpr ItemHelp kItemHelp[] = {
    {"FILE", 'A', "append a backup file"},     {"FILE", 'L', "load a backup file"},
    {"FILE", 'C', "change the map list"},      {"FILE", 'D', "DOS shell (EXIT back)"},
    {"FILE", 'O', "re-order the lists"},       {"FILE", 'R', "replay a track history"},
    {"FILE", 'S', "save a backup file"},       {"FILE", 'Z', "clear all station data"},
    {"INPUTS", 'A', "object at the cursor"},   {"INPUTS", 'D', "own DF bearing/signal"},
    {"INPUTS", 'M', "enter your position"},    {"INPUTS", 'P', "power, height and gain"},
    {"MAP", 'A', "swap to alternate maps"},    {"MAP", 'B', "draw the map borders"},
    {"MAP", 'H', "borders as a hierarchy"},    {"MAP", 'F', "FEATURES menu"},
    {"MAP", 'P', "PLOTS menu"},                {"MAP", 'O', "alternate map on top"},
    {"MAP", 'L', "map lock on/off"},           {"MAP", 'S', "save view in 3,5,7,9"},
    {"PLOTS", 'C', "CAP grid"},                {"PLOTS", 'D', "signal reports (DFS)"},
    {"PLOTS", 'O', "DFS over this map"},       {"PLOTS", 'H', "stations heard"},
    {"PLOTS", 'N', "stations not heard"},      {"PLOTS", 'F', "fading DF plot"},
    {"PLOTS", 'G', "grid squares"},            {"PLOTS", 'R', "range rings"},
    {"PLOTS", 'P', "power-height-gain"}, {"OPERATIONS", 'C', "GPS/WX/DF/TNC terminal"},
    {"OPERATIONS", 'D', "digipeater paths"},   {"OPERATIONS", 'F', "find a station"},
    {"OPERATIONS", 'P', "send a test packet"}, {"OPERATIONS", 'Q', "send ?VEXA? queries"},
    {"OPERATIONS", 'R', "replay tracks"},      {"OPERATIONS", 'U', "new UNPROTO path"},
    {"WX", 'A', "weather alarms"},             {"WX", 'G', "load NWS sites"},
    {"WX", 'L', "load an NWS data file"},      {"WX", 'Q', "send a ?WX? query"},
    {"WX", 'S', "show NWS sites"},             {"WX", 'E', "enter your weather"},
    {"CONTROLS", 'B', "show beacons"},         {"CONTROLS", 'R', "dead reckoning on/off"},
    {"CONTROLS", 'F', "fading on/off"},        {"CONTROLS", 'G', "beacon log on/off"},
    {"CONTROLS", 'O', "show other packets"},   {"CONTROLS", 'P', "position filter"},
    {"CONTROLS", 'U', "send own objects"},     {"CONTROLS", 'X', "transmit on/off"},
    {"CONTROLS", 'W', "CW COMMANDS menu"},     {"CONTROLS", 'D', "DX cluster mode"},
    {"CONTROLS", 'H', "HF operation"},         {"CONTROLS", 'V', "VHF operation"},
    {"CONTROLS", 'N', "today's forms on/off"},
    {"CW COMMANDS", 'E', "Morse ID on"},       {"CW COMMANDS", 'D', "Morse ID off"},
    {"CW COMMANDS", 'F', "FREQ switch (DX mode)"}, {"CW COMMANDS", 'S', "speed in WPM"},
    {"CW COMMANDS", 'T', "send a Morse test"}, {"SETUP", 'B', "beeps on/off"},
    {"SETUP", 'T', "re-initialise the TNC"},   {"SETUP", 'P', "second-port periods"},
    {"SETUP", 'V', "screen saver on/off"},     {"SETUP", 'W', "WIDE digipeating"},
    {"SETUP", 'Z', "time zone"},               {"SETUP", 'M', "magnetic variation"},
    {"SETUP", 'G', "GPS OPTIONS menu"},        {"SETUP", 'S', "save the settings"},
    {"GPS OPTIONS", 'A', "ARNAV receiver"},    {"GPS OPTIONS", 'D', "differential GPS"},
    {"GPS OPTIONS", 'I', "GGA sentences as info"}, {"GPS OPTIONS", 'K', "street-map output"},
    {"GPS OPTIONS", 'T', "set clock from GPS"}, {"GPS OPTIONS", 'H', "hardware single port"},
    {"GPS OPTIONS", 'N', "no GPS"},            {"GPS OPTIONS", 'S', "single-port mode"},
};

// An item without an entry gets an empty text and still appears on the page with its letter and
// prompt word. The view returned points into the fixed table, so it stays valid.
std::string_view itemText(std::string_view menu, char letter) {
  for (const auto& h : kItemHelp)
    if (h.menu == menu && h.letter == letter) return h.text;
  return "";
}

// The words of a prompt after its colon: "FILE CMDs: Append, ChgMpLst" gives Append, ChgMpLst.
std::vector<std::string> promptWords(std::string_view prompt) {
  std::vector<std::string> words;
  // A prompt without a colon is taken as words from its first character on.
  const size_t colon = prompt.find(':');
  std::string_view rest = colon == std::string_view::npos ? prompt : prompt.substr(colon + 1);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string word = trimBoth(rest.substr(0, comma));
    // Blank pieces, as between two commas, are dropped; itemWord relies on this when it takes the
    // first character of each word.
    if (!word.empty()) words.push_back(std::move(word));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return words;
}

// The prompt word that names an item: the first word that begins with the letter, else one where
// it is the only capital ("loG", "dR", "scrnsaVr"), else any that holds it.
std::string_view itemWord(const std::vector<std::string>& words, char letter) {
  // Counts the capitals A to Z in the word and wants exactly one, so "loG" passes for G but
  // "ChgMpLst", with three, does not pass for M.
  auto onlyCapital = [letter](std::string_view w) {
    return std::count_if(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) == 1 &&
           w.find(letter) != std::string_view::npos;
  };
  // Each rule is tried on all the words before the next, looser one starts; otherwise an early
  // word that merely holds the letter would win over a later one that begins with it. For M among
  // Append and ChgMpLst the first two rules find nothing and the third gives ChgMpLst. Letters are
  // compared with their case. The result points into the caller's words, which must outlive it.
  for (const std::string& w : words)
    if (w.front() == letter) return w;
  for (const std::string& w : words)
    if (onlyCapital(w)) return w;
  for (const std::string& w : words)
    if (w.find(letter) != std::string::npos) return w;
  return "";
}

std::string menuHeading(std::string_view name) {
  for (const auto& k : kMenuKeys)
    if (k.menu == name) return std::string(name) + " menu  (" + std::string(k.keys) + ")";
  return std::string(name) + " menu";
}

// One block per menu: the heading and a line per item, " A  Append      append a backup file".
std::vector<std::vector<std::string>> menuBlocks() {
  std::vector<std::vector<std::string>> blocks;
  for (const Menu& menu : allMenus()) {
    // The heading is the block's first line, so a menu of 8 items makes a block of 9 lines, and
    // menuPages counts it so.
    std::vector<std::string> block{menuHeading(menu.name)};
    const auto words = promptWords(menu.prompt);
    for (const MenuItem& item : menu.items) {
      block.push_back(" " + std::string(1, item.letter) + "  " +
                      fitted(itemWord(words, item.letter), kMenuWordWidth) + " " +
                      std::string(itemText(menu.name, item.letter)));
    }
    blocks.push_back(block);
  }
  return blocks;
}

// Flows the menu blocks down two columns a page, a blank line between blocks and a block kept
// in one column when it fits there.
std::vector<HelpPage> menuPages() {
  // Begins with one empty column, so that back() has something to refer to.
  std::vector<std::vector<std::string>> columns(1);
  for (const auto& block : menuBlocks()) {
    auto* column = &columns.back();
    // The extra line is the blank that parts this block from the one above; at the top of a column
    // there is none.
    const size_t needed = block.size() + (column->empty() ? 0 : 1);
    if (!column->empty() && column->size() + needed > static_cast<size_t>(kPageRows) &&
        block.size() <= static_cast<size_t>(kPageRows)) {
      columns.emplace_back();
      // The pointer must be taken afresh after each emplace_back, because the growing vector may
      // move its columns and leave the old pointer dangling.
      column = &columns.back();
    }
    if (!column->empty()) column->push_back("");
    for (const auto& line : block) {
      if (column->size() == static_cast<size_t>(kPageRows)) {
        columns.emplace_back();
        column = &columns.back();
      }
      column->push_back(line);
    }
  }
  std::vector<HelpPage> pages;
  // Columns are paired 0 with 1, 2 with 3 and so on; an odd last column gets a page with its right
  // half empty.
  for (size_t c = 0; c < columns.size(); c += 2) {
    HelpPage page{"MENUS: open with the key shown, press the item letter", {}};
    const auto& left = columns[c];
    // A named empty column, so that both branches below are existing objects and the reference
    // binds to one of them without copying a column.
    const std::vector<std::string> none;
    const auto& right = c + 1 < columns.size() ? columns[c + 1] : none;
    for (size_t r = 0; r < std::max(left.size(), right.size()); ++r) {
      // A left line too long for its column is kept whole (the page tests catch it), not cut.
      std::string line = r < left.size() ? left[r] : "";
      // The padding puts the right half at offset 40, screen column 41, also on rows where the
      // left column has already ended.
      if (line.size() < static_cast<size_t>(kMenuColumnWidth)) line.resize(kMenuColumnWidth, ' ');
      if (r < right.size()) line += right[r];
      // Takes off the padding where nothing follows on the right. A line that becomes empty is
      // still added, as it holds the place of a row.
      page.lines.push_back(trimRight(line));
    }
    pages.push_back(page);
  }
  return pages;
}

// ---- showing the pages ----

void drawPage(const HelpPage& page, int number, int count) {
  // The number is counted from 1, so the caller adds one to its index.
  clearScreen();
  setTextColours(14, 0);
  printAt(1, 1, fitted(" VEXA HELP  page " + std::to_string(number) + " of " +
                           std::to_string(count) + "   " + page.topic,
                       kTextColumns));
  setTextColours(15, 0);
  boxRows(1, 1, 0, kScreenWidth - 1, 11);
  int row = kHelpFirstRow;
  for (const auto& line : page.lines) {
    // Keeps the text off the rows below 23, whatever the length of the page; row 25 belongs to the
    // key line.
    if (row > kHelpLastRow) break;
    printAt(row++, 1, line.substr(0, std::min<size_t>(line.size(), kTextColumns)));
  }
  // On the last page any key ends the help, so the text no longer offers a next page and needs no
  // separate mention of Esc.
  printAt(25, 1, number < count
                     ? " Any key: next page   PgUp: back   S: symbol chart   O: key window   Esc: VEXA"
                     : " Any key: back to VEXA   PgUp: back   S: symbol chart   O: key window");
  boxRows(25, 25, 0, kScreenWidth - 1, 10);
}

// One key, or "" when none came within kHelpPageSeconds (absolute difference, so midnight ends it).
std::string waitForPageKey() {
  // Taken anew at each call: every page, and the symbol chart too, has its own full time-out.
  const float start = clockSeconds();
  for (;;) {
    // The key is read before the clock is looked at, so one that arrives just as the time runs out
    // still counts. It is returned as typed, and the callers have to test both cases of a letter.
    std::string key = readKey();
    if (!key.empty()) return key;
    // If the start was 86390 and the clock has gone round to 5, the difference is 86385 and the
    // wait ends. Without the absolute value it would be negative and the page would stay up for
    // nearly a day.
    if (std::fabs(clockSeconds() - start) > kHelpPageSeconds) return "";
    waitFor(0.05, [] { return keyWaiting(); });
  }
}

// The chart of every symbol, reached with S from any page; a key goes back to the page, the
// time-out ends the help as a page's does.
std::string showSymbolChartPage() {
  showSymbolChart();
  // Set after the chart is drawn, so that the screen name is "HELP" during the wait and
  // afterwards, whatever the chart did with it.
  app.currentScreen = "HELP";
  printAt(25, 1, " Any key: back to the help pages");
  boxRows(25, 25, 0, kScreenWidth - 1, 10);
  // Esc gets no special treatment here: the caller looks only for the empty string, so Esc on the
  // chart leads back to the page.
  return waitForPageKey();
}

// Extended keys come as a zero character followed by the scan code. The cast matters for codes
// above 127: where char is signed, 132 would read as -124 and never match.
bool isExtended(const std::string& key, int code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

}  // namespace

// The list is never empty, as the three fixed pages are always in it; showHelpScreens counts on
// that when it draws the first page.
std::vector<HelpPage> helpPages() {
  std::vector<HelpPage> pages{mapKeysPage(), otherKeysPage()};
  for (auto& page : menuPages()) pages.push_back(std::move(page));
  pages.push_back(statusPage());
  return pages;
}

std::string showHelpScreens() {
  const std::vector<HelpPage> pages = helpPages();
  const int count = static_cast<int>(pages.size());
  app.currentScreen = "HELP";
  // The pages wipe the message window off the screen. Left true, the flag would let E and K in
  // key_dispatcher.cpp still remove messages after the help, with no window to show them.
  app.messageScreenShown = false;
  int page = 0;
  for (;;) {
    drawPage(pages[page], page + 1, count);
    const std::string key = waitForPageKey();
    // Esc and the time-out are tested first and end the help from any page.
    if (key.empty() || key == "\x1b") return key;
    // Either case comes back as "O", the one form helpKey compares with before it opens the small
    // window.
    if (key == "o" || key == "O") return "O";
    if (key == "s" || key == "S") {
      // Only the time-out on the chart ends the help; after a key the loop draws the page again,
      // since the chart has overwritten it.
      if (showSymbolChartPage().empty()) return "";
      continue;  // the same page again
    }
    // Must stand before the last-page test, or PgUp there would close the help instead of going
    // back. On the first page the index stays 0 and the same page is drawn again.
    if (isExtended(key, scan::kPgUp) || isExtended(key, scan::kUp)) {
      page = std::max(page - 1, 0);
      continue;
    }
    // Reached by keys without a meaning of their own here, Down and PgDn among them. The key that
    // closes the last page is handed back, but helpKey does not run it as a command: Q pressed
    // here only leaves the help.
    if (page + 1 == count) return key;
    ++page;
  }
}
