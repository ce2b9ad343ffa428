// The cursor and its read-out, hooking at the cursor (thresholds, ties, unhooking), the three panel
// rows, stepping, going to stations, re-positioning with Ins, the list marker and the commands of
// the positions and LATEST screens, Find, auto-tracking, and the symbol menus with the J key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/station_lists.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "map/symbol_menus.h"
#include "map/tracking.h"
#include "packets/list_marker.h"
#include "packets/list_screens.h"
#include "platform/console.h"
#include "support/test_support.h"


namespace {

class TrackingTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    writeEmptyWorldMap(dir);
    app.stampDigits = "151200";
    app.receiveStamp = "151200 ";
    app.mapView = MapView{35, 106, 64};
    readMapList();
    app.mapView = MapView{35, 106, 64};
    selectMap();
    place(0, "N0CALL", "@151200/3500.00N/10600.00W-");
  }
  // Entry i at a position text (DDMM.mmN/DDDMM.mmW) with a symbol.
  void place(int i, const std::string& call, const std::string& fromType) {
    app.plist[i] = Record80();
    setRecordKey(app.plist[i], stationKey(call));
    setReceiveStamp(app.plist[i], app.receiveStamp);
    setCol(app.plist[i], 18, fromType);
    app.plistCount = std::max(app.plistCount, i);
  }
  // The record editor's answers that keep the record as it is and confirm it: the symbol menu,
  // course, speed, comment and time left with Enter, then "Y".
  void confirmUnchanged() {
    typeKeys("\r\r\r\r\r");
    typeLine("Y");
  }
  void placeLatest(int i, const std::string& call, const std::string& text) {
    app.latestList[i] = makeListRecord(stationKey(call), "151159 ", text);
    app.latestCount = std::max(app.latestCount, i);
  }
  void cursorAt(float lat, float lon) {
    app.cursorLat = lat;
    app.cursorLon = lon;
  }
};

TEST_F(TrackingTest, HookFindsStationsWithinRangeTimesPoint0008) {
  struct Case {
    float range;
    const char* position;
    bool found;
  };
  const Case cases[] = {
      {64, "3503.00N/10600.00W", true},   // 0.05 < 0.0512
      {32, "3503.00N/10600.00W", false},  // 0.05 > 0.0256
      {64, "3500.00N/10603.00W", true},
      {32, "3500.00N/10557.00W", false},
      {64, "3503.00N/10603.00W", true},   // both axes within
  };
  for (const Case& c : cases) {
    app.mapView.range = c.range;
    app.hookedIndex = -1;
    place(1, "K1ABC", std::string("@151200/") + c.position + ">");
    place(0, "N0CALL", "@151200/3400.00N/10600.00W-");
    cursorAt(35, 106);
    hookAtCursor();
    EXPECT_EQ(app.hookedIndex, c.found ? 1 : -1) << c.range << " " << c.position;
    EXPECT_EQ(app.plistIndex, c.found ? 1 : -1);
    EXPECT_EQ(screenRow(22).substr(0, 16), c.found ? "Hooked K1ABC" : "Nothing found...");
  }
}

TEST_F(TrackingTest, HigherIndexWinsAndEnterAgainUnhooks) {
  place(1, "K1ABC", "@151200/3500.01N/10600.01W>");
  place(2, "K2DEF", "@151200/3500.02N/10600.00W>");
  app.alarmPending = app.alarmShown = true;
  cursorAt(35, 106);
  enterKey();
  EXPECT_EQ(app.hookedIndex, 2);
  EXPECT_EQ(screenRow(22), "Hooked K2DEF");
  EXPECT_EQ(screenRow(25),
            "*|  Move cursor then INS to re-position  |  D to delete  |  ENTER to UNHOOK  |*");
  EXPECT_TRUE(app.alarmPending);
  // The cursor went to the station; Enter again finds it and lets it go.
  EXPECT_FLOAT_EQ(app.cursorLat, 35 + 0.02f / 60);
  enterKey();
  EXPECT_EQ(app.hookedIndex, -1);
  EXPECT_EQ(screenRow(22), "Cursr@ K2DEF");
  EXPECT_EQ(screenRow(25), "");
  EXPECT_FALSE(app.alarmPending);
  EXPECT_FALSE(app.alarmShown);
  // The panel frame is green when not hooked.
  EXPECT_EQ(getPoint(0, 22 * 14 - 1), 10);
}

TEST_F(TrackingTest, PanelShowsTheThreeRows) {
  place(1, "K1ABC-9", "@151200/3500.00N/10600.00W>090/010Going home");
  placeLatest(1, "K1ABC-9", "On the road");
  app.rawHeaders[1].assign("K1ABC-9>APRS,WIDE2-1:");
  app.heardHour = 5;
  setHeardCount(1, 5, 3);
  setHeardCount(1, 3, 12);
  setHeardCount(1, 1, 7);
  app.hookedIndex = 1;
  showStationPanel(1);
  EXPECT_EQ(screenRow(22), "Hooked K1ABC-9>APRS,WIDE2-1:" + std::string(13, ' ') +
                               " Heard:  3  . 12  .  7");
  EXPECT_EQ(screenRow(23), "Pos:@151200/3500.00N/10600.00W>090/010Going home");
  EXPECT_EQ(screenRow(24), "Bcn:On the road");
  EXPECT_EQ(getPoint(0, 22 * 14), 14);  // yellow frame while hooked
  EXPECT_EQ(getPoint(332, 21 * 14 + 5), 14);

  // A station that is not on LATEST: no header, beacon or heard counts.
  place(2, "K2DEF", "@151200/3501.00N/10600.00W_090/005g010t050");
  showStationPanel(2);
  EXPECT_EQ(screenRow(22), "Cursr@ K2DEF");
  EXPECT_EQ(screenRow(24), "");
  EXPECT_EQ(getPoint(0, 22 * 14), 9);  // a weather station's panel is light blue
  // The highlight circle moved with the cursor: the old one is erased.
  EXPECT_EQ(getPoint(320, 190), 0);
  EXPECT_EQ(getPoint(320, 187), 9);
}

TEST_F(TrackingTest, StepWrapsAtBothEnds) {
  place(1, "K1ABC", "@151200/3500.00N/10601.00W>");
  place(2, "K2DEF", "@151200/3500.00N/10602.00W>");
  previousStationKey();  // - on entry 0 wraps to the last entry
  EXPECT_EQ(screenRow(22).substr(0, 12), "Cursr@ K2DEF");
  nextStationKey();      // + on the last entry wraps to 0
  EXPECT_EQ(screenRow(22).substr(0, 13), "Cursr@ N0CALL");
  EXPECT_EQ(app.hookedIndex, -1);  // stepping does not hook
  EXPECT_EQ(screenRow(25), "");
  place(3, "FAR", "@151200/4000.00N/10600.00W>");
  stepStation(-1);
  EXPECT_EQ(screenRow(22).substr(0, 10), "Cursr@ FAR");
  EXPECT_EQ(screenRow(25),
            "**|  THIS STATION IS OFF SCREEN.  HIT HOME KEY TO RE-CENTER and RE-DRAW MAP  |**");
}

TEST_F(TrackingTest, CursorKeysAndReadOut) {
  const float v = verticalPixelsPerDegree();
  cursorLeftKey();
  EXPECT_FLOAT_EQ(app.cursorLon, 106 + 5 / v);
  farRightKey();
  EXPECT_FLOAT_EQ(app.cursorLon, 106 + 5 / v - 20 / v);
  upKey();
  farDownKey();
  EXPECT_FLOAT_EQ(app.cursorLat, 35 + 5 / v - 20 / v);
  escapeKey();
  EXPECT_FLOAT_EQ(app.cursorLat, 35);
  EXPECT_FLOAT_EQ(app.cursorLon, 106);
  EXPECT_EQ(screenRow(1).substr(0, 14), " Rng  64 Miles");
  EXPECT_EQ(screenRow(2).substr(0, 14), " Lat  3500.00N");
  EXPECT_EQ(screenRow(3).substr(0, 14), " Lon 10600.00W");
  EXPECT_EQ(cursorPositionText(), "3500.00N/10600.00W");
  EXPECT_EQ(getPoint(324, 175), 14);  // the cursor circle
  // Within 0.1 s of a key the read-out waits for the main loop.
  app.lastKeyTime = clockSeconds();
  farUpKey();
  EXPECT_TRUE(app.cursorReadoutPending);
  EXPECT_EQ(screenRow(2).substr(0, 14), " Lat  3500.00N");
  advanceVirtualClock(0.2);
  refreshCursorReadout();
  EXPECT_FALSE(app.cursorReadoutPending);
  EXPECT_NE(screenRow(2).substr(0, 14), " Lat  3500.00N");
}

TEST_F(TrackingTest, HelpWindowScrollsInsteadOfTheCursor) {
  openHelpWindow();
  EXPECT_EQ(helpTop(), 1);
  upKey();  // -2 wraps to 31
  EXPECT_EQ(helpTop(), 31);
  EXPECT_FLOAT_EQ(app.cursorLat, 35);
  downKey();  // 34 wraps to 1
  EXPECT_EQ(helpTop(), 1);
  app.helpScrolling = false;
  EXPECT_EQ(helpTop(), 0);
  upKey();
  EXPECT_GT(app.cursorLat, 35);
}

TEST_F(TrackingTest, InsertRepositionsTheHookedStation) {
  place(2, "OBJ1", "*151200/3510.00N/10610.00W>");
  app.hookedIndex = 2;
  cursorAt(35.5f, 105.5f);
  drawCursor();
  confirmUnchanged();
  insertKey();
  EXPECT_EQ(plistPositionText(app.plist[2]), "3530.00N/10530.00W");
  EXPECT_EQ(plistReportType(app.plist[2]), '+');  // now an object this station sends
  EXPECT_EQ(app.sendInterval[2], 5);
  EXPECT_FLOAT_EQ(app.nextSendTime[2], clockSeconds());
  EXPECT_EQ(app.hookedIndex, -1);
  EXPECT_EQ(screenRow(22).substr(0, 11), "Cursr@ OBJ1");

  // The own station keeps its column 18 and its position packet goes at once.
  app.newUser = true;
  app.hookedIndex = 0;
  app.positPeriod = 600;
  cursorAt(35.25f, 106.25f);
  drawCursor();
  confirmUnchanged();
  insertKey();
  EXPECT_EQ(plistPositionText(app.plist[0]), "3515.00N/10615.00W");
  EXPECT_EQ(plistReportType(app.plist[0]), '@');
  EXPECT_EQ(app.positPeriod, 5);
  EXPECT_FLOAT_EQ(app.positDue, clockSeconds());
  EXPECT_FALSE(app.newUser);

  // Nothing hooked: Ins does nothing.
  const Record80 before = app.plist[2];
  insertKey();
  EXPECT_EQ(app.plist[2], before);
}

TEST_F(TrackingTest, DeleteKeyDeletesTheHookedStationOrShowsTheDigipeaters) {
  place(1, "K1ABC", "@151200/3500.00N/10601.00W>");
  place(2, "K2DEF", "@151200/3500.00N/10602.00W>");
  app.hookedIndex = 2;
  deleteKey();
  EXPECT_EQ(app.plistCount, 1);
  EXPECT_EQ(app.currentScreen, "MAP");
  app.hookedIndex = 0;  // the own station is never deleted
  deleteKey();
  EXPECT_EQ(app.plistCount, 1);
  EXPECT_EQ(app.currentScreen, "LSD");
}

TEST_F(TrackingTest, GoKeyAndGotoStation) {
  place(1, "K1ABC", "@151200/3510.00N/10610.00W>");
  app.trackedIndex = 1;
  app.lastKey = "G";
  goToTrackedKey();  // on the map: the cursor goes to it, the map stays
  EXPECT_FLOAT_EQ(app.cursorLat, 35 + 10 / 60.0f);
  EXPECT_EQ(app.mapView, (MapView{35, 106, 64}));
  EXPECT_EQ(screenRow(22).substr(0, 12), "Cursr@ K1ABC");
  // Away from the map the range is held at 32 and the map is centred on the station.
  showPositScreen();
  goToTrackedKey();
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_EQ(app.mapView, (MapView{35 + 10 / 60.0f, 106 + 10 / 60.0f, 32}));
  // Any other key: gotoStation re-centres on the station.
  app.lastKey = "";
  app.trackedIndex = -1;
  place(0, "N0CALL", "@151200/3400.00N/10500.00W-");
  gotoStation(0);
  EXPECT_EQ(app.mapView.latitude, 34);
  EXPECT_EQ(app.mapView.longitude, 105);
}

TEST_F(TrackingTest, AutoTrackJumpsAheadOfTheTrackedStation) {
  const float u = 64 / (75 * mapCosLat()), w = 0.7f * 64 / 75;
  app.trackedIndex = 2;
  app.plistIndex = 2;
  // Moving east past the limit: the station ends 0.8 u west of the centre, on its latitude.
  EXPECT_TRUE(autoTrack(false, 35.1f, 106 - u - 0.01f));
  EXPECT_NEAR(app.mapView.longitude, 106 - u - 0.01f - 0.8f * u, 1e-4);
  EXPECT_FLOAT_EQ(app.mapView.latitude, 35.1f);
  // North past the latitude limit.
  app.mapView = MapView{35, 106, 64};
  EXPECT_TRUE(autoTrack(false, 35 + w + 0.01f, 106.2f));
  EXPECT_NEAR(app.mapView.latitude, 35 + w + 0.01f + 0.8f * w, 1e-4);
  EXPECT_FLOAT_EQ(app.mapView.longitude, 106.2f);
  // Inside the window nothing changes; another station changes nothing unless forced.
  app.mapView = MapView{35, 106, 64};
  EXPECT_FALSE(autoTrack(false, 35 + w - 0.01f, 106 + u - 0.01f));
  app.plistIndex = 1;
  EXPECT_FALSE(autoTrack(false, 40, 106));
  EXPECT_EQ(app.mapView, (MapView{35, 106, 64}));
  EXPECT_TRUE(autoTrack(true, 40, 106));
}

TEST_F(TrackingTest, TrackedStationMovingOffTheWindowRecentresTheMap) {
  place(1, "K1ABC-9", "@151200/3500.00N/10400.00W>090/045");
  app.trackedIndex = 1;
  app.plistIndex = 7;  // the packet's entry, which the redraw must not change
  plotPositionChange(1);
  const float u = 64 / (75 * mapCosLat());
  EXPECT_NEAR(app.mapView.longitude, 104 - 0.8f * u, 1e-3);
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_EQ(app.plistIndex, 7);
  // Another station moving the same way leaves the view alone.
  const MapView before = app.mapView;
  place(2, "K2DEF", "@151200/3500.00N/10000.00W>");
  plotPositionChange(2);
  EXPECT_EQ(app.mapView, before);
}

TEST_F(TrackingTest, ListMarkerAndPositionsCommands) {
  for (int i = 1; i <= 4; ++i)
    place(i, "K" + std::to_string(i) + "ABC", "+151200/3500.00N/1060" + std::to_string(i) + ".00W>");
  showPositScreen();
  placeListMarker(kMarkerLatestX);
  // On the heading line the marker marks no entry: Enter does nothing.
  typeKeys("#");
  enterKey();
  EXPECT_TRUE(keyWaiting());
  readKey();
  EXPECT_EQ(entryAtMarker(0).index, -2);
  downKey();
  downKey();
  EXPECT_EQ(entryAtMarker(0).index, 1);
  EXPECT_EQ(entryAtMarker(0).row, 7);
  EXPECT_EQ(getPoint(kMarkerLatestX + 4, 62 + 28), 14);
  // # marks the entry and walks down to the next line.
  typeKeys("#");
  enterKey();
  EXPECT_NE(app.specialMark[1], 0);
  EXPECT_EQ(screenRow(7).substr(0, 10), "K1ABC    #");
  EXPECT_EQ(entryAtMarker(0).index, 2);
  // T tracks, A sets the alarm, Q stops sending the object, K kills it.
  typeKeys("T");
  enterKey();
  EXPECT_EQ(app.trackedIndex, 2);
  EXPECT_EQ(screenRow(8).substr(9, 1), "T");
  typeKeys("A");
  enterKey();
  EXPECT_EQ(app.alarmIndex, 3);
  upKey();
  typeKeys("Q");
  enterKey();
  EXPECT_EQ(plistReportType(app.plist[3]), '*');
  typeKeys("K");
  enterKey();
  EXPECT_EQ(plistReportType(app.plist[4]), '_');
  EXPECT_EQ(app.sendInterval[4], 8);
  // D deletes and leaves the marker on its row, which now shows the following entry.
  upKey();
  upKey();
  EXPECT_EQ(entryAtMarker(0).index, 3);
  typeKeys("D");
  enterKey();
  EXPECT_EQ(app.plistCount, 3);
  EXPECT_EQ(entryAtMarker(0).index, 3);
  EXPECT_EQ(screenRow(9).substr(0, 5), "K4ABC");
  EXPECT_EQ(app.trackedIndex, 2);
}

TEST_F(TrackingTest, ShowCommandSetsTheRangeForTheSymbol) {
  place(1, "BOX", "*151200/3520.00N/10620.00Wq");
  app.mapView.range = 16;
  showPositScreen();
  placeListMarker(kMarkerLatestX);
  downKey();
  downKey();
  typeKeys("S");
  enterKey();
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_EQ(app.mapView, (MapView{35 + 20 / 60.0f, 106 + 20 / 60.0f, 128}));
}

TEST_F(TrackingTest, LatestCommandsCreateAPositionToPlace) {
  placeLatest(1, "K1ABC", "Hello");
  showLatestScreen();
  placeListMarker(kMarkerLatestX);
  downKey();
  downKey();
  typeKeys("C");
  enterKey();
  ASSERT_EQ(app.plistCount, 1);
  EXPECT_EQ(recordCall(app.plist[1]), "K1ABC");
  EXPECT_EQ(app.hookedIndex, 1);
  EXPECT_EQ(app.currentScreen, "MAP");
  // Placed with the cursor and Ins.
  cursorAt(35.5f, 106.5f);
  drawCursor();
  confirmUnchanged();
  insertKey();
  EXPECT_EQ(plistPositionText(app.plist[1]), "3530.00N/10630.00W");
}

TEST_F(TrackingTest, FindMatchesTheFirstLettersAndTheHighestIndex) {
  for (int i = 1; i <= 40; ++i) placeLatest(i, "A" + std::to_string(i), "text");
  placeLatest(37, "QW3ABC-9", "found me");
  placeLatest(12, "QW3XYZ", "not me");
  app.currentScreen = "LSL";
  typeLine("qw3");
  findStation();
  EXPECT_EQ(app.latestIndex, 37);
  EXPECT_EQ(app.latestPageStart, 32);
  EXPECT_EQ(app.currentScreen, "LSL");
  EXPECT_EQ(getPoint(0, 10 * 14), 14);  // the box around row 11
  EXPECT_EQ(getPoint(639, 11 * 14), 14);
  // On the map with a P-list entry: the map is centred on the station.
  place(1, "QW3ABC-9", "@151200/3530.00N/10630.00W>");
  selectMap();
  typeLine("QW3A");
  findStation();
  EXPECT_EQ(app.plistIndex, 1);
  EXPECT_EQ(app.mapView.latitude, 35.5f);
  EXPECT_EQ(screenRow(22).substr(0, 15), "Cursr@ QW3ABC-9");
  // Unknown: the prompt box says so.
  typeLine("ZZ9");
  findStation();
  EXPECT_EQ(screenRow(23).substr(0, 24), " STATION ZZ9 NOT FOUND!");
}

TEST_F(TrackingTest, SymbolMenusLeadToTheirCodes) {
  struct Case {
    const char* keys;
    const char* code;
  };
  const Case cases[] = {
      {"D", "\\"}, {"F", ":"}, {"L", "L"}, {"SQ", "-"}, {"SY", "y"}, {"O7", "7"}, {"OX", "."},
      {"OA", "l"}, {"MA", "'"}, {"MK", "b"}, {"MVT", "k"}, {"MVLC", "C"}, {"PX", "%"},
      {"WR", "\""}, {"WW", "_"}, {"W$", "$"}, {"WST", "T"}, {"WSN", "t"}, {"Z", ""}, {"SZ", ""},
  };
  for (const Case& c : cases) {
    typeKeys(c.keys);
    EXPECT_EQ(chooseSymbol(), c.code) << c.keys;
    while (keyWaiting()) readKey();
  }
  pressKey("Enter");
  EXPECT_EQ(chooseSymbol(), "");
}

TEST_F(TrackingTest, JustSymbolsKeyRestrictsTheDisplay) {
  place(1, "FRESH", "@151130/3510.00N/10610.00W>");
  place(2, "STALE", "@150900/3450.00N/10550.00W>");  // heard now, but its report is 3 hours old
  typeKeys("L");
  app.lastKey = "J";
  justSymbolsKey();
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += screenRow(row) + "\n";
  EXPECT_NE(screen.find("FRESH"), std::string::npos);
  EXPECT_EQ(screen.find("STALE"), std::string::npos);
  EXPECT_EQ(displayRestriction(), 'L');
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_EQ(screenRow(1).substr(17, 27), "ONLY LATEST  (within 2 hrs)");
  typeKeys("MVC");
  justSymbolsKey();
  EXPECT_EQ(displayRestriction(), '>');
  EXPECT_EQ(app.currentScreen, "POSITS");
}

TEST_F(TrackingTest, AlarmStationIsBroughtOnScreen) {
  place(1, "K1ABC", "@151200/3600.00N/10700.00W>");
  bringStationOnScreen(1);
  EXPECT_EQ(app.mapView.latitude, 36);
  EXPECT_EQ(screenRow(22).substr(0, 12), "Cursr@ K1ABC");
  bringStationOnScreen(-1);  // no alarm station: nothing
  EXPECT_EQ(app.mapView.latitude, 36);
}

}  // namespace
