// The cursor and read-out, hook and panel, stepping, going to and re-positioning stations, the
// list marker and the list commands, Find, auto-tracking and the alarm display, and the cursor
// keys. Writes app.cursorLat/Lon, app.hookedIndex, app.trackedIndex, app.alarmIndex, the alarm
// flags, app.mapView, and the cursor and highlight pixels, cursor text, step index and help window
// line of AppState.
#include "map/tracking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/object_editor.h"
#include "map/projection.h"
#include "nav/locator.h"
#include "nav/position_text.h"
#include "packets/list_marker.h"
#include "packets/list_screens.h"
#include "packets/report_decoding.h"
#include "platform/console.h"

namespace {


// Text rows count from 1, so row r lies between the pixel lines (r - 1) * h() and r * h(); the box
// round row 22 therefore runs from 21 * h() to 22 * h().
int h() { return app.rowHeight; }

// Rounds to the nearest pixel. NaN gets a far off-screen value and the rest is held to the 16-bit
// range first, because converting NaN or an out-of-range double to int is undefined.
int toPixel(double v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

bool onListScreen() { return startsWith(app.currentScreen, "LS"); }

// A decoded position. The panel and go-to code reads latitude and longitude both exactly 0 as "no
// position"; a 0 in one of them alone is still a place.
struct Fix {
  float lat = 0, lon = 0;
  char type = ' ', symbol = ' ';
};
// Does no bounds check: the index must already satisfy validEntry or come from a loop with the
// same limits.
Fix entryFix(int i) {
  Fix f;
  parsePosition(app.plist[static_cast<size_t>(i)], f.type, f.lat, f.lon, f.symbol);
  return f;
}

// plistCount is the highest index in use, not a number of entries: with plistCount 3, entries 0 to
// 3 are valid. Entry 0 is the own station, so 0 passes even when nothing else is stored.
bool validEntry(int i) { return i >= 0 && i <= app.plistCount && i < kListSlots; }

// The LATEST index of a key without touching latestIndex (a packet may be in the middle of its
// handlers when the panel is shown); -1 when absent.
int latestOf(std::string_view key) {
  // The bound is inclusive because latestCount, too, is the last index in use. The first match
  // wins.
  for (int i = 0; i <= app.latestCount && i < kListSlots; ++i)
    if (recordKey(app.latestList[static_cast<size_t>(i)]) == key) return i;
  return -1;
}

// Waits for one key on row 25's text, at most 20 s like every one-key prompt; upper-cased.
std::string oneKey() {
  const float start = clockSeconds();
  std::string key;
  // readKey gives an empty string when no key is ready, so the loop sleeps in steps of up to 0.05
  // s that a waiting key cuts short. After 20 s it leaves with the key still empty.
  while (key.empty()) {
    key = readKey();
    if (!key.empty() || clockSeconds() - start > 20) break;
    waitFor(0.05, [] { return keyWaiting(); });
  }
  // Enter counts as no answer, so callers see the same empty text as after a timeout.
  if (key == "\r") key.clear();
  // The answer also replaces app.lastKey, which gotoStation reads to decide whether to re-centre
  // the map.
  app.lastKey = upperCase(key);
  return app.lastKey;
}

// The help window at rows 1-3 for app.helpWindowTop; 0 (closed) draws the cursor read-out instead.
void showHelpWindow() {
  // Tops up to 31 are accepted, and top 31 shows texts 31, 32 and 33. A line beyond the end of the
  // texts is printed as blanks rather than read.
  if (app.helpWindowTop > 0 && app.helpWindowTop < 32) {
    const std::vector<std::string>& lines = helpWindowLines();
    for (int k = 0; k < 3; ++k) {
      const size_t line = static_cast<size_t>(app.helpWindowTop + k);
      printAt(1 + k, 1, fitted(line < lines.size() ? lines[line] : std::string(), 16));
    }
    drawLine(0, 0, 126, 3 * h(), 12, LineShape::Box);
  } else {
    drawCursor();
  }
}

// Up (-1) and Down (+1) while the window is open: three lines, cycling; false when it is closed.
bool scrollHelp(int d) {
  // Returning false lets upKey and downKey pass the key on to the list marker or the cursor.
  if (helpTop() == 0) return false;
  // From 1 the steps of three give 1, 4, ... 31. Down from 31 makes 34, which wraps to 1; Up from
  // 1 makes -2, which wraps to 31. The window thus stays on the same groups of three in both
  // directions.
  app.helpWindowTop += 3 * d;
  if (app.helpWindowTop < 0) app.helpWindowTop = 31;
  if (app.helpWindowTop > 33) app.helpWindowTop = 1;
  showHelpWindow();
  return true;
}

// Moves the cursor by a number of map pixels east and north (the same step, in degrees, on both
// axes) and redraws it on the map.
void moveCursor(float east, float north) {
  const float v = verticalPixelsPerDegree();
  // Written as a negated test so that NaN is refused along with zero and negative scales, before
  // the divisions below.
  if (!(v > 0)) return;
  // Longitude grows to the west here, so a move east subtracts. At 50 pixels per degree, 5 pixels
  // east lower the longitude by 0.1.
  app.cursorLon -= east / v;
  app.cursorLat += north / v;
  if (app.currentScreen == "MAP") drawCursor();
}

// The range a station is shown at by the S command: limited to at most `a`, then at least `b`.
void limitRangeForSymbol(char symbol) {
  // For most symbols the range ends between 8 and 64: 300 becomes 64 and 2 becomes 8. With both
  // limits equal, as for 'c', the range is forced to exactly 1024.
  float a = 64, b = 8;
  if (symbol == 'c') a = b = 1024;
  if (symbol == 'i') a = 1024, b = 512;
  if (symbol == 'q') a = 512, b = 128;
  // A reference, so the assignment changes the map view itself; the caller must redraw for it to
  // show.
  float& range = app.mapView.range;
  range = std::max(std::min(range, a), b);
}

// The first entry of a page stands on row 6. Entry 35 on the page starting at 32 is on row 9,
// boxed from 8 * h() to 9 * h().
void boxListLine(int index, int pageStart) {
  const int row = index - pageStart + 6;
  drawLine(0, (row - 1) * h(), 639, row * h(), 14, LineShape::Box);
}

}  // namespace

// ---- main loop and key handler calls ----

void refreshCursorReadout() {
  // On another screen the pending read-out is dropped, since drawing it there would paint over
  // that screen's first rows.
  if (app.currentScreen == "MAP") drawCursor();
  else app.cursorReadoutPending = false;
}

void clearSelectedStation() {
  app.hookedIndex = -1;
  resetMapDrawingSwitches();
}

void bringStationOnScreen(int index) {
  if (validEntry(index)) gotoStation(index);
}

// ---- cursor ----

const std::string& cursorPositionText() { return app.cursorText; }

void drawCursor() {
  // The old circle has to be blacked out before cursorPixel is overwritten, as this is the record
  // of where it was drawn. The set flag skips this when no circle has been drawn yet.
  if (app.cursorPixel.set) drawCircle(app.cursorPixel.x, app.cursorPixel.y, 4, 0);
  app.cursorPixel = PixelMark{toPixel(lonToX(app.cursorLon)), toPixel(latToY(app.cursorLat)), true};
  drawCircle(app.cursorPixel.x, app.cursorPixel.y, 4, 14);
  std::string latText, lonText;
  formatPosition(app.cursorLat, app.cursorLon, latText, lonText);
  // The text is refreshed even when the read-out below is put off, because repositionHooked takes
  // the new position from it.
  app.cursorText = latText + "/" + lonText;
  // While keys arrive in quick succession the printing is skipped and left pending for
  // refreshCursorReadout. The absolute value lets a clock that jumped back count as elapsed time
  // too.
  if (std::fabs(clockSeconds() - app.lastKeyTime) > 0.1f) {
    const std::string range = "  " + numberText(app.mapView.range);
    printAt(1, 1, " Rng" + range.substr(range.size() - 4) + " Miles  ");
    printAt(2, 1, " Lat  " + latText);
    printAt(3, 1, " Lon " + lonText);
    drawLine(0, 0, 126, 3 * h(), 12, LineShape::Box);
    app.cursorReadoutPending = false;
  } else {
    app.cursorReadoutPending = true;
  }
}

// ---- hook and panel ----

void hookAtCursor() {
  app.plistIndex = -1;
  // The same tolerance in degrees applies to both axes: at a range of 64 it is 0.0512 degrees.
  const float limit = app.mapView.range * 0.0008f;
  int found = -1;
  // Searching from the highest index down makes the later entry win where several stations share a
  // place.
  for (int i = std::min(app.plistCount, kListSlots - 1); i >= 0; --i) {
    const Fix f = entryFix(i);
    if (std::fabs(f.lat - app.cursorLat) < limit && std::fabs(f.lon - app.cursorLon) < limit) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    printAt(22, 1, "Nothing found...");
    drawLine(0, 21 * h(), 128, 22 * h(), 10, LineShape::Box);
    app.hookedIndex = -1;
    blankAt(25, 1, 80);
    return;
  }
  app.plistIndex = found;
  // hookedIndex has to be settled before showStationPanel, which compares it with the entry to
  // choose title, colour and the row 25 text.
  if (found != app.hookedIndex) {
    app.hookedIndex = found;
  } else {
    // A second Enter on the same station releases it and also ends the alarm display, whichever
    // station raised the alarm.
    app.hookedIndex = -1;
    app.alarmPending = false;
    app.alarmShown = false;
  }
  showStationPanel(found);
}

void showStationPanel(int i) {
  if (!validEntry(i)) return;
  const Record80& record = app.plist[static_cast<size_t>(i)];
  const Fix f = entryFix(i);
  if (f.lat != 0 || f.lon != 0) {
    app.cursorLat = f.lat;
    app.cursorLon = f.lon;
  } else {
    app.cursorLat = app.mapView.latitude;
    app.cursorLon = app.mapView.longitude;
  }
  // Must come before the highlight ring below, which is centred on the cursorPixel computed here.
  drawCursor();

  const bool hooked = i == app.hookedIndex;
  int colour = hooked ? 14 : 10;
  // This symbol's colour overrides both the hooked and the unhooked one.
  if (plistSymbol(record) == '_') colour = 9;
  printAt(22, 1, hooked ? "Hooked " : "Cursr@ ");

  if (app.highlightPixel.set) drawCircle(app.highlightPixel.x, app.highlightPixel.y, 20, 0);
  drawCircle(app.cursorPixel.x, app.cursorPixel.y, 20, colour);
  // Remembered so that the next panel can erase this ring.
  app.highlightPixel = app.cursorPixel;

  printAt(22, 8, std::string(col(record, 1, 9)) + std::string(26, ' '));
  printAt(23, 1, "Pos:" + fitted(col(record, 18, 80), 76));

  const int latest = latestOf(recordKey(record));
  if (latest >= 0) {
    printAt(24, 1, "Bcn:" + fitted(latestText(app.latestList[static_cast<size_t>(latest)]), 75));
  } else {
    blankAt(24, 1, 80);
  }
  // Index 0 of the LATEST list is left out here and in the heard counts, so that entry shows
  // neither a raw header nor hours.
  const std::string header =
      latest > 0 ? rawHeaderText(app.rawHeaders[static_cast<size_t>(latest)]) : std::string();
  if (latest > 0 && !app.dxClusterMode && !header.empty()) {
    // The raw header replaces the call printed above. Its limit of 34 characters fills columns 8
    // to 41 and stops just short of the heard counts at column 42.
    printAt(22, 8, header.substr(0, 34));
  } else {
    // Starts at column 17 to leave the nine-character call in columns 8 to 16 standing.
    blankAt(22, 17, 26);
  }
  drawLine(0, 22 * h(), 639, 24 * h() - 1, colour, LineShape::Box);

  if (hooked) {
    showRow25("*|  Move cursor then INS to re-position  |  D to delete  |  ENTER to UNHOOK  |*", 14);
  } else {
    blankAt(25, 1, 80);
  }

  if (latest > 0) {
    std::string heard = " Heard: ";
    // Runs from the current heard hour back over at most ten hours, never below hour 1: from 14 it
    // shows 14 down to 5, from 4 just 4 down to 1.
    for (int hour = app.heardHour; hour >= std::max(1, app.heardHour - 9); --hour) {
      // The row and hour are checked against the table size first; anything outside it counts as 0
      // and prints as a dot.
      const int count = latest < kHeardRows && hour < kHeardHours ? heardCount(latest, hour) : 0;
      if (count == 0) {
        heard += " . ";
      } else {
        const std::string n = numberText(count);
        // Only the last two characters fit the column, so a count of 112 reads 12.
        heard += n.substr(n.size() >= 2 ? n.size() - 2 : 0) + " ";
      }
    }
    printAt(22, 42, heard);
  } else {
    blankAt(22, 42, 38);
  }
  drawLine(0, 21 * h(), 639, 22 * h(), colour, LineShape::Box);
  drawLine(332, 21 * h(), 332, 22 * h(), colour);
}

void stepStation(int d) {
  app.stepIndex += d;
  // plistCount is itself a valid entry, so with plistCount 3 the step after 3 is 0 and the step
  // before 0 is 3.
  if (app.stepIndex > app.plistCount) app.stepIndex = 0;
  if (app.stepIndex < 0) app.stepIndex = app.plistCount;
  showStationPanel(app.stepIndex);
  const Fix f = entryFix(app.stepIndex);
  const float range = app.mapView.range;
  // The view is not moved, just compared with the station: at range 64 the warning comes beyond
  // about 1.68 degrees of longitude or 1.16 of latitude. It has to follow showStationPanel, which
  // writes or blanks row 25 itself.
  if (std::fabs(app.mapView.longitude - f.lon) > range / 38 ||
      std::fabs(app.mapView.latitude - f.lat) > range / 55) {
    showRow25("**|  THIS STATION IS OFF SCREEN.  HIT HOME KEY TO RE-CENTER and RE-DRAW MAP  |**", 11);
  }
}

void gotoStation(int i) {
  if (!validEntry(i)) return;
  const Fix f = entryFix(i);
  // An entry without a position leaves the cursor alone, so the map is then centred on wherever
  // the cursor was.
  if (f.lat != 0 || f.lon != 0) {
    app.cursorLat = f.lat;
    app.cursorLon = f.lon;
  }
  if (app.lastKey != "G") {
    app.mapView.latitude = app.cursorLat;
    app.mapView.longitude = app.cursorLon;
    // The redraw comes before the panel, which draws its rows and ring onto the finished map.
    selectMap();
  }
  showStationPanel(i);
}

void repositionHooked() {
  // Works on plistIndex, not hookedIndex, so the caller must set it first: insertKey copies the
  // hooked entry, enterMyPosition sets 0.
  const int i = app.plistIndex;
  if (!validEntry(i)) return;
  // The edit is made on a copy, so leaving the editor unconfirmed cannot leave a half-changed
  // entry in the list.
  Record80 work = app.plist[static_cast<size_t>(i)];
  setPlistPositionText(work, app.cursorText);
  if (!editRecord(work)) return;  // not confirmed: the entry stays as it was
  if (i > 0) setPlistReportType(work, '+');
  if (i == 0 && app.newUser) app.newUser = false;
  app.plist[static_cast<size_t>(i)] = work;
  app.positionMoved = 2;
  positionChanged(i);
  if (i < kObjectSlots) {
    app.sendInterval[static_cast<size_t>(i)] = 5;
    // A next send time of now makes the entry due at once. Entries from kObjectSlots up have no
    // slot in these send tables.
    app.nextSendTime[static_cast<size_t>(i)] = clockSeconds();
  }
  if (i == 0) {
    app.positPeriod = 5;
    app.positDue = clockSeconds();
  }
  // Unhooking before the panel is drawn makes it appear in its unhooked form, without the
  // re-position hint on row 25.
  app.hookedIndex = -1;
  showStationPanel(i);
}

void enterMyPosition() {
  std::string position = app.cursorText;
  enterPosition(position);
  // The edited text goes back into cursorText because repositionHooked reads the position from
  // there; no drawCursor may come between, as it would rebuild the text from the cursor.
  app.cursorText = position;
  app.plistIndex = 0;
  repositionHooked();
}

// ---- tracking ----

bool autoTrack(bool force, float lat, float lon) {
  // The check for 0 or more is needed because both indexes are -1 when nothing is tracked and
  // nothing was found, and would otherwise match.
  if (!force && !(app.trackedIndex >= 0 && app.trackedIndex == app.plistIndex)) return false;
  const float range = app.mapView.range;
  // At range 64 with a cosine of 0.75, u is 64 / 56.25, about 1.14 degrees, and w is 0.7 * 64 /
  // 75, about 0.6.
  const float u = range / (75 * mapCosLat());
  const float w = 0.7f * range / 75;
  MapView& v = app.mapView;
  auto sign = [](float d) { return d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f); };
  if (std::fabs(v.longitude - lon) > u) {
    // With u 1.14, a centre at 77 and a station at 75, the new centre is 75 + 0.91 = 75.91. The
    // factor 0.8 keeps the station inside the limit, so the same position does not move the view
    // again. The other axis is centred on the station.
    v.longitude = lon - 0.8f * u * sign(v.longitude - lon);
    v.latitude = lat;
    return true;
  }
  if (std::fabs(v.latitude - lat) > w) {
    v.latitude = lat - 0.8f * w * sign(v.latitude - lat);
    v.longitude = lon;
    return true;
  }
  return false;
}

void positionsCommands() {
  const MarkerEntry at = entryAtMarker(app.plistPageStart);
  if (at.index < 0 || at.index > app.plistCount) return;
  const int i = at.index;
  app.plistIndex = i;
  const std::string key =
      menuPrompt(" CMDS:  Alarm, Change, Delete, Kill, Move, QuitUP, Show, Track, UPlink, #Mark");
  const char k = key.empty() ? 0 : key[0];
  Record80& record = app.plist[static_cast<size_t>(i)];
  char mark = ' ';
  bool deleted = false;
  switch (k) {
    // Change and Move both just hook the station on the map; the change itself follows when the
    // operator moves the cursor and presses Ins.
    case 'C':
    case 'M':
      selectMap();
      app.hookedIndex = i;
      showStationPanel(i);
      return;
    case 'S':
      // The range is set first so that the map gotoStation draws already uses it.
      limitRangeForSymbol(plistSymbol(record));
      gotoStation(i);
      return;
    // Quitting and killing act on entries of type '+' alone; other entries keep their type.
    case 'Q':
      if (plistReportType(record) == '+') setPlistReportType(record, '*');
      break;
    case 'K':
      if (plistReportType(record) == '+') {
        setPlistReportType(record, '_');
        if (i < kObjectSlots) {
          // The killed entry stays in the list and is made due now, so that its new type goes out.
          app.sendInterval[static_cast<size_t>(i)] = 8;
          app.nextSendTime[static_cast<size_t>(i)] = clockSeconds();
        }
      }
      break;
    case '#': {
      float& special = app.specialMark[static_cast<size_t>(i)];
      // The flag toggles between 0 and -1, and the '#' is printed just when it is switched on.
      special = special != 0 ? 0 : -1;
      if (special != 0) mark = '#';
      break;
    }
    case 'U':
      // The type changes even with uplinks disabled; the immediate sending depends on the switch.
      setPlistReportType(record, '+');
      if (app.uplinksEnabled && i < kObjectSlots) {
        app.sendInterval[static_cast<size_t>(i)] = 8;
        app.nextSendTime[static_cast<size_t>(i)] = clockSeconds();
      }
      break;
    case 'T':
      if (app.trackedIndex != i) {
        app.trackedIndex = i;
        mark = 'T';
      } else {
        app.trackedIndex = -1;
      }
      // Kept in step with trackedIndex, so dropping the tracked station also turns auto-tracking
      // off.
      app.autoTracking = app.trackedIndex >= 0;
      break;
    case 'A':
      if (app.alarmIndex != i) {
        app.alarmIndex = i;
        mark = 'A';
      } else {
        app.alarmIndex = -1;
        app.alarmPending = false;
        app.alarmShown = false;
      }
      break;
    case 'D':
      // Entry 0, the own station, cannot be deleted.
      if (i > 0) {
        deletePosit(i);
        printPositLines(i);
        deleted = true;
      }
      break;
    default:
      break;
  }
  blankAt(25, 1, 80);
  if (deleted) return;  // the marker stays: its row now holds the entry that followed
  // Reprints the row from the record, so a type changed above shows at once in column 18; the mark
  // goes in column 10.
  printAt(at.row, 10, std::string(1, mark) + std::string(col(app.plist[static_cast<size_t>(i)], 11, 80)));
  moveListMarker(1);
}

void listCommands() {
  const MarkerEntry at = entryAtMarker(app.latestPageStart);
  if (at.index < 0 || at.index > app.latestCount) return;
  app.latestIndex = at.index;
  showRow25("*****|   HOOKED COMMANDS:   Show,  All beacons,  Create posit,  Delete   |*****", 11);
  const std::string key = oneKey();
  const char k = key.empty() ? 0 : key[0];
  // The entry at index 0 is protected from deletion here as well.
  if (k == 'D' && at.index > 0) {
    deleteLatest(at.index);
    if (app.currentScreen == "LSL") printLatestLines(at.index);
    else if (app.currentScreen == "LSH") showHeardScreen();
    else if (app.currentScreen == "LSD") showDigiScreen();
    // A step of 0 puts the marker back on its row after the lines were reprinted.
    moveListMarker(0);
    blankAt(25, 1, 80);
    return;
  }
  const Record120& latest = app.latestList[static_cast<size_t>(at.index)];
  const std::string key10(recordKey(latest));
  const int posit = findPosit(key10);
  // Create on a station that already has a position entry acts like Show, so no second entry is
  // made.
  if ((k == 'S' || k == 'C') && posit >= 0) {
    gotoStation(posit);
    return;
  }
  if (k == 'A') {
    showAllOfStation(key10);
    blankAt(25, 1, 80);
    return;
  }
  if (k == 'C') {
    const int added = addPosit(key10);
    selectMap();
    app.hookedIndex = added;
    showStationPanel(added);
    return;
  }
  blankAt(25, 1, 80);
}

// ---- Find ----

// A typed locator ("[" + field, square and maybe subsquare): the map centred on the square, spread
// by the seed "ABCD" as a received one would be, at a range of 64 to 512 miles. A locator that
// cannot be decoded leaves the view as it is.
static void centreOnLocator(const std::string& answer) {
  // The operator types just the opening bracket, so the closing one is added for the decoder.
  const LocatorResult grid = decodeLocator(answer + "]", 0, "ABCD");
  if (grid.position.empty()) {
    openPromptBox();
    printText("BAD GRID SQUARE " + upperCase(answer) + "]");
    beep();
    return;
  }
  Record80 record;
  // The decoded text is placed in a blank record at column 25 so that parsePosition can read it
  // like a stored entry, writing straight into the map view.
  setCol(record, 25, grid.position);
  char type = ' ', symbol = ' ';
  parsePosition(record, type, app.mapView.latitude, app.mapView.longitude, symbol);
  // The range jumps to 64 from anything below 128, so 100 becomes 64 while 200 stays.
  if (app.mapView.range < 128) app.mapView.range = 64;
  if (app.mapView.range > 512) app.mapView.range = 512;
  selectMap();
}

void findStation() {
  std::string answer = trimBoth(askInPromptBox("Enter CALLSIGN or [GridSquare"));
  if (answer.empty()) return;
  // A bracket followed by fewer than three characters is not taken as a locator and is looked up
  // as a callsign.
  if (answer[0] == '[' && answer.size() > 3) {
    centreOnLocator(answer);
    return;
  }
  answer = upperCase(answer);
  const size_t n = answer.size();
  int latest = -1, posit = -1;
  // Compares just the first n columns and runs on after a match, so the last one wins: if W3
  // begins entries 5 and 9, the result is 9. Index 0 is not searched.
  for (int i = 1; i <= app.latestCount && i < kListSlots; ++i)
    if (upperCase(col(app.latestList[static_cast<size_t>(i)], 1, static_cast<int>(n))) == answer) latest = i;
  for (int i = 1; i <= app.plistCount && i < kListSlots; ++i)
    if (upperCase(col(app.plist[static_cast<size_t>(i)], 1, static_cast<int>(n))) == answer) posit = i;
  app.latestIndex = latest;
  app.plistIndex = posit;
  if (latest < 0 && posit < 0) {
    openPromptBox();
    printText("STATION " + answer + " NOT FOUND!");
    beep();
    return;
  }
  const bool onPosits = app.currentScreen == "POSITS";
  if (app.currentScreen == "MAP" && posit >= 0) {
    // Clears a possible "G", which would make gotoStation leave the map where it is.
    app.lastKey = " ";
    gotoStation(posit);
    return;
  }
  // The positions list is used when it is already showing and has the station, or when LATEST does
  // not have it. The check above guarantees that posit is valid in the second case.
  if ((onPosits && posit >= 0) || latest < 0) {
    // Integer division finds the page of 16 that holds the entry: 35 gives 32.
    app.plistPageStart = 16 * (posit / 16);
    showPositScreen();
    boxListLine(posit, app.plistPageStart);
    return;
  }
  app.latestPageStart = 16 * (latest / 16);
  showLatestScreen();
  boxListLine(latest, app.latestPageStart);
}

// ---- help window ----

void openHelpWindow() {
  app.helpScrolling = true;
  app.helpWindowTop = 1;
  showHelpWindow();
}

// helpWindowTop keeps its value after the window closes, so the flag decides whether it is open.
int helpTop() { return app.helpScrolling ? app.helpWindowTop : 0; }

// ---- keys ----

void enterKey() {
  if (app.currentScreen == "MAP") hookAtCursor();
  else if (app.currentScreen == "POSITS") positionsCommands();
  else if (onListScreen()) listCommands();
}

void insertKey() {
  if (app.hookedIndex < 0) return;
  app.plistIndex = app.hookedIndex;
  repositionHooked();
}

void deleteKey() {
  // With the own station hooked (index 0) or none, the key opens the digipeater screen instead.
  if (app.hookedIndex > 0) {
    deletePosit(app.hookedIndex);
    selectMap();
  } else {
    showDigiScreen();
  }
}

void goToTrackedKey() {
  const int i = app.trackedIndex >= 0 ? app.trackedIndex : 0;
  // Setting plistIndex to the tracked entry also satisfies the comparison in autoTrack.
  app.plistIndex = i;
  if (!validEntry(i)) return;
  if (app.currentScreen != "MAP") {
    // Coming from another screen, a range above 32 is cut to 32 and the view is centred here,
    // because gotoStation does not re-centre after a "G". On the map itself the view stays and the
    // cursor moves.
    app.mapView.range = std::min(app.mapView.range, 32.0f);
    const Fix f = entryFix(i);
    if (f.lat != 0 || f.lon != 0) {
      app.mapView.latitude = f.lat;
      app.mapView.longitude = f.lon;
    }
    selectMap();
  }
  gotoStation(i);
}

void nextStationKey() { stepStation(1); }
void previousStationKey() { stepStation(-1); }

void escapeKey() {
  app.cursorLat = app.mapView.latitude;
  app.cursorLon = app.mapView.longitude;
  if (app.currentScreen == "MAP") drawCursor();
}

void cursorLeftKey() { moveCursor(-5, 0); }
void cursorRightKey() { moveCursor(5, 0); }

void upKey() {
  // An open help window takes the key first, then a list screen's marker; the cursor moves when
  // neither applies.
  if (scrollHelp(-1)) return;
  if (onListScreen() || app.currentScreen == "POSITS") moveListMarker(-1);
  else moveCursor(0, 5);
}

void downKey() {
  if (scrollHelp(1)) return;
  if (onListScreen() || app.currentScreen == "POSITS") moveListMarker(1);
  else moveCursor(0, -5);
}

void farLeftKey() { moveCursor(-20, 0); }
void farRightKey() { moveCursor(20, 0); }
void farUpKey() { moveCursor(0, 20); }
void farDownKey() { moveCursor(0, -20); }
