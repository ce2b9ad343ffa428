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
    if (trimRight(file.lines[file.line++]) == "* BEGIN *") break;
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

CopyResult copyDefaultMapSet(const std::string& sourceDir) {
  return copyShippedTree(sourceDir, stationDirectory(), {}, {"MAPLIST.VEX"});
}

namespace {

// Megabytes to one decimal, as "2.4 MB" (numberText leads with the sign's space).
std::string megabytes(long long bytes) {
  std::string text = numberText(std::round(static_cast<double>(bytes) / 1e5) / 10);
  if (text.size() > 1 && text[1] == '.') text.insert(1, "0");
  return text.substr(1) + " MB";
}

// The default maps could not be copied: the reason in plain words (the installation is not to
// blame), then the end of the run.
[[noreturn]] void endOnFailedCopy(const CopyResult& copy) {
  clearScreen();
  printLine("");
  if (copy.diskFull) {
    printLine(" The disk is full.  The default map set could not be copied into");
    printLine(" " + stationDirectory());
    std::string sizes = " (the maps need " + megabytes(copy.bytesNeeded);
    if (copy.bytesFree >= 0) sizes += ", " + megabytes(copy.bytesFree) + " are free";
    printLine(sizes + ").  Nothing was left half-copied.");
    printLine(" Free some space on that disk and start VEXA again.");
  } else {
    printLine(" The default map set could not be copied into");
    printLine(" " + stationDirectory());
    printLine(" " + copy.failedOn + ": " + copy.reason + ".  Nothing was left half-copied.");
  }
  printLine("");
  printLine(" Hit ENTER to end.");
  waitForEnter();
  endProgram(1);
}

}  // namespace

void loadMapListAtStartUp() {
  bool copied = false;
  if (!fileExists(app.mapListFileName) && !fileExists("MAPLIST.VEX")) {
    const std::string source = defaultMapSetDirectory();
    if (!source.empty()) {
      const CopyResult copy = copyDefaultMapSet(source);
      if (copy.error) endOnFailedCopy(copy);
      if (copy.copied > 0 && fileExists("MAPLIST.VEX")) {
        copied = true;
        // A configured list of another name is not there either: the default list stands in.
        app.mapListFileName = "MAPLIST.VEX";
      }
    }
  }
  readMapList();
  if (copied)
    showRow25(" ** New station: the default map set (MAPLIST.VEX and MAPS) was copied here ** ", 14);
}

// ---- view commands ----

void endKey() {
  app.mapView = app.savedView;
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
  app.phgPlotMode = 0;  // the range circles and the DF plot off
  app.dfPlotMode = 0;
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
