// The object transmitter and the NETCON cycle of live objects.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"
#include "xmit/objects.h"
#include "xmit/transmit_scheduler.h"

// Checks which objects go on the air, in what form and how often. SetUp fills entries 1 to 9 with
// plain station records, makeObject turns single entries into objects due at once, and the tests
// move the virtual clock, run the transmitter and compare the bytes. Since sent() empties the
// buffer, each check sees just what followed the previous one.
class ObjectsTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    app.plistCount = 9;
    for (int i = 1; i <= 9; ++i)
      app.plist[i].assign("STN" + std::to_string(i) + "      151200 @151200/3500.00N/10600.00W>");
  }
  void makeObject(int i, char type, const std::string& name) {
    // Padding the name to ten columns puts the type character in column 18; a longer name would
    // wrap the unsigned subtraction.
    app.plist[i].assign(name + std::string(10 - name.size(), ' ') + "151200 " + type +
                        "151200/3510.00N/10610.00W!000/000 object");
    app.sendInterval[i] = 5;
    app.nextSendTime[i] = clockSeconds();
  }
  std::string sent() {
    std::string s;
    s.swap(scriptOutput(1));
    return s;
  }
};

TEST_F(ObjectsTest, OwnObjectGoesOutWithAGrowingInterval) {
  makeObject(3, '+', "HAZARD");
  std::vector<float> intervals;
  for (int n = 0; n < 4; ++n) {
    advanceVirtualClock(app.nextSendTime[3] - clockSeconds() + 0.1);
    transmitObject(3, '+');
    intervals.push_back(app.sendInterval[3]);
  }
  // The '+' goes out as '*' after a nine-column name. One report is 51 bytes with its return, so
  // this is the first of four.
  EXPECT_EQ(sent().substr(0, 51), "HAZARD   *151200/3510.00N/10610.00W!000/000 object\r");
  // Each send stretches the interval by half plus 2 s: 5 * 1.5 + 2 = 9.5, then 16.25, then 26.375.
  EXPECT_FLOAT_EQ(intervals[0], 9.5f);
  EXPECT_FLOAT_EQ(intervals[1], 16.25f);
  EXPECT_NEAR(intervals[2], 26.375f, 1e-4);
  EXPECT_TRUE(app.ownObjectsExist);
}

TEST_F(ObjectsTest, KilledObjectsKeepTheirMarkAndOthersAreNotSent) {
  makeObject(2, '_', "GONE");
  makeObject(4, '*', "LIVE");
  advanceVirtualClock(1);
  transmitObject(2, '_');
  transmitObject(4, '*');
  EXPECT_EQ(sent(), "GONE     _151200/3510.00N/10610.00W!000/000 object\r");
  app.uplinksEnabled = false;
  advanceVirtualClock(100);
  transmitObject(2, '_');
  EXPECT_EQ(sent(), "");
}

TEST_F(ObjectsTest, XSendsEveryOwnObjectAndLeavesTheIntervals) {
  makeObject(2, '+', "ONE");
  makeObject(5, '_', "TWO");
  // Neither entry is due for 300 s, so whatever goes out is X overriding the schedule.
  app.nextSendTime[2] = app.nextSendTime[5] = clockSeconds() + 300;
  app.transmitEnabled = false;
  transmitNow();
  const std::string bytes = sent();
  EXPECT_NE(bytes.find("ONE      *151200"), std::string::npos);
  EXPECT_NE(bytes.find("TWO      _151200"), std::string::npos);
  EXPECT_FLOAT_EQ(app.sendInterval[2], 5);
  EXPECT_FLOAT_EQ(app.sendInterval[5], 5);
}

TEST_F(ObjectsTest, NetconCyclesTheStartIndexOverLiveObjects) {
  makeObject(5, '*', "FIVE");
  makeObject(9, '*', "NINE");
  app.transmitEnabled = false;  // only the NETCON cycle sends
  app.netconMode = 1;
  app.netconPeriod = 10;
  app.netconTime = clockSeconds();
  std::vector<std::string> order;
  for (int period = 0; period < 6; ++period) {
    // Slightly more than one period, so each pass runs one cycle; six passes use start indexes 2
    // to 7.
    advanceVirtualClock(10.5);
    housekeepingPass();
    const std::string bytes = sent();
    if (bytes.find("FIVE") != std::string::npos) order.push_back("5");
    else if (bytes.find("NINE") != std::string::npos) order.push_back("9");
    else order.push_back("-");
  }
  // Start index 2, 3, 4, 5 find entry 5; 6 to 9 find entry 9.
  EXPECT_EQ(order, (std::vector<std::string>{"5", "5", "5", "5", "9", "9"}));
  EXPECT_FLOAT_EQ(app.sendInterval[5], 5);  // its own schedule is left alone
}
