// The map list and the selection of the map for a view, showing it (find or load, redraw, cursor,
// replot, re-hook), the border display, the view commands and the start-up load with its copy of
// the default map set. Writes the list, currentMap/alternateMap, the border switches and the display
// restriction in AppState, and app.mapView, app.presetViews[1], app.borderRange, the cursor.
#include "map/map_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "map/map_draw.h"
#include "map/map_view.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "map/symbols.h"
#include "map/tracking.h"
#include "platform/console.h"



namespace {


// The nearest whole number, a half going to the even neighbour.
float nearestWhole(float v) { return std::nearbyint(v); }

bool blankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// Range reduced to the largest power of two not above it (ranges that are not positive stay for
// the clamp of showMap).
float powerOfTwoBelow(float range) {
  if (!(range > 0) || std::isinf(range)) return range;
  return std::exp2(std::floor(std::log2(range)));
}

// One map's centre cross and, while the borders are shown, its frame and name.
void drawMarker(const MapListEntry& e, bool filled) {
  const float r = app.mapView.range;
  const float range = e.range;
  const float x = lonToX(e.lon), y = latToY(e.lat);
  const int ix = mapPixel(x), iy = mapPixel(y);
  if (r / 2 < range && range < 2 * r) {
    const int colour = range >= r ? 14 : 15;
    drawLine(ix - 3, iy, ix + 3, iy, colour);
    drawLine(ix, iy - 3, ix, iy + 3, colour);
  }
  if (!app.bordersShown) return;
  app.borderRange = std::max(app.borderRange, 0.25f);
  app.borderRange = std::min(app.borderRange, r / 2);
  const float vs = app.verticalScale;
  const float h = range * mapPixelsPerDegree() * vs / 60;
  const float w = h / (vs * 400) * 640 * mapCosLat();
  int colour = 15;
  if (range > 8) colour = 9;
  if (range > 16) colour = 10;
  if (range > 32) colour = 14;
  if (range > 64) colour = 12;
  if (range > 128) colour = 11;
  if (range > 256) colour = 13;
  if (!(range > app.borderRange)) return;
  drawLine(mapPixel(x - w), mapPixel(y - h), mapPixel(x + w), mapPixel(y + h), colour,
           filled && range < 4096 ? LineShape::FilledBox : LineShape::Box);
  if (range > r / 4) drawMapLabel(x + w, y + h, e.name.trimmed(), 1);
}

// Rows 3-5 and 19: where a new user starts.
void showPlacementHint() {
  printAt(3, 51, "Move cursor to your  QTH with");
  printAt(4, 51, "(shift)arrows, NumLok off and");
  printAt(5, 51, "(ctrl) PgDn. Then press I & M");
  boxRows(3, 5, 396, 636, 10);
  printAt(19, 65, "Use F1 for HELP");
  boxRows(19, 19, 508, 636, 15);
}

void showRestrictionLegend() {
  if (app.displayRestriction == 0) return;
  if (app.displayRestriction == 'L') {
    printAt(1, 18, "ONLY LATEST  (within 2 hrs)");
  } else {
    printAt(1, 18, "Displaying Just     Symbols");
    drawSymbol(app.displayRestriction, 0, 0, 276, 8, 15);
  }
  drawLine(132, 0, 356, static_cast<int>(14 * app.verticalScale), 14, LineShape::Box);
}

}  // namespace

const MapListEntry& mapListEntry(int index) { return app.mapList[std::clamp(index, 0, kMapListLimit)]; }
int mapListCount() { return app.mapListCount; }
int currentMap() { return app.currentMap; }
int alternateMap() { return app.alternateMap; }
std::string currentMapName() { return mapListEntry(app.currentMap).name.trimmed(); }

bool bordersShown() { return app.bordersShown; }
bool hierarchyShown() { return app.hierarchyShown; }
void resetMapDrawingSwitches() { app.bordersShown = app.hierarchyShown = false; }
char displayRestriction() { return app.displayRestriction; }
void setDisplayRestriction(char code) { app.displayRestriction = code; }

void readMapList() {
  app.currentFileName = app.mapListFileName;
  InputFile file;
  if (openInputFile(file, app.mapListFileName) != 0) {
    const bool centreKnown =
        nearestWhole(app.mapView.longitude) != 0 || nearestWhole(app.mapView.latitude) != 0;
    clearScreen();
    if (centreKnown) {
      printText("FILE NOT FOUND");
      app.mapListFileName = "MAPLIST.VEX";
      return;
    }
    printText("Can't run without " + app.mapListFileName + " file!");
    endProgram(1);
  }

  float header[4] = {0, 0, 0, 0};
  for (float& v : header) readNumbersOfLine(file, &v, 1);
  app.presetViews[1] = MapView{header[0], header[1], header[2]};

  while (file.line < file.lines.size()) {
    std::string line = file.lines[file.line++];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line == "* BEGIN *") break;
  }
  file.pos = 0;

  int i = 1;
  app.mapListCount = 0;
  while (file.line < file.lines.size() && i <= kMapListLimit) {
    if (blankLine(file.lines[file.line])) {
      ++file.line;
      continue;
    }
    const size_t line = file.line;
    MapListEntry e;
    e.name.assign(readField(file));
    float v[3] = {0, 0, 0};
    if (file.line == line) readNumbersOfLine(file, v, 3);
    e.lat = v[0];
    e.lon = v[1];
    e.range = v[2];
    if (e.name.chars[0] != '*') {
      app.mapList[i] = e;
      app.mapListCount = i;
      ++i;
    }
  }

  if (i >= 169) {
    clearScreen();
    printAt(12, 25, "Too many MAPS in MAPLIST.map file");
    printAt(14, 16, "Remove mapnames for maps you dont need from the file.");
    waitSeconds(4);
  }
  if (app.mapPositionUnknown) {
    app.mapView = app.presetViews[1];
    app.cursorLat = app.mapView.latitude;
    app.cursorLon = app.mapView.longitude;
  }
  app.mapView.range = powerOfTwoBelow(app.mapView.range);
  selectMap();
}

std::string defaultMapSetDirectory() { return shippedDataDirectory("maps", "MAPLIST.VEX"); }

int copyDefaultMapSet(const std::string& sourceDir) {
  return std::max(copyShippedTree(sourceDir, stationDirectory()), 0);
}

void loadMapListAtStartUp() {
  bool copied = false;
  if (!fileExists(app.mapListFileName) && !fileExists("MAPLIST.VEX")) {
    const std::string source = defaultMapSetDirectory();
    if (!source.empty() && copyDefaultMapSet(source) > 0 && fileExists("MAPLIST.VEX")) {
      copied = true;
      // A configured list of another name is not there either: the default list stands in.
      app.mapListFileName = "MAPLIST.VEX";
    }
  }
  readMapList();
  if (copied)
    showRow25(" ** New station: the default map set (MAPLIST.VEX and MAPS) was copied here ** ", 14);
}

void selectMap() {
  app.currentScreen = "MAP";
  app.currentMap = 1;
  setMapCosLat(app.mapView.latitude);
  if (lockedSlot() == -1) {
    const float cosLat = mapCosLat();
    const MapView& v = app.mapView;
    for (int i = 1; i <= app.mapListCount; ++i) {
      const MapListEntry& e = app.mapList[i];
      if (std::fabs(v.longitude - e.lon) * 60 * cosLat + v.range < e.range &&
          std::fabs(v.latitude - e.lat) * 60 + v.range < e.range) {
        app.alternateMap = app.currentMap;
        app.currentMap = i;
      }
    }
  }
  showMap();
}

void plotAllStations() {
  for (int i = 0; i <= app.plistCount; ++i)
    plotStation(app.plist[i], false, app.specialMark[i] != 0, app.displayRestriction, 0, 0);
}

void showMap() {
  const MapName& name = mapListEntry(app.currentMap).name;
  const int found = findMapSlot(name);
  if (found >= 0) {
    setSlotInUse(found);
  } else {
    loadMap(name);
    if (!everLoaded()) {
      clearScreen();
      printText("Can't find MAPS!  Did you use PKUNZIP -d when you installed VEXA???");
      endProgram(1);
    }
  }
  float& range = app.mapView.range;
  if (!(range >= 0.125f)) range = 0.125f;
  if (range > 8192) range = 8192;
  redrawMap();

  app.cursorLat = app.mapView.latitude;
  app.cursorLon = app.mapView.longitude;
  drawCursor();
  plotAllStations();
  if (app.hookedIndex != -1) hookAtCursor();
  if (app.newUser) showPlacementHint();
  showRestrictionLegend();
}

void drawMapBorders() {
  if (app.hierarchyShown)
    for (int i = 1; i <= app.mapListCount; ++i) drawMarker(app.mapList[i], true);
  for (int i = 1; i <= app.mapListCount; ++i) drawMarker(app.mapList[i], false);
  if (app.bordersShown) {
    printAt(24, 1,
            " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
                formatNumber(app.borderRange));
    printAt(25, 1, " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
    boxRows(24, 25, 0, 639, 14);
  }
}

// ---- view commands ----

void endKey() {
  app.mapView = app.savedView;
  selectMap();
}

void recallPresetView(int slot) {
  if (slot < 0 || slot >= kPresetViews || app.presetViews[slot].latitude == 0) return;
  app.mapView = app.presetViews[slot];
  selectMap();
}

void saveViewCommand() {
  const std::string key = menuPrompt("(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  if (key == "3" || key == "5" || key == "7" || key == "9") app.presetViews[key[0] - '0'] = app.mapView;
}

void fitAllStations() {
  float maxLat = 0, maxLon = 0, minLat = 60, minLon = 99;
  bool any = false;
  for (int i = 1; i <= app.plistCount; ++i) {
    const Record80& r = app.plist[i];
    auto value = [&](int from, int to) {
      return std::strtof(std::string(col(r, from, to)).c_str(), nullptr);
    };
    const float lat = value(26, 27) + value(28, 32) / 60;
    const float lon = value(35, 37) + value(38, 42) / 60;
    if (!(lat > 20 && lon > 63 && lon < 100)) continue;
    any = true;
    maxLat = std::max(maxLat, lat);
    minLat = std::min(minLat, lat);
    maxLon = std::max(maxLon, lon);
    minLon = std::min(minLon, lon);
  }
  // With no station inside the area the view would be made of the start values alone: keep it.
  if (any) {
    const float dLat = std::fabs((maxLat - minLat) / 2);
    const float dLon = std::fabs((maxLon - minLon) / 2);
    const float b = dLat * 1.3f < dLon ? dLon * 42 + 1 : dLat * 60 + 1;
    app.mapView.range = std::exp2(std::floor(std::log2(b)) + 1);
    app.mapView.latitude = minLat + dLat;
    app.mapView.longitude = minLon + dLon;
  }
  selectMap();
}

void altMapCommand() {
  std::swap(app.currentMap, app.alternateMap);
  app.displayRestriction = 0;
  showMap();
}

void overlayCommand() {
  setNoClearOnce(true);
  altMapCommand();
}

void lockCommand() {
  if (lockedSlot() != -1) {
    setLockedSlot(-1);
    drawLockFrame(0);
  } else {
    setLockedSlot(slotInUse());
    drawLockFrame(15);
  }
}

void bordersCommand() {
  app.bordersShown = true;
  app.hierarchyShown = false;
  drawMapBorders();
}

void hierarchyCommand() {
  app.bordersShown = true;
  app.hierarchyShown = true;
  drawMapBorders();
}

void halveBorderRangeKey() {
  app.borderRange /= 2;
  drawMapBorders();
}

void doubleBorderRangeKey() {
  app.borderRange *= 2;
  selectMap();
}

void clearMapOverlaysKey() {
  app.bordersShown = app.hierarchyShown = false;
  app.plotsHideVectors = false;
  app.displayRestriction = 0;
  selectMap();
}

void redrawKeepingOverlaysKey() { selectMap(); }

void changeMapList() {
  const std::string answer =
      askInPromptBox("Current MAPLIST is " + app.mapListFileName + ".  Enter another extension");
  if (answer.empty() || answer.size() > 3) return;
  std::string extension = upperCase(answer);
  extension.resize(3, ' ');
  app.mapListFileName = app.mapListFileName.substr(0, 8) + extension;
  app.lastErrorCode = 0;
  app.mapPositionUnknown = true;
  readMapList();
}
