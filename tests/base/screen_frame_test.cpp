// The frame: status line, flag line, top status line, prompt box, menus, channel load.
#include <gtest/gtest.h>

#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"
#include "support/test_support.h"

using ScreenFrameTest = HeadlessTest;

// The alias field is 17 characters wide, so RELAY is followed by 12 blanks; without that padding
// the line would not come to 80 columns.
TEST_F(ScreenFrameTest, StatusLineDefaultsFillEightyColumns) {
  app.tncAlias = "RELAY";
  const std::string text = statusLineText();
  EXPECT_EQ(text,
            "     | TNC | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA RELAY            | BEEPS ");
  EXPECT_EQ(text.size(), 80u);
}

// Several settings can hold at once, and the cases fix which one wins: GPS over WX, SPM over DF,
// STRTS and ARNAV over GPS. Any dfOnAux other than zero tried here, 99 or -1, shows DF unless a
// later one replaces it.
TEST_F(ScreenFrameTest, StatusLineDeviceFieldTakesTheLastThatHolds) {
  const struct {
    void (*set)();
    const char* field;
  } cases[] = {
      {[] { app.wxOnAux = true; }, "| WX  "},
      {[] { app.wxOnAux = true; app.gpsOnAux = true; }, "| GPS "},
      {[] { app.dfOnAux = 99; }, "| DF  "},
      {[] { app.spmMode = true; app.dfOnAux = -1; }, "| SPM "},
      {[] { app.hspMode = true; }, "| HSP "},
      {[] { app.gpsOnAux = true; app.streetsOutput = true; }, "|STRTS"},
      {[] { app.arnavMode = true; app.gpsOnAux = true; }, "|ARNAV"},
  };
  for (const auto& c : cases) {
    resetAppState();
    c.set();
    // The field follows five blanks and is six characters wide with its bar, hence substr(5, 6).
    EXPECT_EQ(statusLineText().substr(5, 6), c.field);
  }
}

// The alias has 22 characters and is cut to 17, so the BEEPS field keeps its column. Switches show
// by their letter case: SCRNSVR and DGPS are on, beeps is off.
TEST_F(ScreenFrameTest, StatusLineCutsTheAliasAndShowsSwitches) {
  app.tncAlias = "A-VERY-LONG-ALIAS-TEXT";
  app.beepsOff = true;
  app.screenSaverEnabled = true;
  app.dgpsMode = true;
  app.cwSpeed = 20;
  const std::string text = statusLineText();
  EXPECT_NE(text.find("| SCRNSVR |"), std::string::npos);
  EXPECT_NE(text.find("| 20 |"), std::string::npos);
  EXPECT_NE(text.find("|DGPS| MYA A-VERY-LONG-ALIAS| beeps "), std::string::npos);
}

TEST_F(ScreenFrameTest, FlagLineTexts) {
  app.tncPresent = true;
  EXPECT_EQ(flagLineText(),
            " XMT | LOG | UP | DR | cw | PFL| BCNS | VHF |FADE| VIA RELAY                   ");
  // No TNC forces transmission off even when it was switched on.
  app.tncPresent = false;
  app.transmitEnabled = true;
  EXPECT_EQ(flagLineText().substr(0, 5), " xmt ");
  // Building the text writes to the state: whoever reads transmitEnabled after this call gets the
  // forced value.
  EXPECT_FALSE(app.transmitEnabled);

  // Capitals mean on for most fields, but positionFilter is the other way round: set, it shows
  // "pfl". Where two settings share a field one wins, as FREQ does over CW and *DX* over othr.
  const struct {
    void (*set)();
    const char* part;
  } cases[] = {
      {[] { app.dxClusterMode = true; app.beaconsShown = false; }, "| *DX* "},
      {[] { app.beaconsShown = false; }, "| othr "},
      {[] { app.specialMode = true; }, "|*SPCL*"},
      {[] { app.cwFreqMode = true; app.cwIdEnabled = true; }, "|FREQ"},
      {[] { app.cwIdEnabled = true; }, "| CW "},
      {[] { app.logEnabled = false; }, "| log "},
      {[] { app.positionFilter = true; }, "| pfl"},
      {[] { app.hfMode = true; }, "| HF  "},
      {[] { app.fadeEnabled = false; }, "|fade"},
      {[] { app.unprotoPath = "WIDE2-2,WIDE1-1,RELAY,OTHERS"; }, "| VIA WIDE2-2,WIDE1-1,RELAY,O"},
  };
  for (const auto& c : cases) {
    resetAppState();
    c.set();
    EXPECT_NE(flagLineText().find(c.part), std::string::npos) << c.part;
  }
}

// From 0 to below 99 the seconds are cut to whole ones, then come whole minutes (599 / 60 gives
// 9m), and from 600 on ">9". A negative time is overdue and shows its size, -12.5 as 13. The
// extreme values must be caught before the conversion, since turning a float outside the range of
// int into an int is undefined in C++.
TEST_F(ScreenFrameTest, ToGoTimes) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{45, "45"}, {5, "5"}, {5.9f, "5"}, {98.5f, "98"}, {99, "1m"}, {130, "2m"},
               {599, "9m"}, {600, ">9"}, {700, ">9"}, {-12.5f, "13"}, {0, "0"},
               // timers of a configuration with an absurd period: far off, not a number, overdue
               {1e30f, ">9"}, {INFINITY, ">9"}, {NAN, ">9"}, {-1e30f, "1000000"}};
  for (const auto& c : cases) EXPECT_EQ(toGoText(c.seconds), c.text) << c.seconds;
}

TEST_F(ScreenFrameTest, TopStatusShowsTimersAndClock) {
  app.tncPresent = true;
  app.stampDigits = "151200";
  const float now = clockSeconds();
  app.beaconDue = now + 45;
  app.positDue = now + 130;
  drawTopStatus();
  // Only the last four of the stamp's six digits are shown, 151200 as 1200. Column 52 is index 51
  // of the row.
  EXPECT_EQ(screenRow(1).substr(51), "At 1200  ToGo:B45 P2m");
  // The box's left edge lies four pixels left of column 52, which starts at 51 * 8 = 408. Its
  // colour is 12 while transmitting is on and 13 when it is off.
  EXPECT_EQ(getPoint(404, 3), 12);
  app.transmitEnabled = false;
  app.clockIsUtc = true;
  app.ownObjectsExist = true;
  app.objectsDue = now + 700;
  drawTopStatus();
  EXPECT_EQ(screenRow(1).substr(51), "At 1200z OFF! B45 P2m O>9");
  EXPECT_EQ(getPoint(404, 3), 13);
}

TEST_F(ScreenFrameTest, DigipeatWarningAfterAnUnheardTransmission) {
  app.tncPresent = true;
  const float now = clockSeconds();
  // Sent 13 s ago but last heard 20 s ago, so the packet itself was not heard back; in the second
  // half it was heard 5 s ago, after the sending.
  app.lastTransmitTime = now - 13;
  app.ownHeardTime = now - 20;
  drawTopStatus();
  EXPECT_EQ(screenRow(25), " VEXA did not see a DIGIpeat of your last packet...");
  // The time is moved 900 s ahead, so the elapsed time stays negative for 15 minutes and the
  // warning does not repeat on every redraw.
  EXPECT_FLOAT_EQ(app.lastTransmitTime, now + 900);
  // Heard digipeated since: no warning.
  clearScreen();
  app.lastTransmitTime = now - 13;
  app.ownHeardTime = now - 5;
  drawTopStatus();
  EXPECT_EQ(screenRow(25), "");
}

// 60 lines in 40 s are 1.5 a second and show as 300 %; 5 lines in 100 s are 0.05 a second and draw
// nothing. A measurement also starts the next period by clearing the count and setting the time.
TEST_F(ScreenFrameTest, ChannelLoad) {
  const float now = clockSeconds();
  app.channelLoadTime = now - 40;
  app.linesReceived = 60;
  measureChannelLoad();
  EXPECT_EQ(screenRow(25).substr(52), " Channel Load is at 300 %");
  EXPECT_EQ(getPoint(416, rowTop(25)), 12);
  EXPECT_EQ(app.linesReceived, 0);
  EXPECT_FLOAT_EQ(app.channelLoadTime, now);
  clearScreen();
  app.channelLoadTime = now - 100;
  app.linesReceived = 5;
  measureChannelLoad();
  EXPECT_EQ(screenRow(25), "");
}

TEST_F(ScreenFrameTest, MenuPromptTakesOneKeyUpperCasedOrTimesOut) {
  typeKeys("s");
  EXPECT_EQ(menuPrompt("SETUP:  Beeps"), "S");
  EXPECT_EQ(app.lastKey, "S");
  EXPECT_EQ(screenRow(25), "");
  pressKey("Enter");
  // Enter and the time-out both return an empty text, so a caller cannot tell them apart.
  EXPECT_EQ(menuPrompt("X"), "");
  // With no key queued the virtual clock runs through the 20 s, so the test itself does not wait
  // that long.
  const float start = clockSeconds();
  EXPECT_EQ(menuPrompt("X"), "");  // no key: 20 s later
  EXPECT_NEAR(clockSeconds() - start, 20, 0.2);
}

TEST_F(ScreenFrameTest, PromptBoxAsksAndCloses) {
  typeLine("hello");
  EXPECT_EQ(askInPromptBox("Question? "), "hello");
  EXPECT_EQ(screenRow(23), "");
  // The frame reaches into the last pixel line of row 22, so clearing row 23 alone would leave its
  // top edge behind.
  EXPECT_EQ(getPoint(0, rowBottom(22)), 0);  // the box is erased again
}

// Row n starts at pixel line (n - 1) * 8 and ends at n * 8 - 1, so row 23 covers 176 to 183 and
// row 24 ends at 191. One call to drawStatusLine draws both boxes.
TEST_F(ScreenFrameTest, CgaBoxesUseEightPixelRows) {
  app.rowHeight = 8;
  drawStatusLine();
  EXPECT_EQ(getPoint(0, 22 * 8), 14);   // top of the status box on row 23
  EXPECT_EQ(getPoint(0, 23 * 8 - 1), 14);
  EXPECT_EQ(getPoint(0, 24 * 8 - 1), 14);  // bottom of the flag box
}
