// The main loop's order and timers: plain and absolute time differences, byte thresholds, the
// housekeeping pass's queries, screen saver and channel load.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

class MainLoopTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    scriptOutput(1).clear();
  }
  // Puts the TNC on a loopback port whose received bytes the test controls; the scheduler's own
  // transmissions stay off so that only the step under test sends.
  void attachTnc() {
    app.tncPresent = true;
    app.transmitEnabled = false;
    portOpen(kTncChannel, "script", "9600");
  }
};

TEST_F(MainLoopTest, PlainAndAbsoluteDifferencesAcrossMidnight) {
  setVirtualClock("2026-01-15 23:59:58");
  const float before = clockSeconds();
  advanceVirtualClock(4);  // now 00:00:02
  EXPECT_LT(plainElapsed(before), 0);         // a plain difference stops across midnight
  EXPECT_GT(absoluteElapsed(before), 5);      // an absolute one fires
}

TEST_F(MainLoopTest, HousekeepingRunsAtMidnightButSetAsideFixWaits) {
  setVirtualClock("2026-01-15 23:59:58");
  app.housekeepingTime = clockSeconds();
  app.gpsPendingTime = clockSeconds();
  advanceVirtualClock(3);
  mainLoopPass();
  EXPECT_LT(app.housekeepingTime, 10);      // ran just after midnight
  EXPECT_GT(app.gpsPendingTime, 86000);     // still set aside until the clock passes it again
  EXPECT_FALSE(passHasWork());
}

TEST_F(MainLoopTest, NineBytesWaitTenStartTheDispatcher) {
  attachTnc();
  scriptInput(1) = "123456789";
  EXPECT_FALSE(passHasWork());
  scriptInput(1) += "0";
  EXPECT_TRUE(passHasWork());
  // A port not given to the TNC is never read by the dispatcher.
  app.portOneDevice = "GPS";
  EXPECT_FALSE(passHasWork());
}

TEST_F(MainLoopTest, AWholeBufferedLineIsWorkEvenWithFewBytesWaiting) {
  attachTnc();
  app.tncLineBuffer = "A>B:x\r";
  EXPECT_TRUE(passHasWork());
}

TEST_F(MainLoopTest, GpsOnTheSecondPortNeedsFortyOneBytesAndThePeriod) {
  app.gpsOnAux = true;
  app.wxOnAux = true;
  portOpen(kAuxChannel, "script", "4800");
  app.auxPollTime = clockSeconds() - 31;
  scriptInput(2) = std::string(40, 'x');
  EXPECT_FALSE(passHasWork());
  scriptInput(2) += "x";
  EXPECT_TRUE(passHasWork());
  app.auxPollTime = clockSeconds();
  EXPECT_FALSE(passHasWork());  // the weather branch is not looked at while a GPS is set
}

TEST_F(MainLoopTest, QueriesGoOutOnTheFirstTwoPassesOnlyWithATnc) {
  app.housekeepingTime = clockSeconds() - 6;
  mainLoopPass();
  EXPECT_EQ(scriptOutput(1), "");  // no TNC: nothing sent
  EXPECT_EQ(app.queriesToSend, 2);

  attachTnc();
  for (int pass = 0; pass < 3; ++pass) {
    advanceVirtualClock(5.1);
    mainLoopPass();
  }
  EXPECT_EQ(scriptOutput(1), "?VEXA?\r?VEXA?\r");
  EXPECT_EQ(app.queriesToSend, 0);
}

TEST_F(MainLoopTest, ScreenSaverAfterFiveMinutesWithoutAKey) {
  app.screenSaverEnabled = true;
  app.lastKeyTime = clockSeconds();
  advanceVirtualClock(299);
  housekeepingPass();
  EXPECT_EQ(screenRow(1).find("ScrnSaved..."), std::string::npos);
  advanceVirtualClock(2);
  housekeepingPass();
  EXPECT_EQ(screenRow(1).substr(0, 12), "ScrnSaved...");
  // It comes back on every pass while no key is pressed.
  clearScreen();
  advanceVirtualClock(5.1);
  housekeepingPass();
  EXPECT_EQ(screenRow(1).substr(0, 12), "ScrnSaved...");
}

TEST_F(MainLoopTest, DelayedLineAndFadeReturn) {
  attachTnc();
  app.queriesToSend = 0;
  app.pendingTncLine = "ack line";
  app.pendingTncLineTime = clockSeconds();
  advanceVirtualClock(29);
  housekeepingPass();
  EXPECT_EQ(scriptOutput(1), "");
  advanceVirtualClock(2);
  app.fadeEnabled = false;
  app.fadeTime = clockSeconds() - 3601;
  const float sendTime = clockSeconds();
  housekeepingPass();
  EXPECT_EQ(scriptOutput(1), "ack line\r");
  EXPECT_GE(app.lastTransmitTime, sendTime);  // announced, so the digipeat check watches it
  EXPECT_TRUE(app.pendingTncLine.empty());
  EXPECT_TRUE(app.fadeEnabled);
}

TEST_F(MainLoopTest, IdleWaitIsBoundedByTheNextHousekeepingPass) {
  app.housekeepingTime = clockSeconds();
  EXPECT_NEAR(secondsToNextTimer(), 5.06, 0.05);
  advanceVirtualClock(4);
  EXPECT_NEAR(secondsToNextTimer(), 1.06, 0.1);
  app.cursorReadoutPending = true;
  EXPECT_LE(secondsToNextTimer(), 0.12);
}
