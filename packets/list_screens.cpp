// The list screens and their paging: each screen clears the display, paints its banner and headings
// and prints one page of fixed-width records as they stand in the lists, so the headings line up
// with the record columns. Writes app.currentScreen, app.messageScreenShown and the page state of
// AppState; reads the lists. Called by the key dispatcher, the FILE menu, the cursor commands and the
// dispatcher (showListLine, printViewRing).
#include "packets/list_screens.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "packets/list_marker.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "tnc/line_sources.h"

namespace {

// Page state of the list screens (private to this module; read and moved through the accessors).

constexpr int kPageStep = 16;       // PgUp/PgDn move a page by 16 records
constexpr int kFirstListRow = 6;    // the row of the page's first record
constexpr int kLastListRow = 22;    // a page of 17 records ends here
constexpr int kLastFreeRow = 24;    // row 25 belongs to banners and messages
constexpr int kScreenColumns = 80;
constexpr int kMarkerColumn = 10;   // POSITIONS: the marker stands in the key's last column
constexpr int kCallColumns = 9;     // the callsign part of the key (columns 1-9)
constexpr int kBannerPixels = 32;   // banner height on EGA, scaled on CGA
constexpr int kViewLines = 20;      // the VIEW screen shows the 20 newest raw lines
constexpr int kFirstViewRow = 4;

// ---- texts of the screens ----

constexpr const char* kAllTitle = " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ";
constexpr const char* kAllDxTitle = " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ";
constexpr const char* kSpotsOnly = " spots only! ";
constexpr const char* kOtherWarning = "[*** While OTHERpkts is on, LOG is not updated ***]";
constexpr const char* kAllHeading = "STATION   RECVED BEACON TEXT";
constexpr const char* kAllDxHeading =
    "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME";
// Dashes under the spot fields: spotter 1-15, frequency 18-24, call 27-38, comment 40-69, time 71-75.
constexpr const char* kAllDxDashes =
    "---------------  -------  ------------ ------------------------------ -----";
constexpr const char* kOnlyFromStation = "ONLY FROM THE STATION ";

constexpr const char* kLatestTitle = " LATEST BCNS time of latest receipt ";
constexpr const char* kLatestDxTitle = " LATEST  packet  from  each  station  ";
constexpr const char* kHookHint = " Hook with cursr & Enter ";
constexpr const char* kLatestHeading =
    "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)";

constexpr const char* kHeardTitle = " HEARD LOG (per hour for last 24 hrs) ";
constexpr const char* kHelpHint = " Use F1 for HELP ";
constexpr const char* kHeardHeading = "Time(Hrs) ";
constexpr int kHeardSlotsShown = 23;  // the newest slot and the 22 before it

constexpr const char* kDigiTitle = " DIGIPEATERS USED (raw packet headers) ";
constexpr const char* kDigiHeading =
    "FROM>TO..,DIGI-1,DIGI-2*,DIGI-3....:      (* shows last digi heard by you)";
constexpr int kDigiFromWidth = 10;

constexpr const char* kDxMailTitle = " DX Active MAIL MESSAGES accumulated  ";
constexpr const char* kDxMailHeading = "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ";
constexpr const char* kDxMailDashes = "------  ------    --------  ----  -----  ----- -----------------------------";
constexpr int kDigiPathWidth = 70;

constexpr const char* kPositFineTitle = " P-Filter=30 ft and all WX/DF data will be saved ";
constexpr const char* kPositTitle = " POSITIONS  (80 yard Pos filter is on)  ";
constexpr const char* kGridBanner = "  POSIT VIA GRIDSQUARE  (";
constexpr const char* kPositHeading = "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ";
constexpr const char* kPositDashes =
    "--------- ------ ------- ------------------$--- --- ----------------------------";
constexpr const char* kLegendTop =
    " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ";
constexpr const char* kLegendBottom =
    " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set";
constexpr const char* kJustSymbol = "Just the selected station or object types are shown...";

// "--------  ------" and a space over the key and stamp columns, then dashes to column 80.
std::string keyStampDashes() { return "--------  ------ " + std::string(63, '-'); }

// ---- drawing helpers ----

// One whole screen row: the text cut or padded to 80 columns.
void printRow(int row, std::string_view text) {
  char cells[kScreenColumns];
  const size_t n = std::min(text.size(), sizeof cells);
  if (n > 0) std::memcpy(cells, text.data(), n);
  std::memset(cells + n, ' ', sizeof cells - n);
  printAt(row, 1, std::string_view(cells, sizeof cells));
}

// Prints a text over as many rows as it needs (80 columns each, at least one row), stopping at
// lastRow; returns the row after the last one printed.
int printWrapped(int row, std::string_view text, int lastRow) {
  do {
    if (row > lastRow) return row;
    printRow(row++, text.substr(0, std::min<size_t>(text.size(), kScreenColumns)));
    text.remove_prefix(std::min<size_t>(text.size(), kScreenColumns));
  } while (!text.empty());
  return row;
}

// A list count held inside its table (a damaged count from a file never reads past the table).
int heldCount(int count) { return std::clamp(count, 0, kListSlots - 1); }

// The screen row of list index `index` on a page starting at pageStart (row 6 = the page start).
int listRow(int index, int pageStart) { return index - pageStart + kFirstListRow; }

// The bottom message window takes the rows from 24 minus its line count down to 23 while it is
// shown.
int messageWindowLines() { return app.inCount + app.outCount; }
bool rowInMessageWindow(int row) {
  return app.messageScreenShown && row >= 24 - messageWindowLines() && row <= 23;
}

// The frame of every list screen: a cleared screen, the screen's name, no message window, and
// the banner in the screen's colour.
void drawFrame(std::string_view screenName, int colour) {
  clearScreen();
  app.currentScreen = std::string(screenName);
  app.messageScreenShown = false;
  const int bannerHeight = static_cast<int>(kBannerPixels * app.verticalScale);
  drawLine(0, 0, kScreenWidth - 1, bannerHeight, colour, LineShape::FilledBox);
}

void drawHeadings(std::string_view top, std::string_view dashes) {
  printRow(4, top);
  printRow(5, dashes);
}

template <int N>
std::string_view callColumns(const FixedText<N>& r) { return col(r, 1, kCallColumns); }

// ---- the ALL screen ----

void drawAllFrame() {
  drawFrame("ALL", 12);
  if (app.dxClusterMode) {
    printAt(2, 3, kAllDxTitle);
    if (app.dxSpotFilter == 1) printAt(2, 60, std::string(" HF ") + kSpotsOnly);
    if (app.dxSpotFilter == 2) printAt(2, 60, std::string(" VHF") + kSpotsOnly);
  } else {
    printAt(2, 4, kAllTitle);
  }
  if (!app.beaconsShown) printAt(3, 30, kOtherWarning);
  if (app.dxClusterMode) drawHeadings(kAllDxHeading, kAllDxDashes);
  else drawHeadings(kAllHeading, keyStampDashes());
}

// Every ALL record whose columns 1-9 equal `call`, from row 6 on; whole right-trimmed records
// (wrapped over rows) or their first 80 columns. Stops at the last free row.
int printStationRecords(std::string_view call, bool wholeRecord) {
  int row = kFirstListRow;
  const int count = heldCount(app.allCount);
  for (int i = 1; i <= count && row <= kLastFreeRow; ++i) {
    const Record120& r = app.allList[i];
    if (callColumns(r) != call) continue;
    if (wholeRecord) row = printWrapped(row, r.trimmed(), kLastFreeRow);
    else printRow(row++, col(r, 1, kScreenColumns));
  }
  return row;
}

// ---- POSITIONS rows ----

// The marker of P-list entry i: "#" marked for special display, "A" alarm, "T" tracked (the later
// one wins), else a space.
char positMarker(int i) {
  char marker = ' ';
  if (i >= 0 && i < kListSlots && app.specialMark[i] != 0) marker = '#';
  if (i == app.alarmIndex) marker = 'A';
  if (i == app.trackedIndex) marker = 'T';
  return marker;
}

// A P-list record as POSITIONS shows it: columns 1-9, the marker, columns 11-80.
std::string positRowText(std::string_view record, int index) {
  std::string row = fitted(record, kScreenColumns);
  row[kMarkerColumn - 1] = positMarker(index);
  return row;
}

void drawPositFrame() {
  drawFrame("POSITS", app.positionFilter ? 1 : 3);
  printAt(2, 3, app.positionFilter ? kPositFineTitle : kPositTitle);
  printAt(2, 54, kHookHint);
  if (app.gridReportMode) {
    const int bannerHeight = static_cast<int>(kBannerPixels * app.verticalScale);
    drawLine(8, 0, 8 * (1 + static_cast<int>(std::string_view(kGridBanner).size())), bannerHeight, 12,
             LineShape::FilledBox);
    printAt(2, 2, kGridBanner);
  }
  drawHeadings(kPositHeading, kPositDashes);
}

// ---- heard-log cells ----

// A number as two right-aligned characters (the last two when longer).
std::string twoColumns(int n) {
  std::string s = std::to_string(n);
  if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
  return s.substr(s.size() - 2);
}

// The hour slots the heard log shows: the current one first, back to at most 22 before it,
// never below slot 1 (none right after a clear).
int newestSlot() { return std::clamp(app.heardHour, 0, kHeardHours - 1); }
int oldestSlot() { return std::max(1, newestSlot() - (kHeardSlotsShown - 1)); }

}  // namespace

// ---- page state ----

// ---- paging ----

int pageLines(int& pageStart, int count) {
  count = heldCount(count);
  // A start beyond the list (PgDn past the end, or a list that shrank) steps back page by page.
  if (pageStart > count) pageStart -= (pageStart - count + kPageStep - 1) / kPageStep * kPageStep;
  if (pageStart < 0) pageStart = 0;
  app.pageEnd = std::min(pageStart + kPageStep, count);
  if (count > kPageStep) {
    const int page = (pageStart + 14) / kPageStep + 1;
    const int pages = count / kPageStep + 1;
    printAt(5, 71, "Pg" + formatNumber(page) + "of" + formatNumber(pages));
  }
  moveTextCursor(kFirstListRow, 1);
  return app.pageEnd;
}

bool pageKey(int direction) {
  const int step = direction < 0 ? -kPageStep : kPageStep;
  const std::string& screen = app.currentScreen;
  if (screen == "LSL") {
    app.latestPageStart += step;
    showLatestScreen(app.fullLines);
  } else if (screen == "LSH") {
    app.latestPageStart += step;
    showHeardScreen();
  } else if (screen == "LSD") {
    app.latestPageStart += step;
    showDigiScreen();
  } else if (screen == "POSITS") {
    app.plistPageStart += step;
    showPositScreen();
  } else if (screen == "ALL") {
    app.allPageStart += step;
    showAllScreen();
  } else if (screen == "DXmsgs") {
    app.dxMailPageStart += step;
    showDxMailScreen();
  } else if (screen.rfind("LS", 0) == 0) {
    // Other list screens page their own lists; the keys never zoom the map there.
  } else {
    return false;
  }
  return true;
}

// ---- page rows ----

void printLatestLines(int fromIndex) {
  const int count = heldCount(app.latestCount);
  const int start = app.latestPageStart;
  const int last = std::min(app.pageEnd, count);
  if (!app.fullLines) {
    for (int i = std::max(fromIndex, start); i <= last; ++i)
      printRow(listRow(i, start), col(app.latestList[i], 1, kScreenColumns));
    if (last == count && listRow(last + 1, start) <= kLastFreeRow) printRow(listRow(last + 1, start), "");
    return;
  }
  // Whole records take as many rows as they need, so the page is printed from its start.
  int row = kFirstListRow;
  for (int i = start; i <= last && row <= kLastFreeRow; ++i)
    row = printWrapped(row, app.latestList[i].trimmed(), kLastFreeRow);
  if (last == count && row <= kLastFreeRow) printRow(row, "");
}

void printPositLines(int fromIndex) {
  const int count = heldCount(app.plistCount);
  const int last = std::min(app.pageEnd, count);
  for (int i = std::max(fromIndex, app.plistPageStart); i <= last; ++i)
    printRow(listRow(i, app.plistPageStart), positRowText(app.plist[i].view(), i));
  if (last == count && listRow(last + 1, app.plistPageStart) <= kLastFreeRow)
    printRow(listRow(last + 1, app.plistPageStart), "");
}

// ---- the screens ----

void showAllScreen() {
  drawAllFrame();
  const bool hooked = app.hookedIndex >= 0 && app.hookedIndex <= heldCount(app.plistCount);
  if (hooked) {
    // The page gives way to every beacon of the hooked station.
    printStationRecords(callColumns(app.plist[app.hookedIndex]), false);
    return;
  }
  pageLines(app.allPageStart, app.allCount);
  for (int i = app.allPageStart; i <= app.pageEnd; ++i) {
    // Slot 0 of ALL holds no beacon.
    printRow(listRow(i, app.allPageStart), i == 0 ? std::string_view() : col(app.allList[i], 1, kScreenColumns));
  }
}

void showAllOfStation(std::string_view key) {
  const std::string call = fitted(key, kCallColumns);
  drawAllFrame();
  const std::string title = kOnlyFromStation + call;
  printAt(2, 18, title);
  drawLine(17 * 8 - 2, rowTop(2), (17 + static_cast<int>(title.size())) * 8 + 1, rowBottom(2), 10,
           LineShape::Box);
  const int row = printStationRecords(call, true);
  if (row <= kLastFreeRow) printRow(row, "");
}

void showLatestScreen(bool wholeLines) {
  app.fullLines = wholeLines;
  drawFrame("LSL", 2);
  printAt(2, 5, app.dxClusterMode ? kLatestDxTitle : kLatestTitle);
  printAt(2, 54, kHookHint);
  drawHeadings(kLatestHeading, keyStampDashes());
  pageLines(app.latestPageStart, app.latestCount);
  printLatestLines(app.latestPageStart);
  placeListMarker(kMarkerLatestX);
}

void showHeardScreen() {
  drawFrame("LSH", 4);
  printAt(2, 5, kHeardTitle);
  printAt(2, 60, kHelpHint);
  std::string labels = kHeardHeading;
  for (int h = newestSlot(); h >= oldestSlot(); --h) labels += twoColumns(heardHourLabel(h)) + " ";
  drawHeadings(labels, "--------- " + std::string(70, '-'));

  const int count = heldCount(std::min(app.latestCount, kHeardRows - 1));
  pageLines(app.latestPageStart, count);
  // Row 6 is the own entry's place when the page starts at 0; the own row holds hour labels.
  int row = kFirstListRow;
  for (int i = app.latestPageStart; i <= app.pageEnd; ++i) {
    row = listRow(i, app.latestPageStart);
    std::string text;
    if (i > 0) {
      text = std::string(recordKey(app.latestList[i]));
      for (int h = newestSlot(); h >= oldestSlot(); --h) {
        const int n = heardCount(i, h);
        text += n == 0 ? " . " : twoColumns(n) + " ";
      }
    }
    printRow(row, text);
  }
  if (row + 1 <= kLastFreeRow) printRow(row + 1, "");
  placeListMarker(kMarkerHeardX);
}

void showDigiScreen() {
  // In DX mode the header table holds the cluster's mail listing: its screen stands in.
  if (app.dxClusterMode) {
    showDxMailScreen();
    return;
  }
  drawFrame("LSD", 6);
  printAt(2, 5, kDigiTitle);
  drawHeadings(kDigiHeading, std::string(kScreenColumns, '-'));
  pageLines(app.latestPageStart, app.latestCount);
  for (int i = app.latestPageStart; i <= app.pageEnd; ++i) {
    std::string text;
    const std::string header = rawHeaderText(app.rawHeaders[i]);
    if (!header.empty()) {
      const size_t gt = std::min(header.find('>'), header.size());
      std::string from = header.substr(0, gt);
      if (from.size() < kDigiFromWidth) from.resize(kDigiFromWidth, ' ');
      text = from + trimRight(std::string_view(header).substr(gt)).substr(0, kDigiPathWidth);
    }
    printRow(listRow(i, app.latestPageStart), text);
  }
  printRow(24, " Your ALIAS is " + app.tncAlias + "   |   Your Unproto digipath is via " +
                   app.unprotoPath);
  boxRows(24, 24, 0, kScreenWidth - 1, 14);
  placeListMarker(kMarkerHeardX);
}

void showDxMailScreen() {
  drawFrame("DXmsgs", 6);
  printAt(2, 5, kDxMailTitle);
  drawHeadings(kDxMailHeading, kDxMailDashes);
  pageLines(app.dxMailPageStart, std::clamp(app.dxMailCount, 0, kDxMailCapacity));
  // Slot 0 holds no listing line.
  for (int i = app.dxMailPageStart; i <= app.pageEnd; ++i)
    printRow(listRow(i, app.dxMailPageStart), i == 0 ? std::string_view() : app.rawHeaders[i].view());
}

void showPositScreen() {
  drawPositFrame();
  pageLines(app.plistPageStart, app.plistCount);
  printPositLines(app.plistPageStart);

  printAt(25, 54, "Track Memory is" + formatNumber(std::max(app.trackCount, 0) / 2) + "% full.");
  drawLine(53 * 8 - 4, rowTop(25), kScreenWidth - 1, rowBottom(25), 4, LineShape::Box);
  printRow(23, kLegendTop);
  printRow(24, kLegendBottom);
  boxRows(23, 24, 0, kScreenWidth - 1, 14);
  placeListMarker(kMarkerLatestX);
}

void showSymbolScreen(char symbol) {
  drawPositFrame();
  int row = kFirstListRow;
  const int count = heldCount(app.plistCount);
  for (int i = 0; i <= count && row <= kLastListRow; ++i)
    if (plistSymbol(app.plist[i]) == symbol) printRow(row++, positRowText(app.plist[i].view(), i));
  printRow(24, kJustSymbol);
  boxRows(24, 24, 0, kScreenWidth - 1, 14);
}

// With two line sources each line begins with its source: "RF  " the radio, "NET " the feed; an
// "=" marks a packet the other source gave just before (shown, not counted again).
static std::string viewSourceMark(char source) {
  switch (source) {
    case 'R': return "RF  ";
    case 'r': return "RF =";
    case 'F': return "NET ";
    case 'f': return "NET=";
    default: return "    ";
  }
}

void printViewRing() {
  const int next = std::clamp(app.viewRingIndex, 0, kViewRingUsed - 1);
  const bool marked = twoLineSources();
  for (int k = 1; k <= kViewLines; ++k) {
    const int slot = (next + k) % kViewRingUsed;
    if (marked) printRow(kFirstViewRow + k - 1, viewSourceMark(app.viewRingSource[slot]) + app.viewRing[slot].trimmed());
    else printRow(kFirstViewRow + k - 1, app.viewRing[slot].view());
  }
}

void showViewScreen() {
  clearScreen();
  app.currentScreen = "VIEW";
  app.messageScreenShown = false;
  showViewBanner();
  printViewRing();
}

// ---- in-place update ----

void showListLine(std::string_view record, std::string_view kind, bool duplicate) {
  const std::string_view screen = app.currentScreen;
  const bool onLatest = screen == "LSL" && kind == "Bcn";
  const bool onPosits = screen == "POSITS" && kind == "Pos";
  if (onLatest || onPosits) {
    const int index = onLatest ? app.latestIndex : app.plistIndex;
    if (index < 0 || index >= kListSlots) return;
    if (onLatest && app.fullLines) {
      // Whole records take a varying number of rows: the page is printed again.
      printLatestLines(app.latestPageStart);
      return;
    }
    const int row = listRow(index, onLatest ? app.latestPageStart : app.plistPageStart);
    // Only rows of the page: never the banner, the headings or the rows below the page.
    if (row < kFirstListRow || row > kLastListRow || rowInMessageWindow(row)) return;
    if (onLatest) printRow(row, record.substr(0, std::min<size_t>(record.size(), kScreenColumns)));
    else printRow(row, positRowText(record, index));
    return;
  }
  if (duplicate) return;
  // kind + ":" + the record's first 75 columns, padded to the whole row.
  char text[kScreenColumns];
  size_t n = std::min(kind.size(), sizeof text);
  std::memcpy(text, kind.data(), n);
  if (n < sizeof text) text[n++] = ':';
  const size_t shown = std::min({record.size(), size_t{75}, sizeof text - n});
  std::memcpy(text + n, record.data(), shown);
  std::memset(text + n + shown, ' ', sizeof text - n - shown);
  printRowInBox(24, std::string_view(text, sizeof text), 10);
}

void orderLists() {
  clearScreen();
  moveTextCursor(1, 1);
  printLine("Ordering LATEST list with latest last.");
  orderLatestList();
  printLine("Now ordering POSITS list with latest last.");
  orderPlist();
  showLatestScreen();
}
