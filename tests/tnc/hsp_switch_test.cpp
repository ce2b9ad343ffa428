// The hardware single-port switch, stepped the way the main loop steps it (every 0.05 s of virtual
// time) on a pseudo-terminal's modem-control register.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "support/pty_peer.h"
#include "tnc/tnc_line.h"

class HspSwitchTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(tnc.open());
    ASSERT_EQ(portOpen(kTncChannel, tnc.slavePath, "9600"), 0);
    app.hspMode = true;
    app.tncModemControlAddress = 1020;
    app.auxRefreshPeriod = 30;
    app.auxPollTime = clockSeconds() - 31;
  }
  void TearDown() override {
    portClose(kTncChannel);
    HeadlessTest::TearDown();
  }
  PtyPeer tnc;
};

TEST_F(HspSwitchTest, DtrStaysLowJustOverTwoSecondsAndComesBackWithRts) {
  writeModemControl(kTncChannel, 1);  // RTS down before: it must come back together with DTR
  hspSwitchStep();
  EXPECT_EQ(readModemControl(kTncChannel), 0);
  EXPECT_NE(screenRow(1).find(" Toggling for NMEA..."), std::string::npos);
  const float dropped = app.dtrDropTime;
  EXPECT_EQ(dropped, clockSeconds());
  float raised = -1;
  for (int i = 0; i < 100 && raised < 0; ++i) {
    advanceVirtualClock(0.05);
    hspSwitchStep();
    if (readModemControl(kTncChannel) & 1) raised = clockSeconds();
  }
  ASSERT_GT(raised, 0);
  EXPECT_GT(raised - dropped, 2.0f);
  EXPECT_LT(raised - dropped, 2.15f);
  EXPECT_EQ(readModemControl(kTncChannel), 3);
  EXPECT_EQ(app.auxPollTime, raised);
  // The next drop waits for the refresh period.
  advanceVirtualClock(29);
  hspSwitchStep();
  EXPECT_EQ(readModemControl(kTncChannel), 3);
  advanceVirtualClock(1.1);
  hspSwitchStep();
  EXPECT_EQ(readModemControl(kTncChannel), 2);
}

TEST_F(HspSwitchTest, TheStepThatDropsDtrNeverRaisesIt) {
  app.dtrDropTime = clockSeconds() - 100;  // an old drop time must not raise DTR at once
  hspSwitchStep();
  EXPECT_EQ(readModemControl(kTncChannel) & 1, 0);
}

TEST_F(HspSwitchTest, APortWithoutAKnownRegisterIsNotSwitched) {
  app.tncModemControlAddress = 0;  // a device path rather than COM1:/COM2:
  hspSwitchStep();
  EXPECT_EQ(readModemControl(kTncChannel), 3);
  EXPECT_EQ(screenRow(1).find("Toggling"), std::string::npos);
}
