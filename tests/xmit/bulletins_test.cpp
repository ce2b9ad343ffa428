// Bulletins and the MAIL ring: the bulletin order with its tags, replacement and the full list, the
// BULLETINS screen, own bulletins, and the traffic of other stations in the MAIL ring with its
// time ticks and screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_dispatcher.h"
#include "app/main_loop.h"
#include "base/app_state.h"
#include "base/station_lists.h"
#include "nav/time_stamp.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "xmit/bulletins.h"
#include "xmit/messages.h"

namespace {

class BulletinsTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    buildTimeStamp();
    app.myCall = "N0CALL   ";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
    app.currentScreen = "OTHR";
  }
  static std::vector<std::string> bulletins() {
    std::vector<std::string> list;
    for (int i = 1; i <= app.bulletinCount; ++i) list.push_back(app.bulletinList[i].trimmed());
    return list;
  }
  static std::vector<std::string> mailOldestFirst() {
    std::vector<std::string> ring;
    for (int k = 1, i = app.mailIndex; k <= kMailRingUsed; ++k) {
      i = i % kMailRingUsed + 1;
      if (!app.mailRing[i].trimmed().empty()) ring.push_back(app.mailRing[i].trimmed());
    }
    return ring;
  }
};

TEST_F(BulletinsTest, BulletinsSortByTagAndASenderResendingReplacesItsEntry) {
  const struct {
    const char* packet;
    bool isNew;  // sets the new-bulletin flag
  } heard[] = {
      {"ZZZ9>VEXA:BLN1     :zulu first{3", true},
      {"ABC1>VEXA:BLN2     :alpha two", true},
      {"ABC1>VEXA::BLN1     :alpha one{4", true},  // today's form
      {"W1ABCD>VEXA:BLN1     :the last four characters name the sender", true},
      {"ABC1>VEXA:BLN2     :alpha two, changed", true},
      {"ZZZ9>VEXA:BLN1     :zulu first{5", false},  // the same text again
  };
  for (const auto& h : heard) {
    app.newBulletin = false;
    processMonitorLine(h.packet);
    EXPECT_EQ(app.newBulletin, h.isNew) << h.packet;
  }
  EXPECT_EQ(bulletins(), (std::vector<std::string>{
                             "ABC1>BLN1:alpha one",
                             "ABC1>BLN2:alpha two, changed",
                             "ABCD>BLN1:the last four characters name the sender",
                             "ZZZ9>BLN1:zulu first",
                         }));
  EXPECT_EQ(app.inCount, 0);
  EXPECT_EQ(scriptOutput(1), "");  // bulletins are never answered

  // Until B is pressed the housekeeping pass calls attention to them, at most every 10 s.
  app.newBulletin = true;
  app.beaconDue = app.positDue = 90000;
  app.queriesToSend = 0;
  housekeepingPass();
  EXPECT_EQ(screenRow(1).substr(17, 25), " NEW BULLETIN! CK B-PAGE ");
  const auto tones = takeRecordedTones();
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2].hertz, 200);
  EXPECT_EQ(tones.back().hertz, 700);
  advanceVirtualClock(5.5);
  housekeepingPass();
  EXPECT_TRUE(takeRecordedTones().empty());

  // The B screen: a blank line before each new sender; Alt-E erases the list.
  dispatchKey("B");
  EXPECT_EQ(app.currentScreen, "BLTNS");
  EXPECT_FALSE(app.newBulletin);
  EXPECT_EQ(screenRow(2), "   BULLETINS OF GENERAL INTEREST  " + std::string(17, ' ') + " alt-E to ERASE Bltns");
  const std::vector<std::string> rows = {screenRow(4), screenRow(5), screenRow(6), screenRow(7),
                                         screenRow(8), screenRow(9)};
  EXPECT_EQ(rows, (std::vector<std::string>{"ABC1>BLN1:alpha one", "ABC1>BLN2:alpha two, changed", "",
                                            "ABCD>BLN1:the last four characters name the sender", "",
                                            "ZZZ9>BLN1:zulu first"}));
  dispatchKey(extendedKey(scan::kAlt['E' - 'A']));
  EXPECT_EQ(app.bulletinCount, 0);
  EXPECT_EQ(screenRow(4), "");
}

TEST_F(BulletinsTest, AFullListDropsItsLastEntryAndKeepsNothingThatSortsAfterIt) {
  for (int i = 1; i <= 23; ++i) {
    const std::string sender = "KA" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    processMonitorLine(sender + ">VEXA:BLN1     :bulletin of " + sender);
  }
  ASSERT_EQ(app.bulletinCount, 23);
  processMonitorLine("KA00>VEXA:BLN1     :sorts first");
  EXPECT_EQ(app.bulletinCount, 23);
  EXPECT_EQ(app.bulletinList[1].trimmed(), "KA00>BLN1:sorts first");
  EXPECT_EQ(app.bulletinList[23].trimmed(), "KA22>BLN1:bulletin of KA22");  // KA23 fell off
  app.newBulletin = false;
  processMonitorLine("KZ99>VEXA:BLN1     :sorts last");
  EXPECT_EQ(app.bulletinList[23].trimmed(), "KA22>BLN1:bulletin of KA22");
  EXPECT_FALSE(app.newBulletin);

  // The screen leaves the blank lines out when they do not fit.
  dispatchKey("B");
  EXPECT_EQ(screenRow(4), "KA00>BLN1:sorts first");
  EXPECT_EQ(screenRow(24), "KA20>BLN1:bulletin of KA20");
}

TEST_F(BulletinsTest, OwnBulletinsEnterTheListAsTheyAreSent) {
  typeLine("BLN1");
  typeLine("Net tonight at 8 on 146.52");
  enterMessage();
  EXPECT_EQ(scriptOutput(1), ":BLN1     :Net tonight at 8 on 146.52{1\r");
  EXPECT_EQ(bulletins(), (std::vector<std::string>{"CALL>BLN1:Net tonight at 8 on 146.52"}));
}

TEST_F(BulletinsTest, MailRingKeepsOtherStationsTrafficOnceWithoutAcks) {
  const struct {
    const char* packet;
    const char* logged;  // the newest entry afterwards ("" = nothing new)
  } cases[] = {
      {"TEST1>VEXA:TEST2    :lunch at noon?{1", "EST1>EST2:lunch at noon?{1"},
      {"TEST2>VEXA:TEST1    :ack1", ""},
      {"TEST2>VEXA::TEST1    :ack1", ""},
      {"TEST1>VEXA:TEST2    :lunch at noon?{1", ""},   // the retry
      {"TEST1>VEXA::TEST2    :lunch at noon?{1", ""},  // the same in today's form
      {"TEST2>VEXA::TEST1    :sure{2", "EST2>EST1:sure{2"},
      {"W1ABCD-9>VEXA:K0XYZ-15 :ssids", "CD-9>Z-15:ssids"},
  };
  for (const auto& c : cases) {
    const int before = app.mailIndex;
    processMonitorLine(c.packet);
    if (std::string(c.logged).empty()) {
      EXPECT_EQ(app.mailIndex, before) << c.packet;
    } else {
      EXPECT_EQ(app.mailRing[app.mailIndex].trimmed(), c.logged) << c.packet;
    }
  }
  EXPECT_EQ(app.inCount, 0);
  EXPECT_EQ(scriptOutput(1), "");

  // The ring holds 23: the 24th entry overwrites the oldest.
  for (int i = 1; i <= 21; ++i) processMonitorLine("TEST3>VEXA:TEST4    :note " + std::to_string(i));
  EXPECT_EQ(app.mailIndex, 1);
  const auto ring = mailOldestFirst();
  ASSERT_EQ(ring.size(), 23u);
  EXPECT_EQ(ring.front(), "EST2>EST1:sure{2");
  EXPECT_EQ(ring.back(), "EST3>EST4:note 21");

  // The R screen: oldest first, and new traffic appears at its foot while it is up.
  dispatchKey("R");
  EXPECT_EQ(app.currentScreen, "MAIL");
  EXPECT_EQ(screenRow(1), "EST2>EST1:sure{2");
  EXPECT_EQ(screenRow(23), "EST3>EST4:note 21");
  EXPECT_EQ(screenRow(24), "          READING THE MAIL ...    (VEXA processing continues)");
  processMonitorLine("TEST3>VEXA:TEST4    :note 22");
  EXPECT_EQ(screenRow(23), "EST3>EST4:note 22");
  EXPECT_EQ(screenRow(1), "CD-9>Z-15:ssids");

  // A message for the window takes the screen from the MAIL reading.
  processMonitorLine("TEST5>VEXA:N0CALL   :hi{1");
  EXPECT_EQ(app.currentScreen, "mail");
  EXPECT_EQ(screenRow(2), "");
  EXPECT_EQ(screenRow(23), "Fm TEST5    :hi");

  // ZeroMem empties it.
  zeroLists();
  EXPECT_EQ(app.mailIndex, 0);
  EXPECT_TRUE(mailOldestFirst().empty());
}

TEST_F(BulletinsTest, TwoHourlyTicksInARowLeaveOne) {
  processMonitorLine("TEST1>VEXA:TEST2    :hello");
  mailTimeTick();
  advanceVirtualClock(3600);
  mailTimeTick();
  const auto ring = mailOldestFirst();
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0], "EST1>EST2:hello");
  EXPECT_EQ(ring[1], "TIME*TICK:" + dateText() + " " + timeText());
  processMonitorLine("TEST1>VEXA:TEST2    :again");
  mailTimeTick();
  EXPECT_EQ(mailOldestFirst().size(), 4u);
}

}  // namespace
