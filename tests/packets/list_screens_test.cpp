// The list screens over small fixture lists: exact rows in the record columns, the page indicator
// and PgUp/PgDn, the in-place update of one row, markers, the heard-log cells, the digipeater
// headers and the VIEW ring.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/station_lists.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

// An 80-column row with texts placed at 1-based columns, right-trimmed like screenRow.
std::string placed(std::initializer_list<std::pair<int, std::string>> parts) {
  // The row starts as 80 blanks and each text overwrites what stands at its place, so a later part
  // wins where two overlap. Column 5 becomes index 4.
  std::string row(80, ' ');
  for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The vector counts from 0 and the screen from 1, so row r is element r - 1: row 9 is before[8] in
// the comparisons below.
std::vector<std::string> allRows() {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(screenRow(r));
  return rows;
}

int pixel(int x, int y) { return framebuffer()[y * kScreenWidth + x]; }

std::string call(int i) { return "ST" + std::to_string(i); }

class ListScreensTest : public HeadlessTest {
 protected:
  // The base fixture sets up first, so these values hold over whatever it leaves. An index of -1
  // names no slot, so showListLine has no row to rewrite until a test picks one.
  void SetUp() override {
    HeadlessTest::SetUp();
    app.latestIndex = -1;
    app.plistIndex = -1;
    app.currentScreen = "MAP";
  }

  // LATEST with the own record and n stations ST1..STn, text "beacon i".
  static void fillLatest(int n) {
    // Slot 0 belongs to the own station and is not part of latestCount: n stations fill slots 1 to
    // n, n + 1 records in all. On the first page slot i stands on row 6 + i.
    app.latestList[0] = makeListRecord("N0CALL", "151200 ", "@151200/own status text");
    // The minutes run through 10 to 59 and so keep two digits, which holds the stamp at six digits
    // and a blank: station 40 gets 151250, station 50 starts over at 151210.
    for (int i = 1; i <= n; ++i)
      app.latestList[i] = makeListRecord(stationKey(call(i)), "1512" + std::to_string(10 + i % 50) + " ",
                                         ">beacon " + std::to_string(i));
    app.latestCount = n;
  }

  // P-list with the own entry and n stations.
  static void fillPlist(int n) {
    app.plist[0] = Record80("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
    for (int i = 1; i <= n; ++i) {
      app.plist[i] = makeNewPosit(stationKey(call(i)), "151201 ");
      setPlistComment(app.plist[i], "comment " + std::to_string(i));
    }
    app.plistCount = n;
  }
};

// ---- paging ----

TEST_F(ListScreensTest, PageLinesStepsBackClampsAndShowsTheIndicator) {
  // pageLines takes the start by reference, corrects it and returns the last slot to print,
  // inclusive. Starts lie 16 apart. With 40 entries a start of 64 goes back to 48 and then to 32,
  // the first one below 40, and the end is 40 rather than 32 + 16 = 48. With 20 entries a start of
  // -16 becomes 0 and the end is 16.
  struct Case {
    int count, start;
    int wantStart, wantEnd;
    std::string indicator;  // row 5 from column 71, "" = none
  } cases[] = {
      {16, 0, 0, 16, ""},            // exactly 16 entries: no indicator
      {17, 0, 0, 16, "Pg 1 of 2"},   // 17 entries: page 1 of 2
      {17, 16, 16, 17, "Pg 2 of 2"},
      {20, 32, 16, 20, "Pg 2 of 2"},  // PgDn past the end steps back to the last page start
      {40, 64, 32, 40, "Pg 3 of 3"},  // far past the end steps back page by page
      {20, -16, 0, 16, "Pg 1 of 2"},  // PgUp before the first page stays on it
      {0, 0, 0, 0, ""},
      {500, 0, 0, 16, "Pg 1 of 6"},   // a damaged count is held to the table (80 slots)
  };
  for (const auto& c : cases) {
    // Without clearing, the indicator of the case before would remain on row 5 and fail a case
    // that expects none.
    clearScreen();
    int start = c.start;
    EXPECT_EQ(pageLines(start, c.count), c.wantEnd) << c.count << "/" << c.start;
    EXPECT_EQ(start, c.wantStart) << c.count << "/" << c.start;
    EXPECT_EQ(app.pageEnd, c.wantEnd);
    EXPECT_EQ(screenRow(5), c.indicator.empty() ? "" : placed({{71, c.indicator}}))
        << c.count << "/" << c.start;
    EXPECT_EQ(textCursorRow(), 6);
    EXPECT_EQ(textCursorColumn(), 1);
  }
}

TEST_F(ListScreensTest, PgDnAndPgUpPageTheListOnDisplay) {
  // Slots 0 to 17 are in use. Page one shows slots 0 to 16 on rows 6 to 22 and page two starts
  // again at slot 16, so that record is the last row of one page and the first of the next.
  fillLatest(17);
  showLatestScreen();
  EXPECT_EQ(screenRow(5).substr(70), "Pg 1 of 2");
  EXPECT_EQ(screenRow(22), trimmed(app.latestList[16].str().substr(0, 80)));

  ASSERT_TRUE(pageKey(+1));
  EXPECT_EQ(app.currentScreen, "LSL");
  EXPECT_EQ(app.latestPageStart, 16);
  EXPECT_EQ(screenRow(5).substr(70), "Pg 2 of 2");
  EXPECT_EQ(screenRow(6), trimmed(app.latestList[16].str().substr(0, 80)));
  EXPECT_EQ(screenRow(7), trimmed(app.latestList[17].str().substr(0, 80)));
  EXPECT_EQ(screenRow(8), "");

  ASSERT_TRUE(pageKey(+1));  // past the end: back to the last page
  EXPECT_EQ(app.latestPageStart, 16);
  ASSERT_TRUE(pageKey(-1));
  EXPECT_EQ(app.latestPageStart, 0);
  ASSERT_TRUE(pageKey(-1));  // before the first page: stays there
  EXPECT_EQ(app.latestPageStart, 0);
  EXPECT_EQ(screenRow(6), trimmed(app.latestList[0].str().substr(0, 80)));

  // Each list screen pages its own list and is drawn again.
  fillPlist(20);
  showPositScreen();
  ASSERT_TRUE(pageKey(+1));
  EXPECT_EQ(app.currentScreen, "POSITS");
  EXPECT_EQ(app.plistPageStart, 16);
  EXPECT_EQ(app.latestPageStart, 0);
  for (int i = 1; i <= 17; ++i) appendAll(makeListRecord(stationKey(call(i)), "151300 ", "x").view());
  showAllScreen();
  ASSERT_TRUE(pageKey(+1));
  EXPECT_EQ(app.allPageStart, 16);
  EXPECT_EQ(screenRow(7), trimmed(app.allList[17].str().substr(0, 80)));
  // The heard log goes through the same stations as LATEST and shares its page start, which was 0
  // until this key.
  showHeardScreen();
  ASSERT_TRUE(pageKey(+1));
  EXPECT_EQ(app.currentScreen, "LSH");
  EXPECT_EQ(app.latestPageStart, 16);

  // Elsewhere the keys are not paging keys (they zoom the map).
  for (const char* screen : {"MAP", "VIEW", "BLTNS"}) {
    app.currentScreen = screen;
    EXPECT_FALSE(pageKey(+1)) << screen;
  }
}

// ---- LATEST ----

TEST_F(ListScreensTest, LatestScreenPrintsRecordsInTheirColumns) {
  fillLatest(3);
  app.latestList[2] = makeListRecord(stationKey("TEST1-10"), "150945 ", "!3500.00N/10600.00W-status");
  showLatestScreen();
  EXPECT_EQ(app.currentScreen, "LSL");
  EXPECT_EQ(screenRow(2), placed({{5, " LATEST BCNS time of latest receipt "}, {54, " Hook with cursr & Enter "}}));
  EXPECT_EQ(screenRow(4),
            "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  EXPECT_EQ(screenRow(5), "--------  ------ " + std::string(63, '-'));
  EXPECT_EQ(screenRow(6), "N0CALL    151200 @151200/own status text");
  EXPECT_EQ(screenRow(8), "TEST1-10  150945 !3500.00N/10600.00W-status");
  EXPECT_EQ(screenRow(9), trimmed(app.latestList[3].str().substr(0, 80)));
  EXPECT_EQ(screenRow(10), "");  // the blank line after the last record
  EXPECT_EQ(pixel(630, 3), 2);   // the LATEST banner is green

  app.dxClusterMode = true;
  showLatestScreen();
  EXPECT_EQ(screenRow(2).substr(4, 38), " LATEST  packet  from  each  station  ");
}

TEST_F(ListScreensTest, FullLinesShowWholeRecordsUntilLIsPressedAgain) {
  fillLatest(2);
  // The text starts in column 18, after ten columns of key and seven of stamp, and is 94
  // characters long: 17 + 94 = 111. So 80 columns fit on the first row and 31 run on to the next.
  const std::string text = ">" + std::string(90, 'a') + "END";  // reaches column 111
  app.latestList[1] = makeListRecord(stationKey("LONG1"), "151200 ", text);
  const std::string whole = app.latestList[1].trimmed();

  showLatestScreen(true);
  EXPECT_TRUE(app.fullLines);
  EXPECT_EQ(screenRow(7), whole.substr(0, 80));
  EXPECT_EQ(screenRow(8), whole.substr(80));  // the rest of the record on the next row
  EXPECT_EQ(screenRow(9), trimmed(app.latestList[2].str().substr(0, 80)));

  // A new beacon in this mode prints the page again, rows and all.
  app.latestList[2] = makeListRecord(stationKey(call(2)), "151300 ", "new text");
  app.latestIndex = 2;
  // With full lines a slot no longer has a fixed row: slot 2 stands on row 9 because the record
  // above it takes two. Rewriting row 6 + 2 = 8 alone would cover the end of that record, hence
  // the whole page is printed again.
  showListLine(app.latestList[2].view(), "Bcn");
  EXPECT_EQ(screenRow(9), "ST2       151300 new text");

  showLatestScreen(false);
  EXPECT_FALSE(app.fullLines);
  EXPECT_EQ(screenRow(7), whole.substr(0, 80));
  EXPECT_EQ(screenRow(8), "ST2       151300 new text");
}

TEST_F(ListScreensTest, ReprintAfterADeletionShiftsOnlyTheRowsBelow) {
  fillLatest(4);
  showLatestScreen();
  const std::vector<std::string> before = allRows();
  deleteLatest(2);
  // The deletion moves ST3 to slot 2 and ST4 to slot 3, and the reprint starts at the row of the
  // deleted slot, 6 + 2 = 8. Since before[8] is the old row 9, rows 8 and 9 now show what stood
  // one row lower.
  printLatestLines(2);
  EXPECT_EQ(screenRow(7), before[6]);  // ST1 stays
  EXPECT_EQ(screenRow(8), before[8]);  // ST3 moved up
  EXPECT_EQ(screenRow(9), before[9]);  // ST4 moved up
  EXPECT_EQ(screenRow(10), "");        // the old last row is blanked

  fillPlist(3);
  // Tracking refers to a slot, not to a call. Deleting entry 1 moves ST3 from slot 3 to slot 2,
  // and the T on its row afterwards shows that the tracked index moved with it.
  app.trackedIndex = 3;
  showPositScreen();
  deletePosit(1);
  printPositLines(1);
  EXPECT_EQ(screenRow(7), "ST2       151201 @******/0000.00N/00000.00W/000/000comment 2");
  EXPECT_EQ(screenRow(8), "ST3      T151201 @******/0000.00N/00000.00W/000/000comment 3");
  EXPECT_EQ(screenRow(9), "");
}

// ---- in-place updates ----

TEST_F(ListScreensTest, NewBeaconRewritesOnlyItsOwnRow) {
  fillLatest(45);
  // The page start is set before drawing: the page then holds slots 32 to 45 on rows 6 to 19, and
  // slot 40 belongs on row 6 + (40 - 32) = 14.
  app.latestPageStart = 32;
  showLatestScreen();
  const std::vector<std::string> before = allRows();
  EXPECT_EQ(before[5], trimmed(app.latestList[32].str().substr(0, 80)));  // row 6 = page start

  app.latestList[40] = makeListRecord(stationKey(call(40)), "151359 ", ">changed status");
  // showListLine finds the row through latestIndex, not through the call in the record, so the
  // index has to name the slot just changed.
  app.latestIndex = 40;
  showListLine(app.latestList[40].view(), "Bcn");
  const std::vector<std::string> after = allRows();
  for (int r = 1; r <= 25; ++r) {
    if (r == 14) EXPECT_EQ(after[r - 1], "ST40      151359 >changed status");
    else EXPECT_EQ(after[r - 1], before[r - 1]) << "row " << r;
  }

  // Stations before or after the page change nothing; neither does a position on LATEST.
  for (int index : {31, 0, 49, -1}) {
    // A page from slot 32 can reach slot 48, so 31 and 49 lie just outside it; 0 is the own record
    // and -1 no slot. The same record is passed each time, so the index alone decides that no row
    // changes.
    app.latestIndex = index;
    showListLine(app.latestList[40].view(), "Bcn");
    EXPECT_EQ(allRows(), after) << index;
  }
  // Slot 33 would be row 7 of this page, but a position belongs to the P-list; while LATEST is on
  // display it goes to row 24 behind its tag.
  app.plistIndex = 33;
  showListLine(Record80("X").view(), "Pos");
  EXPECT_EQ(screenRow(24).substr(0, 5), "Pos:X");
}

TEST_F(ListScreensTest, PositionUpdateKeepsItsMarkerAndOtherScreensUseRow24) {
  fillPlist(5);
  app.trackedIndex = 3;
  showPositScreen();
  Record80 moved = app.plist[3];
  setPlistPositionText(moved, "3510.00N/10610.00W");
  app.plist[3] = moved;
  app.plistIndex = 3;
  const std::vector<std::string> before = allRows();
  showListLine(moved.view(), "Pos");
  for (int r = 1; r <= 25; ++r) {
    // The T in column 10 comes from trackedIndex and is not in the record, so the rewrite of row 9
    // has to put it in again. If the bare record were printed, the marker would vanish from the
    // row.
    if (r == 9) EXPECT_EQ(screenRow(9), "ST3      T151201 @******/3510.00N/10610.00W/000/000comment 3");
    else EXPECT_EQ(screenRow(r), before[r - 1]) << "row " << r;
  }

  // On the map a new beacon stands on row 24, its record cut to 75 columns; a duplicate does not.
  app.currentScreen = "MAP";
  clearScreen();
  // The record is 10 + 7 + 101 = 118 characters long. Tag and colon take 4 columns and 75 of the
  // record follow, 79 in all, so the line ends before the last column.
  const Record120 beacon = makeListRecord(stationKey("TEST1"), "151200 ", ">" + std::string(100, 'b'));
  showListLine(beacon.view(), "Bcn", true);
  EXPECT_EQ(screenRow(24), "");
  showListLine(beacon.view(), "Bcn");
  EXPECT_EQ(screenRow(24), "Bcn:" + beacon.str().substr(0, 75));
}

// ---- POSITIONS ----

TEST_F(ListScreensTest, PositionsScreenShowsMarkersLegendAndTrackMemory) {
  fillPlist(4);
  for (int i = 1; i <= 3; ++i) app.specialMark[i] = -1;
  app.trackedIndex = 2;  // "T" wins over "A" and "#"
  app.alarmIndex = 2;
  app.trackCount = 101;
  showPositScreen();
  EXPECT_EQ(app.currentScreen, "POSITS");
  EXPECT_EQ(screenRow(2).substr(2, 40), " POSITIONS  (80 yard Pos filter is on)  ");
  EXPECT_EQ(screenRow(4), "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments");
  EXPECT_EQ(screenRow(5), "--------- ------ ------- ------------------$--- --- ----------------------------");
  EXPECT_EQ(screenRow(6), "N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  EXPECT_EQ(screenRow(7), "ST1      #151201 @******/0000.00N/00000.00W/000/000comment 1");
  EXPECT_EQ(screenRow(8), "ST2      T151201 @******/0000.00N/00000.00W/000/000comment 2");
  EXPECT_EQ(screenRow(9), "ST3      #151201 @******/0000.00N/00000.00W/000/000comment 3");
  EXPECT_EQ(screenRow(10), "ST4       151201 @******/0000.00N/00000.00W/000/000comment 4");
  EXPECT_EQ(screenRow(11), "");
  EXPECT_EQ(screenRow(23), trimmed(" ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking "));
  EXPECT_EQ(screenRow(24), " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");
  EXPECT_EQ(screenRow(25), placed({{54, "Track Memory is 50 % full."}}));
  EXPECT_EQ(pixel(630, 3), 3);
  app.alarmIndex = 3;  // "A" wins over "#"
  showPositScreen();
  EXPECT_EQ(screenRow(9), "ST3      A151201 @******/0000.00N/00000.00W/000/000comment 3");

  app.positionFilter = true;
  app.gridReportMode = true;
  showPositScreen();
  EXPECT_EQ(pixel(630, 3), 1);
  EXPECT_EQ(pixel(100, 3), 12);  // the grid-square banner
  const std::string fine = " P-Filter=30 ft and all WX/DF data will be saved ";
  // The order of the parts matters: the grid-square title is 25 characters long and goes over
  // columns 2 to 26 after the filter title is in place, so only the end of that title, from column
  // 27, remains.
  EXPECT_EQ(screenRow(2), placed({{3, fine}, {54, " Hook with cursr & Enter "}, {2, "  POSIT VIA GRIDSQUARE  ("}}));
}

TEST_F(ListScreensTest, SymbolScreenShowsOnlyEntriesWithThatSymbol) {
  fillPlist(4);
  setPlistSymbol(app.plist[2], '_');
  setPlistSymbol(app.plist[4], '_');
  // Matching entries are packed from row 6 without gaps, so slot 4 stands on row 7 and the usual
  // rule of row 6 + slot does not hold here.
  showSymbolScreen('_');
  EXPECT_EQ(app.currentScreen, "POSITS");
  EXPECT_EQ(screenRow(6), "ST2       151201 @******/0000.00N/00000.00W_000/000comment 2");
  EXPECT_EQ(screenRow(7), "ST4       151201 @******/0000.00N/00000.00W_000/000comment 4");
  EXPECT_EQ(screenRow(8), "");
  EXPECT_EQ(screenRow(24), "Just the selected station or object types are shown...");
}

// ---- ALL ----

TEST_F(ListScreensTest, AllScreenPagesBeaconsAndFollowsTheHookedStation) {
  const std::vector<std::string> texts = {">first", "!3500.00N/10600.00W-pos", ">second"};
  const std::vector<std::string> keys = {"TEST1", "TEST2", "TEST1"};
  for (size_t i = 0; i < texts.size(); ++i)
    appendAll(makeListRecord(stationKey(keys[i]), "15120" + std::to_string(i) + " ", texts[i]).view());
  // Slot 2 gets a record of 17 + 101 = 118 characters. The list of all beacons must cut it to one
  // row, while the list of one station prints the rest on a second row.
  app.allList[2] = makeListRecord(stationKey("TEST2"), "151201 ", "!" + std::string(100, 'x'));
  showAllScreen();
  EXPECT_EQ(app.currentScreen, "ALL");
  EXPECT_EQ(screenRow(2), placed({{4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT "}}));
  EXPECT_EQ(screenRow(3), "");
  EXPECT_EQ(screenRow(4), "STATION   RECVED BEACON TEXT");
  EXPECT_EQ(screenRow(6), "");  // slot 0 holds no beacon
  EXPECT_EQ(screenRow(7), "TEST1     151200 >first");
  EXPECT_EQ(screenRow(8), app.allList[2].str().substr(0, 80));  // one row per record
  EXPECT_EQ(screenRow(9), "TEST1     151202 >second");
  EXPECT_EQ(pixel(630, 3), 12);

  app.beaconsShown = false;
  fillPlist(0);
  app.plist[1] = makeNewPosit(stationKey("TEST1"), "151200 ");
  app.plistCount = 1;
  // The hook is a slot of the P-list, not of the beacon list: the screen takes the station from
  // that entry and prints only its beacons, packed from row 6.
  app.hookedIndex = 1;
  showAllScreen();
  EXPECT_EQ(screenRow(3), placed({{30, "[*** While OTHERpkts is on, LOG is not updated ***]"}}));
  EXPECT_EQ(screenRow(6), "TEST1     151200 >first");
  EXPECT_EQ(screenRow(7), "TEST1     151202 >second");
  EXPECT_EQ(screenRow(8), "");

  app.hookedIndex = -1;
  app.beaconsShown = true;
  showAllOfStation(stationKey("TEST2"));
  EXPECT_EQ(screenRow(2), placed({{4, " ALL BEACONS,"}, {18, "ONLY FROM THE STATION TEST2    "}}));
  const std::string whole = app.allList[2].trimmed();
  EXPECT_EQ(screenRow(6), whole.substr(0, 80));
  EXPECT_EQ(screenRow(7), whole.substr(80));
  EXPECT_EQ(screenRow(8), "");
}

TEST_F(ListScreensTest, AllScreenInDxModeShowsTheSpotColumns) {
  app.dxClusterMode = true;
  app.beaconsShown = false;
  app.dxSpotFilter = 2;
  appendAll("DX de K1ABC:     144200.0  W2XYZ        FN20 strong                   1234Z");
  showAllScreen();
  EXPECT_EQ(screenRow(2), placed({{3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  "}, {60, " VHF spots only! "}}));
  EXPECT_EQ(screenRow(4), "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME");
  EXPECT_EQ(screenRow(5), "---------------  -------  ------------ ------------------------------ -----");
  EXPECT_EQ(screenRow(7), "DX de K1ABC:     144200.0  W2XYZ        FN20 strong                   1234Z");
}

// ---- HEARD log ----

TEST_F(ListScreensTest, HeardLogShowsNewestHourFirstAndDotsForSilence) {
  fillLatest(2);
  app.heardHour = 3;
  // Row 0 of the heard table holds the clock hour at which each slot began instead of counts; the
  // screen takes its column titles from there. This is why the own station's row 6 stays empty.
  for (int h = 1; h <= 3; ++h) setHeardCount(0, h, 9 + h);  // slots began at 10, 11, 12 o'clock
  setHeardCount(1, 3, 5);
  setHeardCount(1, 1, 99);
  setHeardCount(2, 2, 12);
  showHeardScreen();
  EXPECT_EQ(app.currentScreen, "LSH");
  EXPECT_EQ(screenRow(2), placed({{5, " HEARD LOG (per hour for last 24 hrs) "}, {60, " Use F1 for HELP "}}));
  EXPECT_EQ(screenRow(4), "Time(Hrs) 12 11 10");
  EXPECT_EQ(screenRow(5), "--------- " + std::string(70, '-'));
  EXPECT_EQ(screenRow(6), "");  // the own entry's place
  // The newest slot comes first: slot 3 holds 5, slot 2 holds nothing and shows a dot, slot 1
  // holds 99.
  EXPECT_EQ(screenRow(7), "ST1        5  . 99");
  EXPECT_EQ(screenRow(8), "ST2        . 12  .");
  EXPECT_EQ(pixel(630, 3), 4);

  // Right after ZeroMem there is no hour slot and no cell.
  app.heardHour = 0;
  showHeardScreen();
  EXPECT_EQ(screenRow(4), "Time(Hrs)");
  EXPECT_EQ(screenRow(7), "ST1");

  // At most 23 hour columns: the current slot and the 22 before it.
  app.heardHour = 23;
  for (int h = 1; h <= 23; ++h) setHeardCount(0, h, h % 24);
  showHeardScreen();
  const std::string labels = screenRow(4);
  EXPECT_EQ(labels.size(), 10u + 23 * 3 - 1);
  EXPECT_EQ(labels.substr(10, 6), "23 22 ");
  EXPECT_EQ(labels.substr(labels.size() - 2), " 1");
}

// ---- DIGI's used ----

TEST_F(ListScreensTest, DigiScreenShowsHeadersAliasAndPath) {
  fillLatest(3);
  // The headers lie in a table parallel to LATEST, where slot 1 is ST1. The row shows TEST1, the
  // sender in the header itself, so the name does not come from the list.
  setRawHeader(app.rawHeaders[1], "TEST1>VEXA,RELAY*,WIDE:");
  setRawHeader(app.rawHeaders[3], "K1ABC-15>BEACON," + std::string(80, 'W'));
  app.tncAlias = "RELAY";
  app.unprotoPath = "RELAY,WIDE";
  showDigiScreen();
  EXPECT_EQ(app.currentScreen, "LSD");
  EXPECT_EQ(screenRow(2), placed({{5, " DIGIPEATERS USED (raw packet headers) "}}));
  EXPECT_EQ(screenRow(4), "FROM>TO..,DIGI-1,DIGI-2*,DIGI-3....:      (* shows last digi heard by you)");
  EXPECT_EQ(screenRow(5), std::string(80, '-'));
  EXPECT_EQ(screenRow(6), "");
  EXPECT_EQ(screenRow(7), "TEST1     >VEXA,RELAY*,WIDE:");
  EXPECT_EQ(screenRow(8), "");  // no header heard
  // The sender is padded to 10 columns and the rest, from ">" on, gets the other 70; here 88
  // characters are cut to 70.
  EXPECT_EQ(screenRow(9), "K1ABC-15  " + (">BEACON," + std::string(80, 'W')).substr(0, 70));
  EXPECT_EQ(screenRow(24), " Your ALIAS is RELAY   |   Your Unproto digipath is via RELAY,WIDE");
  EXPECT_EQ(pixel(630, 3), 6);
}

// ---- damaged state ----

TEST_F(ListScreensTest, DamagedCountsAndMarkersNeverReachOutsideTheTables) {
  // Counts, markers and page starts as a damaged backup or a fault could leave them: every screen
  // and update stays inside its table (the sanitizer build turns a stray index into a failure).
  std::mt19937 random(7);
  // Gives n printable characters, codes 32 to 126. The generator has a fixed seed, so a failure
  // can be repeated with the same lists.
  auto noise = [&](int n) {
    std::string s(static_cast<size_t>(n), ' ');
    for (char& ch : s) ch = static_cast<char>(32 + random() % 95);
    return s;
  };
  for (auto& r : app.latestList) r.assign(noise(120));
  for (auto& r : app.allList) r.assign(noise(120));
  for (auto& r : app.plist) r.assign(noise(80));
  for (auto& r : app.rawHeaders) r.assign(noise(80));
  const int counts[] = {-5, 0, 1, 16, 17, 78, 79, 80, 200};
  const int starts[] = {-1000, -16, 0, 16, 64, 1000};
  for (int count : counts) {
    for (int start : starts) {
      app.latestCount = app.plistCount = app.allCount = count;
      app.heardHour = count;
      app.hookedIndex = -1;
      app.alarmIndex = app.trackedIndex = count;
      app.trackCount = count;
      app.latestPageStart = app.plistPageStart = app.allPageStart = start;
      showLatestScreen(count % 2 == 0);
      showHeardScreen();
      showDigiScreen();
      showPositScreen();
      showAllScreen();
      showSymbolScreen('/');
      for (int index : {-1, 0, count, 80, 81, 500}) {
        app.latestIndex = app.plistIndex = index;
        // The name is set by hand because the screens drawn before leave another one; showListLine
        // then takes its in-place path with an index that may lie outside the table.
        app.currentScreen = "LSL";
        showListLine(app.latestList[1].view(), "Bcn");
        app.currentScreen = "POSITS";
        showListLine(app.plist[1].view(), "Pos");
      }
      app.hookedIndex = count;
      showAllScreen();
      app.currentScreen = "LSD";
      pageKey(+1);
      EXPECT_GE(app.latestPageStart, 0);
      EXPECT_LE(app.pageEnd, kListSlots - 1);
    }
  }
}

// ---- VIEW ----

TEST_F(ListScreensTest, ViewScreenListsTheNewestLinesInArrivalOrder) {
  // XYZ is not an accepted destination, so these lines also show that the ring takes a line
  // whether or not the header stage passes it.
  for (int i = 1; i <= 30; ++i) processMonitorLine("LINE" + std::to_string(i) + ">XYZ:text");
  showViewScreen();
  EXPECT_EQ(app.currentScreen, "VIEW");
  EXPECT_EQ(screenRow(25), "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
  // The screen has 20 rows for lines, 4 to 23. Of 30 lines the last 20 remain: 30 - 20 + 1 = 11,
  // so LINE11 stands on row 4 and LINE30 on row 23.
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(screenRow(4 + k), "LINE" + std::to_string(11 + k) + ">XYZ:text") << k;
  EXPECT_EQ(screenRow(24), "");
}

}  // namespace
