// The map list: reading it (default view, "* BEGIN *", switched-off lines, the 170-entry limit),
// choosing the map for a view, the stored views, Altmap, Overlay, Lock, the border display, F9,
// changing the list, missing files, and the default map set a new station starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Drives the map list code through its commands and checks the shared app state, the screen rows
// and single pixels. MapListTest writes a list and four small map files into a fresh directory,
// and nothing is read until a test calls start or readMapList, so a test can first change or
// remove files. Reading the list also chooses and draws a map; later steps change the view and let
// selectMap or a key command choose again. Keys are queued with typeKeys, typeLine or pressKey
// before the command that reads them. mapFile builds a map file whose label shows on screen once
// that map is drawn.
std::vector<std::string> mapFile(float lat, float lon, const std::string& label) {
  return {std::to_string(lat) + ", origin", std::to_string(lon) + ", origin", "1000, units",
          "0", "0", "0", "0", "skipped", "0,1,6 border", "100,100", "-100,100", "0,-1,0 end",
          label + "," + std::to_string(lat) + "," + std::to_string(lon) + ",8192"};
}

// The first three lines give the list's default view, and entries count from 1 after "* BEGIN *".
// They run from the widest map to the most detailed, because the last one that fits wins. The
// switched-off line takes no index, so the tests rely on WORLD.MAP = 1, USA.MAP = 2, NM.MAP = 3
// and ABQ.MAP = 4. Adding or moving an entry changes the numbers expected below.
const std::vector<std::string> kMapList = {
    "39.5, default latitude",
    "98.5, default longitude",
    "2048, default range",
    "0, not used",
    "free text, ignored",
    "* BEGIN *",
    "WORLD.MAP, 0, 0, 10800, the whole world",
    "USA.MAP, 39, 98, 1800, the United States",
    "*OFF.MAP, 39, 98, 1000, switched off",
    "NM.MAP, 34.5 106 300, New Mexico",
    "ABQ.MAP, 35.1, 106.6, 30, Albuquerque",
};

}  // namespace

class MapListTest : public HeadlessTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the steps after it write below dir.
    HeadlessTest::SetUp();
    fs::create_directories(dir + "/MAPS");
    writeFileLines(dir + "/MAPS/WORLD.MAP", mapFile(0, 0, "World"));
    writeFileLines(dir + "/MAPS/USA.MAP", mapFile(39, 98, "USA"));
    writeFileLines(dir + "/MAPS/NM.MAP", mapFile(34.5f, 106, "NewMexico"));
    writeFileLines(dir + "/MAPS/ABQ.MAP", mapFile(35.1f, 106.6f, "Albuquerque"));
    writeFileLines(dir + "/MAPLIST.VEX", kMapList);
  }
  // Puts the view, the cursor and the unknown-position flag in place before the list is read,
  // since the read depends on them: a view at 0/0 is replaced by the list's default. Latitude and
  // longitude must both be 0 to count as unknown, so a place on the equator stays known.
  void start(MapView v) {
    app.mapView = v;
    app.cursorLat = v.latitude;
    app.cursorLon = v.longitude;
    app.mapPositionUnknown = v.latitude == 0 && v.longitude == 0;
    readMapList();
  }
  // Sets the view without touching the cursor, so a test can see selectMap itself move the cursor
  // to the new centre.
  void select(MapView v) {
    app.mapView = v;
    selectMap();
  }
  // Record 0 is the own station, so i starts at 1. The position report goes in from column 18,
  // with the position itself at columns 26 to 43 and the symbol at 44.
  void placeStation(int i, const std::string& position) {
    app.plist[i].assign("N0CALL-" + std::to_string(i));
    setCol(app.plist[i], 18, "@151200z" + position + ">");
    // The count is raised but not lowered, so stations may be placed in any order.
    app.plistCount = std::max(app.plistCount, i);
  }
};

TEST_F(MapListTest, ReadsTheDefaultViewAndTheEntriesAfterBegin) {
  // The position is known, so the list's default view is stored as preset 1 without being used:
  // ABQ.MAP is chosen from 35.1/106.6 at range 8.
  start(MapView{35.1f, 106.6f, 8});
  EXPECT_EQ(app.presetViews[1], (MapView{39.5f, 98.5f, 2048}));
  ASSERT_EQ(mapListCount(), 4);
  EXPECT_EQ(mapListEntry(1).name.trimmed(), "WORLD.MAP");
  EXPECT_EQ(mapListEntry(3).name.trimmed(), "NM.MAP");  // the "*" line used no index
  EXPECT_FLOAT_EQ(mapListEntry(3).lat, 34.5f);           // blanks separate numbers too
  EXPECT_FLOAT_EQ(mapListEntry(3).lon, 106);
  EXPECT_FLOAT_EQ(mapListEntry(3).range, 300);
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_EQ(currentMapName(), "ABQ.MAP");
}

TEST_F(MapListTest, TheLastFittingMapInListOrderWins) {
  start(MapView{35.1f, 106.6f, 8});
  const struct {
    MapView view;
    int current, alternate;
  } cases[] = {
      {{35.1f, 106.6f, 8}, 4, 3},    // every map fits: the most detailed, then the one before it
      {{39, 98, 512}, 2, 1},         // the United States inside the world
      {{-30, -150, 64}, 1, 1},       // only the world fits: the alternate becomes 1
      {{35.1f, 106.6f, 16}, 4, 3},
      {{80, 0, 8192}, 1, 3},         // nothing fits: entry 1, the alternate kept
  };
  // The order of the rows matters: the last one expects alternate 3, which is what the row before
  // it left behind.
  for (const auto& c : cases) {
    select(c.view);
    EXPECT_EQ(currentMap(), c.current) << c.view.latitude << " " << c.view.range;
    EXPECT_EQ(alternateMap(), c.alternate) << c.view.latitude << " " << c.view.range;
    // The list index and the loaded slot are separate state; here both must name the same map.
    EXPECT_EQ(mapSlot(slotInUse()).name, mapListEntry(c.current).name);
    // The cursor goes to the centre of the new map.
    EXPECT_FLOAT_EQ(app.cursorLat, c.view.latitude);
  }
}

TEST_F(MapListTest, RangeBecomesAPowerOfTwoAndStaysInsideTheLimits) {
  // 100 is no power of two and goes down to 64, not up to 128.
  start(MapView{35.1f, 106.6f, 100});
  EXPECT_FLOAT_EQ(app.mapView.range, 64);
  // Seven doublings take 64 to 8192 and sixteen halvings take 8192 to 0.125, so twenty key presses
  // run into the limit each way.
  for (int i = 0; i < 20; ++i) zoomOutKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 8192);
  zoomOutFarKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 8192);
  for (int i = 0; i < 20; ++i) zoomInKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 0.125f);
  zoomInFarKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 0.125f);
  // The far keys move by a factor of 8: 0.125 x 8 = 1.
  zoomOutFarKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 1);
  // Zooming re-centres on the cursor.
  app.cursorLat = 35.2f;
  app.cursorLon = 106.5f;
  recentreKey();
  EXPECT_EQ(app.mapView, (MapView{35.2f, 106.5f, 1}));
}

TEST_F(MapListTest, UnknownPositionTakesTheListsDefaultView) {
  start(MapView{0, 0, 8192});
  EXPECT_EQ(app.mapView, (MapView{39.5f, 98.5f, 2048}));
  EXPECT_FLOAT_EQ(app.cursorLat, 39.5f);
  EXPECT_EQ(currentMapName(), "WORLD.MAP");  // 30 + 2048 miles reach past the USA map's 1800
}

TEST_F(MapListTest, TwoHundredEntriesStopAt170WithTheWarning) {
  std::vector<std::string> lines = kMapList;
  for (int i = 0; i < 200; ++i) lines.push_back("X" + std::to_string(i) + ".MAP, 10, 10, 5, extra");
  writeFileLines(dir + "/MAPLIST.VEX", lines);
  app.mapView = MapView{35.1f, 106.6f, 8};
  const float before = clockSeconds();
  readMapList();
  EXPECT_EQ(mapListCount(), 170);
  // Four entries come from kMapList, so entry n holds X(n - 5), and entry 170 is X165.
  EXPECT_EQ(mapListEntry(170).name.trimmed(), "X165.MAP");
  EXPECT_GE(clockSeconds() - before, 4.0f);  // the warning stood for 4 seconds

  lines.resize(kMapList.size() + 164);  // 168 entries: still warned
  writeFileLines(dir + "/MAPLIST.VEX", lines);
  const float again = clockSeconds();
  readMapList();
  EXPECT_EQ(mapListCount(), 168);
  EXPECT_GE(clockSeconds() - again, 4.0f);
}

TEST_F(MapListTest, MissingListKeepsTheOldOneOrEndsTheProgram) {
  start(MapView{35.1f, 106.6f, 8});
  // The view still has a known centre, so the failed read puts the standard file name back and
  // keeps the four entries already in memory.
  app.mapListFileName = "MAPLIST.XYZ";
  readMapList();
  EXPECT_EQ(screenRow(1), "FILE NOT FOUND");
  EXPECT_EQ(app.mapListFileName, "MAPLIST.VEX");
  EXPECT_EQ(mapListCount(), 4);

  app.mapListFileName = "MAPLIST.XYZ";
  app.mapView = MapView{0.4f, -0.4f, 64};  // both round to 0: no map centre
  EXPECT_THROW(readMapList(), ProgramEnd);
  EXPECT_EQ(screenRow(1), "Can't run without MAPLIST.XYZ file!");
}

TEST_F(MapListTest, MissingFirstMapEndsTheProgramButALaterOneDrawsSlotZero) {
  // ABQ.MAP is the best fit for the view below. With no map loaded yet there is nothing to draw
  // instead, so the program ends.
  fs::remove(dir + "/MAPS/ABQ.MAP");
  fs::remove(dir + "/MAPS/WORLD.MAP");
  app.mapView = MapView{35.1f, 106.6f, 8};
  EXPECT_THROW(readMapList(), ProgramEnd);
  EXPECT_EQ(screenRow(1), "Can't find MAPS!  Did you use PKUNZIP -d when you installed VEXA???");

  // The list stays; the slots are emptied as if no map was ever loaded.
  app.mapSlots = {};
  // The slot counters and the mapEverLoaded flag must be reset together with the slots, or the
  // next selection would not count as the first load.
  app.nextMapSlot = app.slotInUse = 0;
  app.mapEverLoaded = false;
  select(MapView{39, 98, 512});  // USA loads into slot 0
  ASSERT_EQ(currentMapName(), "USA.MAP");
  select(MapView{35.1f, 106.6f, 8});  // ABQ is missing
  // The chosen entry and the drawn map differ here: the list index moves on to ABQ.MAP while slot
  // 0 still holds USA.MAP.
  EXPECT_EQ(currentMapName(), "ABQ.MAP");
  EXPECT_EQ(slotInUse(), 0);
  EXPECT_EQ(mapSlot(0).name.trimmed(), "USA.MAP");
}

TEST_F(MapListTest, PresetViewsRecallAndSave) {
  start(MapView{35.1f, 106.6f, 8});
  app.presetViews[3] = MapView{0, 50, 64};
  recallPresetView(3);  // latitude 0: nothing happens
  EXPECT_EQ(app.mapView, (MapView{35.1f, 106.6f, 8}));
  recallPresetView(1);
  EXPECT_EQ(app.mapView, (MapView{39.5f, 98.5f, 2048}));
  EXPECT_EQ(currentMapName(), "WORLD.MAP");

  // Preset 2 is not open to saving, so it stays empty, while 7 takes the current view, which is
  // the one just recalled from preset 1.
  typeKeys("2");
  saveViewCommand();
  EXPECT_EQ(app.presetViews[2], MapView{});
  typeKeys("7");
  saveViewCommand();
  EXPECT_EQ(app.presetViews[7], (MapView{39.5f, 98.5f, 2048}));

  app.savedView = MapView{35.1f, 106.6f, 16};
  endKey();
  EXPECT_EQ(app.mapView, app.savedView);
  EXPECT_EQ(currentMapName(), "ABQ.MAP");
}

TEST_F(MapListTest, AltmapAndOverlaySwapToTheAlternateMap) {
  start(MapView{35.1f, 106.6f, 8});
  // A restriction is set first to show that changing to the alternate map clears it.
  setDisplayRestriction('L');
  altMapCommand();
  EXPECT_EQ(currentMap(), 3);
  EXPECT_EQ(alternateMap(), 4);
  EXPECT_EQ(displayRestriction(), 0);
  EXPECT_EQ(mapSlot(slotInUse()).name.trimmed(), "NM.MAP");

  // A marker pixel tells the two commands apart: Overlay draws over the old picture and leaves it,
  // Altmap clears the screen and removes it.
  setPoint(630, 200, 13);
  overlayCommand();
  EXPECT_EQ(currentMapName(), "ABQ.MAP");
  EXPECT_EQ(getPoint(630, 200), 13);  // drawn over the map on screen
  altMapCommand();
  EXPECT_EQ(getPoint(630, 200), 0);
}

TEST_F(MapListTest, LockedMapStaysWhileZoomingAndEntryOneIsLoaded) {
  start(MapView{35.1f, 106.6f, 8});
  const int abq = slotInUse();
  EXPECT_EQ(findMapSlot(MapName("WORLD.MAP")), -1);
  lockCommand();
  EXPECT_EQ(lockedSlot(), abq);
  EXPECT_EQ(getPoint(1, 100), 15);  // the lock frame
  // Each step is a factor of 8: 8, 64, 512, 4096, then held at 8192.
  for (int i = 0; i < 4; ++i) zoomOutFarKey();
  EXPECT_FLOAT_EQ(app.mapView.range, 8192);
  EXPECT_EQ(slotInUse(), abq);
  // The choice of map goes on behind the lock: the index moves to entry 1 and WORLD.MAP is loaded,
  // but the locked slot is the one drawn.
  EXPECT_EQ(currentMap(), 1);
  EXPECT_GE(findMapSlot(MapName("WORLD.MAP")), 0);
  EXPECT_NE(screenRow(1).find("ReDrawing ABQ.MAP"), std::string::npos);
  EXPECT_EQ(getPoint(639, 200), 15);

  lockCommand();
  EXPECT_EQ(lockedSlot(), -1);
  EXPECT_FALSE(app.mapLocked);
  EXPECT_EQ(getPoint(1, 100), 0);
  // Once unlocked, the next redraw uses the entry that was chosen during the lock.
  recentreKey();
  EXPECT_NE(screenRow(1).find("ReDrawing WORLD.MAP"), std::string::npos);
}

TEST_F(MapListTest, BorderDisplayAndItsThreshold) {
  start(MapView{39, 98, 512});
  bordersCommand();
  EXPECT_TRUE(bordersShown());
  EXPECT_FALSE(hierarchyShown());
  EXPECT_FLOAT_EQ(app.borderRange, 256);  // at most half the range
  EXPECT_EQ(screenRow(24),
            " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than 256");
  EXPECT_EQ(screenRow(25),
            " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  // The USA frame: half height 1800 x (10000 / 512) / 60 = 586 pixels, off screen; its name is
  // not printed; New Mexico's range 300 > 256 draws its frame in colour 13.
  const int y = static_cast<int>(std::nearbyint(latToY(34.5f) - 300 * (10000 / 512.0f) / 60));
  // At the centre's longitude the probe meets the frame's top edge. Ranges are in miles, 60 to a
  // degree, so at 10000 / 512 = 19.5 pixels a degree the edge lies 300 x 19.5 / 60, about 98
  // pixels, above the centre.
  const int x = static_cast<int>(std::nearbyint(lonToX(106)));
  EXPECT_EQ(getPoint(x, y), 13);
  // The centre cross of New Mexico: r / 2 < 300 < 2 r, colour 15 as 300 < r.
  const int cy = static_cast<int>(std::nearbyint(latToY(34.5f)));
  // The probes lie 3 pixels off the centre, one on each arm of the cross.
  EXPECT_EQ(getPoint(x + 3, cy), 15);
  EXPECT_EQ(getPoint(x, cy - 3), 15);

  // Ten halvings take 256 to 0.25; the last two would give 0.0625, so the result shows the lower
  // limit.
  for (int i = 0; i < 12; ++i) halveBorderRangeKey();
  EXPECT_FLOAT_EQ(app.borderRange, 0.25f);  // raised at the next marker
  // Set directly to 0.25 x 16384 = 4096, well above the limit, so the key has something to cut.
  for (int i = 0; i < 14; ++i) app.borderRange *= 2;
  doubleBorderRangeKey();
  EXPECT_FLOAT_EQ(app.borderRange, 256);  // cut to half the range
  hierarchyCommand();
  EXPECT_TRUE(hierarchyShown());

  clearMapOverlaysKey();
  EXPECT_FALSE(bordersShown());
  EXPECT_FALSE(hierarchyShown());
  EXPECT_EQ(screenRow(24).find("BORDERS"), std::string::npos);
}

TEST_F(MapListTest, FitAllStationsCoversEveryStationInTheArea) {
  start(MapView{35.1f, 106.6f, 8});
  placeStation(1, "3500.00N/09000.00W");
  placeStation(2, "3600.00N/08800.00W");
  placeStation(3, "5130.00N/00010.00W");  // longitude below 63: left out
  placeStation(4, "3510.00N/10640.00W");  // 100 and above: left out too
  app.plist[0].assign("N0CALL");
  setCol(app.plist[0], 18, "@151200z4000.00N/08000.00W>");  // the own station is left out
  // Stations 1 and 2 alone give the centre: (35 + 36) / 2 = 35.5 and (90 + 88) / 2 = 89. Counting
  // the own station at 40/80 would move it to 37.5/85.
  fitAllStations();
  // Half spans 0.5 and 1: 0.65 < 1, so b = 1 x 42 + 1 = 43 and the range is 2^(5 + 1).
  EXPECT_EQ(app.mapView, (MapView{35.5f, 89, 64}));
  EXPECT_EQ(currentMapName(), "USA.MAP");

  app.plistCount = 0;
  const MapView before = app.mapView;
  fitAllStations();  // no station: the view stays
  EXPECT_EQ(app.mapView, before);
}

TEST_F(MapListTest, ChangeMapListTakesTheViewFromTheNewList) {
  start(MapView{35.1f, 106.6f, 8});
  std::vector<std::string> other = kMapList;
  other[0] = "35.1, latitude";
  other[1] = "106.6, longitude";
  other[2] = "16, range";
  writeFileLines(dir + "/MAPLIST.NM", other);
  typeLine("nm");
  changeMapList();
  // The answer is put in capitals and filled with a blank to three columns.
  EXPECT_EQ(app.mapListFileName, "MAPLIST.NM ");
  EXPECT_EQ(app.mapView, (MapView{35.1f, 106.6f, 16}));
  EXPECT_EQ(currentMapName(), "ABQ.MAP");

  typeLine("zzz");
  changeMapList();
  EXPECT_EQ(screenRow(1), "FILE NOT FOUND");
  // The fallback is the standard list, not MAPLIST.NM, which was in use just before.
  EXPECT_EQ(app.mapListFileName, "MAPLIST.VEX");
  EXPECT_EQ(mapListCount(), 4);

  // Neither a four-letter answer nor an empty one changes the name.
  typeLine("long");
  changeMapList();
  EXPECT_EQ(app.mapListFileName, "MAPLIST.VEX");
  typeLine("");
  changeMapList();
  EXPECT_EQ(app.mapListFileName, "MAPLIST.VEX");
}

TEST_F(MapListTest, DefaultSetIsCopiedWithoutReplacingWhatIsThere) {
  const std::string source = makeTempDir();
  fs::create_directories(source + "/MAPS");
  writeFileLines(source + "/MAPLIST.VEX", kMapList);
  std::ofstream(source + "/MAPS/USA.MAP") << "39\n98\n";  // LF lines come out CR LF
  writeFileLines(source + "/MAPS/NEW.MAP", {"1", "2"});
  fs::remove(dir + "/MAPLIST.VEX");
  // The source holds three files. USA.MAP is already at the station, so the list and NEW.MAP are
  // the two copied.
  EXPECT_EQ(copyDefaultMapSet(source).copied, 2);
  EXPECT_EQ(readFileBytes(dir + "/MAPLIST.VEX").substr(0, 24), "39.5, default latitude\r\n");
  EXPECT_EQ(readFileBytes(dir + "/MAPS/NEW.MAP"), "1\r\n2\r\n");
  EXPECT_NE(readFileBytes(dir + "/MAPS/USA.MAP"), "39\r\n98\r\n");  // the station's own map stays
  fs::remove_all(source);
}

TEST_F(MapListTest, NewStationStartsOnTheDefaultMaps) {
  const std::string source = defaultMapSetDirectory();
  ASSERT_FALSE(source.empty()) << "no default map set beside the program";
  fs::remove_all(dir + "/MAPS");
  fs::remove(dir + "/MAPLIST.VEX");
  // A new station has no position, so the copied list must supply the view as well as the maps.
  app.mapView = MapView{0, 0, 8192};
  app.mapPositionUnknown = true;
  loadMapListAtStartUp();
  EXPECT_TRUE(fs::exists(dir + "/MAPLIST.VEX"));
  EXPECT_GT(mapListCount(), 10);
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_NE(screenRow(1).find("ReDrawing"), std::string::npos);
  EXPECT_EQ(screenRow(25),
            " ** New station: the default map set (MAPLIST.VEX and MAPS) was copied here **");

  // The next start (everything back to its start-up values) finds the list and copies nothing.
  resetAppState();
  // The reset clears the state in memory but not the directory, so the list copied by the first
  // start is still there.
  loadMapListAtStartUp();
  EXPECT_EQ(screenRow(25).find("New station"), std::string::npos);
}

TEST_F(MapListTest, FeaturesMenuTogglesAndAllBringsTheLinesBack) {
  start(MapView{35.1f, 106.6f, 8});
  typeKeys("R");
  featuresMenu();
  EXPECT_FALSE(app.mapFeatures.roads);
  EXPECT_EQ(screenRow(1).substr(17, 20), " Features OFF = R   ");
  // D comes before the two presses of A, after which dim must be off.
  typeKeys("D");
  featuresMenu();
  typeKeys("A");
  featuresMenu();
  const MapFeatures off = app.mapFeatures;
  EXPECT_FALSE(off.all);
  EXPECT_FALSE(off.labels);
  EXPECT_FALSE(off.water);
  EXPECT_TRUE(off.calls);  // Borders, Calls and Headings keep their state
  // R was already off by its own key and stays in the legend beside what A switched off.
  EXPECT_EQ(screenRow(1).substr(17, 26), " Features OFF = A L R W   ");
  EXPECT_EQ(screenRow(12).find("Albuquerque"), std::string::npos);
  typeKeys("A");
  featuresMenu();
  const MapFeatures on = app.mapFeatures;
  EXPECT_TRUE(on.all && on.roads && on.water && on.labels && on.borders);
  EXPECT_FALSE(on.dim);
  EXPECT_NE(screenRow(12).find("Albuquerque"), std::string::npos);

  // Labels back on prints them without a redraw; Enter alone changes nothing.
  typeKeys("L");
  featuresMenu();
  // The marker pixel would be lost in a redraw, so its survival shows that the labels were printed
  // onto the existing picture.
  setPoint(630, 200, 13);
  typeKeys("L");
  featuresMenu();
  EXPECT_EQ(getPoint(630, 200), 13);
  EXPECT_TRUE(app.mapFeatures.labels);
  pressKey("Enter");
  featuresMenu();
  EXPECT_EQ(getPoint(630, 200), 13);
}

TEST_F(MapListTest, NewUserHintAndRestrictionLegendFollowTheRedraw) {
  app.newUser = true;
  start(MapView{35.1f, 106.6f, 8});
  EXPECT_EQ(screenRow(3).substr(50), "Move cursor to your  QTH with");
  EXPECT_EQ(screenRow(4).substr(50), "(shift)arrows, NumLok off and");
  EXPECT_EQ(screenRow(5).substr(50), "(ctrl) PgDn. Then press I & M");
  EXPECT_EQ(screenRow(19).substr(64), "Use F1 for HELP");

  app.newUser = false;
  setDisplayRestriction('L');
  // Changing the flags alone leaves the screen as it is; the redraw removes the hint and prints
  // the legend.
  recentreKey();
  EXPECT_EQ(screenRow(3).find("Move cursor"), std::string::npos);
  EXPECT_EQ(screenRow(1).substr(17, 27), "ONLY LATEST  (within 2 hrs)");
  setDisplayRestriction('>');
  recentreKey();
  EXPECT_EQ(screenRow(1).substr(17, 27), "Displaying Just     Symbols");
  EXPECT_EQ(getPoint(132, 5), 14);  // the legend's box
  // The key that ends the border display also drops the station restriction and its legend.
  clearMapOverlaysKey();
  EXPECT_EQ(displayRestriction(), 0);
  EXPECT_EQ(screenRow(1).find("Displaying"), std::string::npos);
}

TEST_F(MapListTest, MalformedListLinesNeverShiftTheEntriesAfterThem) {
  // This list has four lines before the marker where kMapList has five, so the entries must be
  // found by "* BEGIN *" and not by a line count.
  writeFileLines(dir + "/MAPLIST.VEX",
                 {"39.5", "98.5", "2048", "0", "* BEGIN *", "WORLD.MAP, 0, 0, 10800, world",
                  "NONSENSE WITHOUT COMMAS", ",,,", "", "HALF.MAP, 35", "A_VERY_LONG_MAP_NAME.MAP, 1, 2, 3",
                  "ABQ.MAP, 35.1, 106.6, 30, Albuquerque"});
  start(MapView{35.1f, 106.6f, 8});
  // Seven lines follow the marker but six entries result: of ",,," and the empty line one takes no
  // index, which makes HALF.MAP entry 4.
  ASSERT_EQ(mapListCount(), 6);
  // Names are cut to 12 characters, the length of an 8.3 file name.
  EXPECT_EQ(mapListEntry(2).name.trimmed(), "NONSENSE WIT");
  EXPECT_FLOAT_EQ(mapListEntry(4).lat, 35);
  // A number missing from the line reads as 0 and is not taken from the next line.
  EXPECT_FLOAT_EQ(mapListEntry(4).lon, 0);
  EXPECT_EQ(mapListEntry(5).name.trimmed(), "A_VERY_LONG_");
  // Cutting the long name does not disturb its numbers, which are still read from after the comma.
  EXPECT_FLOAT_EQ(mapListEntry(5).range, 3);
  EXPECT_EQ(currentMapName(), "ABQ.MAP");
}
