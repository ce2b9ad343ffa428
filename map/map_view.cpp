// Showing the map for a view: selectMap picks the map that fits, showMap finds or loads it,
// redraws it, puts the cursor on the centre and plots every station; the zoom keys, the preset
// views and the FEATURES menu end here. Every view change goes through this file, so the map
// list (reading) and the map drawing never call each other.
#include "map/map_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/df_plots.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "map/symbols.h"
#include "map/tracking.h"
#include "platform/console.h"

namespace {

// Rows 3-5 and 19: where a new user starts.
void showPlacementHint() {
  printAt(3, 51, "Move cursor to your  QTH with");
  printAt(4, 51, "(shift)arrows, NumLok off and");
  printAt(5, 51, "(ctrl) PgDn. Then press I & M");
  boxRows(3, 5, 396, 636, 10);
  printAt(19, 65, "Use F1 for HELP");
  boxRows(19, 19, 508, 636, 15);
}

// Shares row 1, column 18 with the features legend and is drawn after it, so it overwrites that
// text while a restriction is on.
void showRestrictionLegend() {
  if (app.displayRestriction == 0) return;
  if (app.displayRestriction == 'L') {
    printAt(1, 18, "ONLY LATEST  (within 2 hrs)");
  } else {
    printAt(1, 18, "Displaying Just     Symbols");
    // Pixel 276 is the middle of the five-column gap left in the text, columns 33 to 37.
    drawSymbol(app.displayRestriction, 0, 0, 276, 8, 15);
  }
  drawLine(132, 0, 356, static_cast<int>(14 * app.verticalScale), 14, LineShape::Box);
}

}  // namespace

// A map fits when the view, centre offset plus range, stays inside the map's range on both axes: a
// view of 64 lying one degree north needs 60 + 64 = 124, so a map of 256 holds it. The last fit in
// list order wins, whatever its size, and the fit before it becomes the alternate; if 1, 5 and 9
// fit, 9 is shown and 5 is the alternate. Without a fit, map 1 is used.
void selectMap() {
  app.currentScreen = "MAP";
  app.currentMap = 1;
  // Must come before the search, which reads the cosine back to shorten longitude differences.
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

// Starts at index 0, unlike fitAllStations, which reads from 1.
void plotAllStations() {
  for (int i = 0; i <= app.plistCount; ++i)
    plotStation(app.plist[i], false, app.specialMark[i] != 0, app.displayRestriction, 0, 0);
}

void showMap() {
  const MapName& name = app.mapList[static_cast<size_t>(std::clamp(app.currentMap, 0, kMapListLimit))].name;
  const int found = findMapSlot(name);
  if (found >= 0) {
    setSlotInUse(found);
  } else {
    loadMap(name);
    // Only a run in which no map file ever opened ends here. After an earlier success, a missing
    // file just leaves slot 0 in use and the redraw goes on.
    if (!everLoaded()) {
      clearScreen();
      printText("Can't find MAPS!  Did you use PKUNZIP -d when you installed VEXA???");
      endProgram(1);
    }
  }
  // The reference writes the limits back to the view, before redrawMap reads the range. The
  // negated test also catches a range that is not a number.
  float& range = app.mapView.range;
  if (!(range >= 0.125f)) range = 0.125f;
  if (range > 8192) range = 8192;
  redrawMap();

  // The cursor returns to the centre on each redraw, before hookAtCursor uses its position. Cursor
  // and stations come after redrawMap, which may clear the screen.
  app.cursorLat = app.mapView.latitude;
  app.cursorLon = app.mapView.longitude;
  drawCursor();
  if (app.dfPlotMode != 0) plotDfsStations(app.dfPlotMode);
  plotAllStations();
  if (app.hookedIndex != -1) hookAtCursor();
  if (app.newUser) showPlacementHint();
  showRestrictionLegend();
}

void showMapScreen() {
  app.currentScreen = "MAP";
  showMap();
}

// A latitude of exactly 0 marks an empty slot; recalling one leaves the view as it is.
void recallPresetView(int slot) {
  if (slot < 0 || slot >= kPresetViews || app.presetViews[slot].latitude == 0) return;
  app.mapView = app.presetViews[slot];
  selectMap();
}

// The view is centred on the cursor, so a factor of 1 only recentres. The factors used are powers
// of two, which keeps a range such as 64 on that ladder.
void zoom(float factor) {
  app.mapView.range *= factor;
  app.mapView.latitude = app.cursorLat;
  app.mapView.longitude = app.cursorLon;
  selectMap();
}

void zoomOutKey() { zoom(2); }
void zoomInKey() { zoom(0.5f); }
void zoomOutFarKey() { zoom(8); }
void zoomInFarKey() { zoom(0.125f); }
void recentreKey() { zoom(1); }

void featuresMenu() {
  const std::string key =
      menuPrompt("FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint");
  blankAt(1, 18, 32);
  blankAt(25, 1, 80);
  // What to refresh: 0 nothing, 1 the whole map, 2 stations only, 3 labels only. Something
  // switched on can be added to the screen, but something switched off goes away only with a full
  // redraw.
  int result = key.empty() ? 0 : 1;
  MapFeatures& f = app.mapFeatures;
  switch (key.empty() ? 0 : key[0]) {
    case 'D': f.dim = !f.dim; break;
    case 'W': f.water = !f.water; break;
    case 'R': f.roads = !f.roads; break;
    case 'B': f.borders = !f.borders; break;
    case 'C':
      f.calls = !f.calls;
      if (f.calls) result = 2;
      break;
    case 'L':
      f.labels = !f.labels;
      if (f.labels) result = 3;
      break;
    case 'H':
      f.headings = !f.headings;
      if (f.headings) result = 2;
      break;
    case 'T':
      if (app.displayAdapter != "CGA") {
        f.tint = !f.tint;
        // Tinted: the background (index 0) shows red and green at two thirds, blue full.
        if (f.tint) {
          setPaletteColour(0, 170, 170, 255);
          setTextColours(8, 0);
        } else {
          resetPalette();
          setTextColours(15, 0);
        }
      }
      break;
    case 'A':
      // Switching off clears only labels, roads and water here; the vectors go as well because
      // redrawMap tests this switch itself.
      f.all = !f.all;
      if (f.all) {
        f.borders = f.calls = f.headings = f.labels = f.roads = f.water = true;
        f.dim = false;
      } else {
        f.labels = f.roads = f.water = false;
      }
      break;
    default: break;
  }
  if (result == 1) selectMap();
  else if (result == 2) plotAllStations();
  else if (result == 3) drawMapLabels();
}
