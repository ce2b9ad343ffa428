// The station lists: look-ups on the full 10-character key, full lists dropping index 1 with the
// heard-log rows and markers following their entries, the ALL list's beacon-log flag, ordering,
// clearing and the hourly tick of the heard log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/station_lists.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

class StationListsTest : public StationListTest {
 protected:
  static std::string call(int i) { return "ST" + std::to_string(100 + i); }
};

TEST_F(StationListsTest, LookUpsCompareAllTenKeyCharacters) {
  addLatest("TEST1-10");
  addLatest("TEST1-1");
  EXPECT_EQ(findLatest("TEST1-1"), 2);
  EXPECT_EQ(findLatest("TEST1-10"), 1);
  EXPECT_EQ(findLatest("TEST1"), -1);
  EXPECT_EQ(app.latestIndex, -1);
  EXPECT_EQ(findLatest("N0CALL"), 0);

  addPosit("TEST1-10");
  addPosit("TEST1-1");
  EXPECT_EQ(findPosit("TEST1-1"), 2);
  EXPECT_EQ(app.plistIndex, 2);
  EXPECT_EQ(findPosit("TEST1-"), -1);
}

TEST_F(StationListsTest, NewRecordsHaveTheirTemplates) {
  app.lineTag = "Hrd:";
  EXPECT_EQ(addLatest("TEST1"), 1);
  EXPECT_EQ(app.latestList[1].trimmed(), "TEST1     151200 NEW");
  EXPECT_EQ(app.lineTag, "Add:");

  app.lineTag = "Hrd:";
  addLatest("DXCALL", "DX");
  EXPECT_EQ(app.latestList[2].trimmed(), "DXCALL    151200 DXcluster user");
  EXPECT_EQ(app.lineTag, "Hrd:");

  app.specialMark[1] = -1;
  app.sendInterval[1] = 99;
  app.nextSendTime[1] = 5;
  EXPECT_EQ(addPosit("TEST1"), 1);
  EXPECT_EQ(app.plist[1].trimmed(), "TEST1     151200 @******/0000.00N/00000.00W/000/000");
  EXPECT_EQ(app.specialMark[1], 0);
  EXPECT_EQ(app.sendInterval[1], 8);
  EXPECT_EQ(app.nextSendTime[1], 0);
}

TEST_F(StationListsTest, FullLatestDropsIndexOneWithItsHeardRowAndHeader) {
  app.heardHour = 3;
  for (int i = 1; i <= 78; ++i) {
    EXPECT_EQ(addLatest(call(i)), i);
    setHeardCount(i, 3, i);
    setHeardCount(i, 0, 100 - i);
    setRawHeader(app.rawHeaders[i], call(i) + ">VEXA:");
  }
  ASSERT_EQ(app.latestCount, 78);

  EXPECT_EQ(addLatest("NEWONE"), 78);
  EXPECT_EQ(app.latestCount, 78);
  EXPECT_EQ(findLatest(call(1)), -1);
  EXPECT_EQ(std::string(recordKey(app.latestList[1])), stationKey(call(2)));
  EXPECT_EQ(heardCount(1, 3), 2);
  EXPECT_EQ(heardCount(1, 0), 98);
  EXPECT_EQ(rawHeaderText(app.rawHeaders[1]), call(2) + ">VEXA:");
  EXPECT_EQ(heardCount(77, 3), 78);
  EXPECT_EQ(app.latestList[78].trimmed(), "NEWONE    151200 NEW");
  EXPECT_EQ(heardCount(78, 3), 0);
  EXPECT_EQ(rawHeaderText(app.rawHeaders[78]), "");
}

TEST_F(StationListsTest, FullPlistDropsEntryOneAndShiftsMarkers) {
  for (int i = 1; i <= 78; ++i) {
    addPosit(call(i));
    app.sendInterval[i] = static_cast<float>(i);
  }
  app.trackedIndex = 5;
  app.alarmIndex = 1;
  app.hookedIndex = 78;
  EXPECT_EQ(addPosit("NEWONE"), 78);
  EXPECT_EQ(app.plistCount, 78);
  EXPECT_EQ(app.trackedIndex, 4);
  EXPECT_EQ(app.alarmIndex, 1);  // now designates the former entry 2
  EXPECT_EQ(app.hookedIndex, 77);
  EXPECT_EQ(std::string(recordKey(app.plist[1])), stationKey(call(2)));
  EXPECT_EQ(app.sendInterval[1], 2);
  EXPECT_EQ(std::string(recordKey(app.plist[78])), stationKey("NEWONE"));
  EXPECT_EQ(app.sendInterval[78], 8);
}

TEST_F(StationListsTest, DeleteOfTheLastEntryLeavesNoMarkerBeyondTheList) {
  for (int i = 1; i <= 3; ++i) addPosit(call(i));
  app.trackedIndex = 3;
  app.hookedIndex = 2;
  deletePosit(3);
  EXPECT_EQ(app.plistCount, 2);
  EXPECT_EQ(app.trackedIndex, -1);
  EXPECT_EQ(app.hookedIndex, 2);
  deletePosit(0);   // the own entry is never deleted
  deletePosit(7);   // nor an index outside the list
  EXPECT_EQ(app.plistCount, 2);
}

TEST_F(StationListsTest, DeleteLatestClosesTheGap) {
  app.heardHour = 1;
  for (int i = 1; i <= 3; ++i) {
    addLatest(call(i));
    setHeardCount(i, 1, 10 * i);
  }
  deleteLatest(2);
  EXPECT_EQ(app.latestCount, 2);
  EXPECT_EQ(std::string(recordKey(app.latestList[2])), stationKey(call(3)));
  EXPECT_EQ(heardCount(2, 1), 30);
  EXPECT_EQ(heardCount(3, 1), 0);
}

// The 80th record drops record 1. When records not yet in the beacon log are about to go, the log
// is written at once (the wiring's hook), while the list still holds the record that goes.
TEST_F(StationListsTest, FullAllDropsRecordOneAndWritesTheLogFirst) {
  struct Case {
    const char* name;
    int loggedRecord;  // the ALL record copied into lastLoggedAll; 0 = nothing logged
    bool due;
  } cases[] = {{"nothing logged", 0, true}, {"record 1 logged", 1, true},
               {"record 2 logged", 2, true}, {"record 40 logged", 40, false}};
  makeDirectory("LOGS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    advanceVirtualClock(10);  // long after the case before: the log is written at once, not gathered
    std::filesystem::remove(dir + "/LOGS/BL151200.LOG");
    app.allCount = 0;
    app.allLogDue = false;
    app.lastLoggedAll = Record120();
    for (int i = 1; i <= 79; ++i) appendAll(call(i) + "    151200 text " + std::to_string(i));
    ASSERT_EQ(app.allCount, 79);
    if (c.loggedRecord > 0) app.lastLoggedAll = app.allList[c.loggedRecord];
    EXPECT_FALSE(app.allLogDue);
    appendAll("LAST      151200 the 80th");
    EXPECT_EQ(app.allCount, 79);
    EXPECT_FALSE(app.allLogDue);  // written, or never due
    EXPECT_EQ(app.allList[1].trimmed(), call(2) + "    151200 text 2");
    EXPECT_EQ(app.allList[78].trimmed(), call(79) + "    151200 text 79");
    EXPECT_EQ(app.allList[79].trimmed(), "LAST      151200 the 80th");
    std::vector<std::string> log;
    EXPECT_EQ(readTextFile("LOGS\\BL151200.LOG", log) == 0, c.due);
    if (!c.due) continue;
    ASSERT_EQ(log.size(), 79u);
    EXPECT_EQ(log.front(), call(1) + "    151200 text 1");
    EXPECT_EQ(log.back(), call(79) + "    151200 text 79");
  }
}

TEST_F(StationListsTest, OrderListsSortsLatestLastAndMarkersFollow) {
  app.heardHour = 2;
  const char* stamps[] = {"151300", "      ", "141000", "151200"};
  for (int i = 1; i <= 4; ++i) {
    addLatest(call(i));
    setRecordStamp(app.latestList[i], stamps[i - 1]);
    setHeardCount(i, 2, i);
    setRawHeader(app.rawHeaders[i], call(i) + ">VEXA:");
    addPosit(call(i));
    setRecordStamp(app.plist[i], stamps[i - 1]);
    app.sendInterval[i] = static_cast<float>(i);
  }
  setRecordStamp(app.plist[0], "999999");
  app.trackedIndex = 1;  // stamp 151300: becomes the last
  app.alarmIndex = 3;    // stamp 141000: becomes the second
  orderLists();
  const int order[] = {2, 3, 4, 1};  // blank stamp first
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(recordKey(app.latestList[i])), stationKey(call(order[i - 1])));
    EXPECT_EQ(heardCount(i, 2), order[i - 1]);
    EXPECT_EQ(rawHeaderText(app.rawHeaders[i]), call(order[i - 1]) + ">VEXA:");
    EXPECT_EQ(std::string(recordKey(app.plist[i])), stationKey(call(order[i - 1])));
    EXPECT_EQ(app.sendInterval[i], order[i - 1]);
  }
  EXPECT_EQ(app.trackedIndex, 4);
  EXPECT_EQ(app.alarmIndex, 2);
  EXPECT_EQ(std::string(recordKey(app.plist[0])), stationKey("N0CALL"));
  EXPECT_EQ(app.currentScreen, "LSL");  // the LATEST screen follows the two messages
}

TEST_F(StationListsTest, ZeroListsForgetsEverythingButTheOwnEntries) {
  app.heardHour = 5;
  for (int i = 1; i <= 3; ++i) {
    addLatest(call(i));
    setHeardCount(i, 5, 7);
    addPosit(call(i));
    app.specialMark[i] = -1;
    appendAll(call(i) + "    151200 x");
  }
  app.trackedIndex = 2;
  app.alarmIndex = 1;
  zeroLists();
  EXPECT_EQ(app.latestCount, 0);
  EXPECT_EQ(app.plistCount, 0);
  EXPECT_EQ(app.allCount, 0);
  EXPECT_EQ(app.heardHour, 0);
  EXPECT_EQ(app.trackedIndex, -1);
  EXPECT_EQ(app.alarmIndex, -1);
  EXPECT_EQ(app.specialMark[1], 0);
  EXPECT_TRUE(recordEmpty(app.plist[2]));
  EXPECT_EQ(std::string(recordKey(app.latestList[0])), stationKey("N0CALL"));
  EXPECT_EQ(addLatest("FRESH"), 1);
  EXPECT_EQ(heardCount(1, 5), 0);
}

TEST_F(StationListsTest, HeardLogKeepsTheLast23HourSlots) {
  addLatest("TEST1");
  for (int step = 1; step <= 24; ++step) {
    setVirtualClock("2026-01-15 " + std::string(step % 24 < 10 ? "0" : "") +
                    std::to_string(step % 24) + ":30:00");
    advanceHeardHour();
    setHeardCount(1, app.heardHour, step);  // one packet count per slot, the step number
  }
  EXPECT_EQ(app.heardHour, 23);
  EXPECT_EQ(heardHourLabel(23), 0);   // step 24: midnight
  EXPECT_EQ(heardCount(1, 23), 24);
  // Column 1 holds the slot heard 22 slots before the newest: step 2, begun at 02:00.
  EXPECT_EQ(heardHourLabel(1), 2);
  EXPECT_EQ(heardCount(1, 1), 2);
}

TEST_F(StationListsTest, NewBeaconIsAnnouncedOnlyWithCwOn) {
  appendAll("TEST1     151200 @151200/Hello there");
  announceNewBeacon();
  EXPECT_EQ(screenRow(25), "");
  EXPECT_TRUE(takeRecordedTones().empty());
  app.cwIdEnabled = true;
  announceNewBeacon();
  EXPECT_EQ(screenRow(25), "    TEST1     151200 @151200/Hello there");
  // "de TEST1    " and the text, in Morse: D is the first tone, a dash of three units.
  const auto tones = takeRecordedTones();
  ASSERT_GT(tones.size(), 50u);
  EXPECT_EQ(tones[0].hertz, 800);
}

TEST_F(StationListsTest, TrackHistoryNeverOverflows) {
  Record80 record("TEST1     151200 !******/3512.34N/10643.21W-");
  for (int i = 0; i < 500; ++i) addTrackRecord(record);
  EXPECT_LE(app.trackCount, kTrackSlots - 1);
  EXPECT_EQ(app.trackHistory[static_cast<size_t>(app.trackCount)], record);
}

}  // namespace
