// The transmit scheduler: the beacon exchange with the TNC, growing periods, the X key, midnight,
// queries, transmission switched off, the beacon text entry and the GATE warning.
#include <gtest/gtest.h>

#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "nav/time_stamp.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"
#include "xmit/transmit_scheduler.h"

// Drives the scheduler on a virtual clock and checks both the bytes for the TNC and the timers
// left in the shared app state. SetUp makes beacon and position due 2 s ahead; a test moves the
// clock past a due time, calls transmitStep or a key's function, and then reads sent(), which also
// empties the buffer. Tests that need one kind of report alone push the other's due time away
// first.
class SchedulerTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    buildTimeStamp();
    app.myCall = "N0CALL   ";
    app.plist[0].assign("N0CALL    151200 @151200/3512.34N/10643.21W-000/000 home");
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA 6.2a on line.");
    // Must equal the own record from column 18 on; a difference counts as a change and starts the
    // position period again from 8 s.
    app.lastPositionReport = "@151200/3512.34N/10643.21W-000/000 home";  // unchanged report
    app.beaconDue = app.positDue = clockSeconds() + 2;
  }
  std::string sent() {
    std::string s;
    s.swap(scriptOutput(1));
    return s;
  }
  // Runs transmit steps every 5 s (as the housekeeping pass does) for `seconds`.
  void runFor(double seconds) {
    for (double t = 0; t < seconds; t += 5) {
      advanceVirtualClock(5);
      transmitStep();
    }
  }
};

TEST_F(SchedulerTest, BeaconExchangeSendsTheCommandsThenTheText) {
  // The TNC answers the Ctrl-C with its prompt.
  scriptInput(1) = "cmd:\r\n";
  app.pendingBeaconCommand = "BT /151200/3512.34N/10643.21W-000/000 home";
  advanceVirtualClock(3);
  // Keeps the position report out of this step, so the expected bytes are the beacon exchange
  // alone.
  app.positDue = clockSeconds() + 100;
  transmitStep();
  EXPECT_EQ(sent(),
            "\x03MYCALL N0CALL\rD\rBT /151200/3512.34N/10643.21W-000/000 home\rconv\r"
            "@151200/VEXA 6.2a on line.\r");
  EXPECT_TRUE(app.pendingBeaconCommand.empty());
}

TEST_F(SchedulerTest, SilentTncGetsALoneReturnAndIsReported) {
  advanceVirtualClock(3);
  app.positDue = clockSeconds() + 100;
  transmitStep();
  // No input is scripted here, so no prompt follows the Ctrl-C. The extra return is the only
  // difference in the exchange: the commands and the beacon text still go out.
  EXPECT_EQ(sent(), "\x03\rMYCALL N0CALL\rD\rconv\r@151200/VEXA 6.2a on line.\r");
  EXPECT_NE(screenRow(1).find(" *TNC not respondng*"), std::string::npos);
}

TEST_F(SchedulerTest, BeaconPeriodsGrowToTheMaximum) {
  const struct {
    float maximum;
    std::vector<float> periods;
  } cases[] = {{750, {120, 242, 486, 750, 750}}, {300, {120, 242, 300, 300}}};
  // Each period is twice the last plus 2 s, cut to the maximum: 120, 242, 486, then 974 becomes
  // 750. With a maximum of 300 the cut already comes at 486.
  for (const auto& c : cases) {
    // Run again for each case so that the growth starts from the initial 120 s and not from the
    // previous maximum.
    SetUp();
    app.maxBeaconPeriod = c.maximum;
    std::vector<float> periods{app.beaconPeriod};
    while (periods.size() < c.periods.size()) {
      advanceVirtualClock(app.beaconDue - clockSeconds() + 0.1);
      transmitStep();
      periods.push_back(app.beaconPeriod);
    }
    EXPECT_EQ(periods, c.periods);
  }
}

TEST_F(SchedulerTest, OwnPositionPeriodsAfterAChange) {
  app.lastPositionReport.clear();  // the first report is a change
  std::vector<float> periods;
  for (int i = 0; i < 5; ++i) {
    advanceVirtualClock(app.positDue - clockSeconds() + 0.1);
    transmitStep();
    periods.push_back(app.positPeriod);
  }
  // The change sets the period to 8 s; the later reports are unchanged, so it doubles plus 2 s
  // each time: 18, 38, 78, 158.
  EXPECT_EQ(periods, (std::vector<float>{8, 18, 38, 78, 158}));
}

TEST_F(SchedulerTest, PositionAloneIsAnnouncedOnlyWhenItGoesOut) {
  const struct {
    const char* own;
    bool sent;
  } cases[] = {
      {"N0CALL    151200 @151200/3512.34N/10643.21W-000/000 home", true},
      {"N0CALL    151200 @151200/0000.00N/00000.00W-000/000 home", false},  // never sent
  };
  for (const auto& c : cases) {
    app.plist[0].assign(c.own);
    app.beaconDue = clockSeconds() + 100;  // no beacon in this pass
    app.positDue = clockSeconds() - 1;
    // Zero lies before the time taken below, so the last check can tell whether this step recorded
    // a transmission. The all-zero position must leave it untouched.
    app.lastTransmitTime = 0;
    sent();
    const float now = clockSeconds();
    transmitStep();
    EXPECT_EQ(sent().find("home\r") != std::string::npos, c.sent) << c.own;
    EXPECT_EQ(app.lastTransmitTime >= now, c.sent) << c.own;
  }
}

TEST_F(SchedulerTest, XSendsEverythingAndLeavesTheSchedules) {
  const float beaconDue = clockSeconds() + 500;
  app.beaconDue = beaconDue;
  app.positDue = clockSeconds() + 400;
  app.beaconPeriod = 486;
  app.positPeriod = 78;
  sent();
  transmitNow();
  const std::string bytes = sent();
  EXPECT_NE(bytes.find("@151200/VEXA 6.2a on line.\r"), std::string::npos);
  EXPECT_NE(bytes.find("@151200/3512.34N/10643.21W-000/000 home\r"), std::string::npos);
  EXPECT_FLOAT_EQ(app.beaconPeriod, 486);
  EXPECT_FLOAT_EQ(app.beaconDue, beaconDue);
  EXPECT_FLOAT_EQ(app.positPeriod, 78);
  EXPECT_TRUE(app.lastKey.empty());
}

TEST_F(SchedulerTest, TransmissionOffSendsNothingButTimersKeepCounting) {
  app.transmitEnabled = false;
  // Both reports fall due after 2 s, so a minute of steps would have sent them if transmission
  // were on.
  runFor(60);
  EXPECT_EQ(sent(), "");
  drawTopStatus();
  EXPECT_NE(screenRow(1).find(" OFF! B"), std::string::npos);
  // X still transmits.
  transmitNow();
  EXPECT_NE(sent(), "");
}

TEST_F(SchedulerTest, MidnightRebasesEveryTimer) {
  setVirtualClock("2026-01-15 23:59:50");
  // One step before midnight, so that the step at 00:00:05 is the first to meet the new day.
  transmitStep();
  app.beaconPeriod = 242;
  app.positPeriod = 38;
  app.beaconDue = clockSeconds() + 200;  // would fall after midnight by the old clock
  app.positDue = clockSeconds() + 30;
  app.plistCount = 2;
  app.sendInterval[2] = 77;
  advanceVirtualClock(15);  // 00:00:05
  // The timers have to be rebased even while nothing may be sent.
  app.transmitEnabled = false;
  transmitStep();
  // Each due time becomes the full period counted from midnight, not from the present moment: 242,
  // not 5 + 242. The old value, 86390 + 200, would never be reached by a clock that restarts at
  // zero.
  EXPECT_FLOAT_EQ(app.beaconDue, 242);
  EXPECT_FLOAT_EQ(app.positDue, 38);
  EXPECT_FLOAT_EQ(app.nextSendTime[2], 77);
}

TEST_F(SchedulerTest, QueryBringsBeaconAndPositionForward) {
  for (float multiplier : {1.0f, 0.0f}) {
    for (int i = 0; i < 20; ++i) {
      // Due times 700 s away make sure that a result below 65 s comes from the query.
      app.beaconDue = app.positDue = clockSeconds() + 700;
      // Twenty different but fixed seeds vary the random delay while keeping the test repeatable.
      reseedRandom(static_cast<float>(i * 37 + 1));
      scheduleQueryResponse(multiplier);
      const float d = app.beaconDue - clockSeconds();
      EXPECT_GE(d, 5);
      // Multiplier 0 removes the random part and leaves 5 s, with 0.01 allowed for float rounding;
      // multiplier 1 spreads the answers from 5 up to 65 s.
      EXPECT_LT(d, multiplier == 0 ? 5.01f : 65);
      EXPECT_EQ(d, std::floor(d));
      EXPECT_FLOAT_EQ(app.positDue, app.beaconDue);
    }
  }
  app.hfMode = true;
  app.hfFactor = 2;
  scheduleQueryResponse(0);
  // On HF the delay is multiplied by the factor: 5 * 2 = 10 s.
  EXPECT_FLOAT_EQ(app.beaconDue - clockSeconds(), 10);
}

TEST_F(SchedulerTest, NewBeaconTextGoesOutAtOnce) {
  typeLine("Portable on the hill");
  enterBeaconText();
  // The first 25 columns, up to the slash, are kept and only the text behind them is replaced.
  EXPECT_EQ(app.latestList[0].trimmed(), "N0CALL    151200 @151200/Portable on the hill");
  EXPECT_FLOAT_EQ(app.beaconPeriod, 8);
  EXPECT_FLOAT_EQ(app.beaconDue, clockSeconds());
  EXPECT_EQ(screenRow(24), " Beacon Text is: @151200/Portable on the hill");
  // A grid record keeps its columns 18-25.
  app.latestList[0].assign("N0CALL    151200 @FM18sx]old");
  typeLine("new text");
  enterBeaconText();
  EXPECT_EQ(app.latestList[0].trimmed(), "N0CALL    151200 @FM18sx]new text");
  // An empty answer changes nothing.
  pressKey("Enter");
  enterBeaconText();
  EXPECT_EQ(app.latestList[0].trimmed(), "N0CALL    151200 @FM18sx]new text");
}

TEST_F(SchedulerTest, GateWarningOnVhfOnly) {
  app.unprotoPath = "RELAY,GATE";
  announceTransmission();
  EXPECT_EQ(screenRow(10).substr(16), " You have GATE included in your VHF path!  Every");
  EXPECT_NE(screenRow(1).find(" Sending to TNC"), std::string::npos);
  // Wipes the VHF warning, so the empty row 10 below shows that the HF call drew none.
  clearScreen();
  app.hfMode = true;
  announceTransmission();
  EXPECT_EQ(screenRow(10), "");
}

TEST_F(SchedulerTest, PingGoesOutWithThePath) {
  sendPing();
  // This fixture sets no path of its own, so RELAY comes from the starting state; another default
  // path would change these bytes.
  EXPECT_EQ(sent(), "Ping! (test pkt via RELAY)\r");
}
