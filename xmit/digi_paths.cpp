// The path table's menu (select, save, list), the path advice pages and the WIDE alias. The table
// itself is saved with the configuration (lines 47-59); these only change it in memory.
#include "xmit/digi_paths.h"

#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"

namespace {

// Puts the TNC in command mode; every command sequence here starts with it and ends with "conv",
// which returns the TNC to converse mode.
const char kCtrlC[] = "\x03";
// Entries run from 1 to 13, so entry 0 is never touched here, and kPathKeyLetters must hold at
// least 13 letters: letter i - 1 belongs to entry i.
constexpr int kPathEntries = 13;
constexpr int kPathColumn = 3;  // the path follows the key letter and ":"

const char kSelectMenu[] =
    "SELECT: N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay, (List,saVe)";
const char kSaveMenu[] = "SAVE WHICH?  N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay";

bool blankEntry(int i) { return app.pathTable[static_cast<size_t>(i)].trimmed().empty(); }

void showInPromptBox(std::string_view text) {
  openPromptBox();
  printText(text);
}

// saVe: the path in use goes into the entry of the key letter answered.
void savePath() {
  // The box shows the entry as read back from the table, not the text that was assigned. An answer
  // that matches no key letter changes nothing and leaves "LOADED " with no path after it.
  const std::string answer = menuPrompt(kSaveMenu);
  std::string loaded;
  for (int i = 1; i <= kPathEntries; ++i) {
    // The size test comes first because an empty answer has no answer[0] to compare.
    if (answer.size() == 1 && answer[0] == kPathKeyLetters[static_cast<size_t>(i - 1)]) {
      Record64& entry = app.pathTable[static_cast<size_t>(i)];
      entry.assign(answer + ":" + app.unprotoPath);
      loaded = entry.trimmed();
    }
  }
  showInPromptBox("LOADED " + loaded);
}

// List: the entries that hold a path, in table order.
void listPaths() {
  clearScreen();
  app.messageScreenShown = false;
  app.currentScreen = "DIGipath";
  drawLine(0, 0, 639, static_cast<int>(32 * app.verticalScale), 9, LineShape::FilledBox);
  printAt(2, 3, " DIGIPEATER PATHS SAVED ");
  // The row advances only for entries printed, so blank ones leave no gap; a full table ends on
  // row 16.
  int row = 4;
  for (int i = 1; i <= kPathEntries; ++i)
    if (!blankEntry(i)) printAt(row++, 1, app.pathTable[static_cast<size_t>(i)].trimmed());
}

// A letter: the first stored entry that begins with it becomes the TNC's path.
void selectPath(const std::string& answer) {
  for (int i = 1; i <= kPathEntries; ++i) {
    const Record64& entry = app.pathTable[static_cast<size_t>(i)];
    // One column is compared with the whole answer, so an answer of two or more characters matches
    // no entry.
    if (blankEntry(i) || col(entry, 1, 1) != answer) continue;
    // Trimmed because the rest of the record is padding that would otherwise go out with the
    // command. An entry "N:WIDE,WIDE" gives "UNPROTO VEXA VIA WIDE,WIDE".
    app.unprotoPath = trimRight(col(entry, kPathColumn, 64));
    sendToTnc(kCtrlC);
    tncDelay(0.1f);
    sendToTnc("UNPROTO VEXA VIA " + app.unprotoPath);
    tncDelay(0.1f);
    sendToTnc("conv");
    return;
  }
  // Reached only when no entry matched, since a match returns above; the path in use and the TNC
  // are then unchanged.
  showInPromptBox("NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.");
}

// The length of this table moves the closing lines of the page: 14 lines fill rows 4-17 and put
// those on rows 19 and 20. More than 16 lines would push them past the box, which is fixed at row
// 22.
const char* const kVhfAdvice[] = {
    " VHF:  every digipeater in your path sends each of your packets once more, so",
    " every hop you add multiplies the load you put on the channel.  Use the",
    " shortest path that reaches the stations you want to reach.",
    "",
    " RELAY  is answered by nearby home stations and fill-in digipeaters.  Use it",
    "        only as the FIRST hop, when you cannot hear a WIDE digipeater directly.",
    " WIDE   is answered by the high, wide-area digipeaters.  A fixed station that",
    "        hears one needs no RELAY:  VIA WIDE  or  VIA WIDE,WIDE.",
    " Mobiles and portables:  VIA RELAY,WIDE  covers the area around you.",
    " A digipeater's own call (N0ABC,WIDE) sends your packets the way you choose.",
    "",
    " More than three hops seldom helps, and long paths tie up the net for all.",
    " Never put GATE in a VHF path:  it forces every packet out onto HF.",
    " With NONE your packets reach only the stations that hear you directly.",
};

const char* const kHfAdvice[] = {
    " HF:  the channel is slow (300 baud) and every repeat holds the frequency for",
    " stations thousands of miles apart.  Send your packets direct:  NONE is the",
    " normal HF path.",
    "",
    " ECHO   is the alias of HF stations that repeat packets.  Use one ECHO only",
    "        to reach a station you cannot work directly, never as a habit.",
    " GATE   is answered by the HF-to-VHF gateways, which send your packet again",
    "        on their local VHF net.  Boats and mobiles use it to report home;",
    "        use it sparingly, and never from VHF.",
    "",
    " Keep your packets short and your beacons rare:  one HF frequency is shared",
    " by the whole country.",
};

}  // namespace

void pathTableMenu() {
  const std::string answer = menuPrompt(kSelectMenu);
  // V and L are taken before the table is searched, so neither can serve as the key letter of an
  // entry. An empty answer only redraws the flag line.
  if (answer == "V") savePath();
  else if (answer == "L") listPaths();
  else if (!answer.empty()) selectPath(answer);
  drawFlagLine();
}

void showPathAdvice() {
  clearScreen();
  app.messageScreenShown = false;
  app.currentScreen = "VIA";
  printAt(2, 1, " UNPROTO DIGIPEATER CONSIDERATIONS:");
  int row = 4;
  if (app.hfMode) {
    for (const char* line : kHfAdvice) printAt(row++, 1, line);
  } else {
    for (const char* line : kVhfAdvice) printAt(row++, 1, line);
  }
  ++row;
  printAt(row++, 1, " Up to 13 paths can be saved and chosen with one key:  OPERATIONS (O),");
  printAt(row, 1, " Digipath (D), then a path's letter, saVe (V) the path in use, or List (L).");
  drawLine(0, 0, 639, rowBottom(22), 14, LineShape::Box);
}

void setWideAlias() {
  clearScreen();
  app.currentScreen = "WIDE";
  const char* const kExplanation[] = {
      " SETTING THIS STATION'S TNC TO THE ALIAS WIDE",
      "",
      " Your TNC's alias (MYA) becomes WIDE for this run of VEXA:  it then repeats",
      " every packet that asks for a WIDE digipeater.  Only a station with a high,",
      " wide-area location should do this, in agreement with the other digipeater",
      " operators of the area.",
      "",
      " The alias stays WIDE after you leave VEXA, as long as the TNC is not",
      " initialised again (SETUP, TNC, or the next start of VEXA sets it back).",
      "",
      " While this station is WIDE, its own symbol on the map shows in green.",
  };
  int row = 2;
  for (const char* line : kExplanation) printAt(row++, 1, line);
  drawLine(0, 0, 639, rowBottom(21), 11, LineShape::Box);

  printAt(18, 2, "PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)");
  // Either case of Y proceeds; any other result leaves the alias, the TNC and the own record as
  // they were.
  if (upperCase(waitForKey(20)) == "Y") {
    printAt(18, 64, "Y");
    printAt(20, 2, "YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using Ctrl-T");
    printAt(21, 2, "and set MYA RELAY, or hit ctrl-I to re-initialize your TNC.");
    sendToTnc(kCtrlC);
    tncDelay(0.02f);
    sendTncCommand("MYA WIDE");
    sendTncCommand("conv");
    // Clears columns 60-80 of row 1.
    blankAt(1, 60, 21);
    // Starts at column 45 so that column 44, where a weather report puts its "_", keeps its
    // character; the 35 characters end at column 79.
    setCol(app.plist[0], 45, "WIDE area VEXA digi (manually set) ");
    // Records the alias as sent; no reply from the TNC is checked here.
    app.tncAlias = "WIDE";
  }
  drawLine(0, 0, 639, rowBottom(21), 14, LineShape::Box);
}
