// Keys of the dispatcher that switch modes: Alt-G, Alt-I, Ctrl-N, the digits and Tab.
#include <gtest/gtest.h>

#include "app/key_dispatcher.h"
#include "base/app_state.h"
#include "map/map_list.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

using KeyDispatcherTest = HeadlessTest;

TEST_F(KeyDispatcherTest, AltGSwitchesTheGridReport) {
  // Columns 18 to 25, counted from 1, hold "@151200/", the eight characters the grid report
  // replaces.
  app.plist[0].assign("N0CALL    151200 @151200/3858.20N/09514.39W-000/000 home");
  app.latestList[0].assign("N0CALL    151200 @151200/on the air");
  app.cursorLat = 38.97f;
  // West longitude is positive here. 180 - 95.24 = 84.76 gives E, 2 and j; 90 + 38.97 = 128.97
  // gives M, 8 and x: together EM28jx.
  app.cursorLon = 95.24f;
  dispatchKey(extendedKey(scan::kAlt['G' - 'A']));
  EXPECT_TRUE(app.gridReportMode);
  EXPECT_FALSE(app.beaconsShown);
  EXPECT_EQ(app.hookedIndex, 0);
  EXPECT_EQ(col(app.plist[0], 18, 25), "@EM28jx]");
  EXPECT_EQ(app.currentScreen, "POSITS");
  dispatchKey(extendedKey(scan::kAlt['G' - 'A']));
  EXPECT_FALSE(app.gridReportMode);
  EXPECT_TRUE(app.beaconsShown);
  // Leaving the mode puts the station's current time stamp in the field, not the text it held
  // before.
  EXPECT_EQ(col(app.plist[0], 18, 25), app.ownTimeStamp);
}

TEST_F(KeyDispatcherTest, AltITwiceLeavesSpecialModeOffAndSetsTheTncUpTwice) {
  app.tncPresent = true;
  portOpen(kTncChannel, "script", "9600");
  app.dxClusterMode = true;
  dispatchKey(extendedKey(scan::kAlt['I' - 'A']));
  EXPECT_TRUE(app.specialMode);
  EXPECT_FALSE(app.dxClusterMode);
  EXPECT_NE(scriptOutput(1).find("UN SPCL VIA RELAY\r"), std::string::npos);
  dispatchKey(extendedKey(scan::kAlt['I' - 'A']));
  EXPECT_FALSE(app.specialMode);
  const std::string& sent = scriptOutput(1);
  // The search starts at the first "UN SPCL", so the line that restores the name must come after
  // it; a match from before the switch would not count.
  EXPECT_NE(sent.find("UN VEXA VIA RELAY\r", sent.find("UN SPCL")), std::string::npos);
}

TEST_F(KeyDispatcherTest, CtrlNAsksThePeriodAndCancelsAgain) {
  // The answer is queued first because the key asks for the period while it is being dispatched.
  // The second Ctrl-N gets no line, as switching off asks nothing.
  typeLine("30");
  dispatchKey(std::string(1, 14));
  EXPECT_EQ(app.netconMode, 1);
  EXPECT_FLOAT_EQ(app.netconPeriod, 30);
  dispatchKey(std::string(1, 14));
  EXPECT_EQ(app.netconMode, 0);
}

TEST_F(KeyDispatcherTest, CautionShowsWhileNetconIsOn) {
  app.netconMode = 3;
  // Goes through the key queue and keyHandler, not straight to dispatchKey as in the tests above.
  typeKeys("\t");
  keyHandler();
  EXPECT_EQ(screenRow(24),
            "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
}

TEST_F(KeyDispatcherTest, EmptyPresetSlotDoesNothingAndDigitsNeverMoveTheView) {
  ASSERT_GT(copyDefaultMapSet(defaultMapSetDirectory()).copied, 0);
  readMapList();
  const MapView before = app.mapView;
  // Slot 3 is still empty, so the view must stay; once a view is stored there, the same key
  // recalls it.
  dispatchKey("3");
  EXPECT_EQ(app.mapView, before);
  app.presetViews[3] = MapView{40, 100, 256};
  app.cursorLat = 1;
  dispatchKey("3");
  EXPECT_EQ(app.mapView, (MapView{40, 100, 256}));
  dispatchKey("4");  // a cursor step, never a view
  EXPECT_EQ(app.mapView, (MapView{40, 100, 256}));
}

TEST_F(KeyDispatcherTest, KeysLeaveHelpScrollingExceptUpDownF1) {
  const struct {
    std::string key;
    bool scrolling;
  } cases[] = {{extendedKey(scan::kUp), true},  {extendedKey(scan::kDown), true},
               {extendedKey(scan::kF1), true},  {"\t", false},
               {"H", false}};
  for (const auto& c : cases) {
    app.helpScrolling = true;
    app.currentScreen = "OTHR";
    // Pushed as one entry, so an extended key's bytes stay together as a single key.
    consoleState().keys.push_back(c.key);
    // F1 opens the help pages; Esc closes them again.
    if (c.key == extendedKey(scan::kF1)) typeKeys("\x1b");
    keyHandler();
    // On failure the key's last byte is printed as a number, since Tab and the extended keys have
    // no readable text.
    EXPECT_EQ(app.helpScrolling, c.scrolling) << static_cast<int>(c.key.back());
  }
}
