// Track histories and beacon logs: when they are written and what they hold, the restart of the
// track memory, the loG control and the forced write of a named save, missing folders, DX mode,
// two writes within one minute, and the replay's choice of a file.
#include "files/track_logs.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "files/data_files.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class TrackLogsTest : public StationListTest {
 protected:
  void SetUp() override {
    StationListTest::SetUp();
    makeDataFolders();
  }
  // P-list entries 1..n, and a track memory of `moves` records of them.
  void stations(int n, int moves) {
    for (int i = 1; i <= n; ++i)
      app.plist[i].assign(stationKey("ST" + std::to_string(100 + i)) + "151200 @151200/3800.00N/09500.00W>now");
    app.plistCount = n;
    for (int k = 1; k <= moves; ++k)
      app.trackHistory[k].assign(stationKey("ST" + std::to_string(100 + k % 5)) + "151100 @151100/38" +
                                 zeroPadded(k % 60, 2) + ".00N/09500.00W>move " + std::to_string(k) + "   ");
    app.trackCount = moves;
  }
  std::vector<std::string> fileLines(const std::string& name) {
    std::vector<std::string> lines;
    if (readTextFile(name, lines) != 0) lines = {"(none)"};
    return lines;
  }
};

TEST_F(TrackLogsTest, TheTrackHistoryIsWrittenWhileTheLogIsOnOrForced) {
  const struct {
    const char* name;
    bool logOn, forced, folder;
    int moves;
    bool written;
    int countAfter;  // trackCount afterwards
  } cases[] = {
      {"log on", true, false, true, 198, true, 4},
      {"log off: restarted, not written", false, false, true, 198, false, 4},
      {"forced with the log off", false, true, true, 7, true, 4},
      {"no HSTS: nothing written, memory kept", true, false, false, 198, false, 198},
      {"empty memory", true, true, true, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    advanceVirtualClock(10);  // each case long after the write before it, so none is gathered
    fs::remove_all(dir + "/HSTS");
    if (c.folder) fs::create_directory(dir + "/HSTS");
    blankAt(25, 1, 80);
    printAt(25, 1, "Pos: ST101");
    stations(4, c.moves);
    std::vector<std::string> expected;
    for (int k = 1; k <= c.moves; ++k) expected.push_back(app.trackHistory[k].trimmed());
    app.logEnabled = c.logOn;
    app.logForced = c.forced;
    writeTrackHistory();
    EXPECT_EQ(fileExists("HSTS\\TK151200.HST"), c.written);
    if (c.written) {
      EXPECT_EQ(fileLines("HSTS\\TK151200.HST"), expected);
      EXPECT_EQ(screenRow(25), "Pos: ST101 | TRACK-HISTORY=TK151200.HST");
    }
    EXPECT_FALSE(app.logForced && c.written);
    EXPECT_EQ(app.trackCount, c.countAfter);
    // A restarted memory begins with every station's current position.
    if (c.countAfter == 4) {
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(app.trackHistory[i], app.plist[i]);
    }
  }
}

// The position store's track memory: the 199th record finds 198 held, writes them out first and
// starts again from the P-list.
TEST_F(TrackLogsTest, AFullTrackMemoryGoesToItsFileBeforeTheNextRecord) {
  stations(3, 0);
  Record80 moved;
  for (int k = 1; k <= 198; ++k) {
    moved.assign(stationKey("ST101") + "151200 @151200/3800.00N/09500.00W>step " + std::to_string(k));
    addTrackRecord(moved);
  }
  EXPECT_EQ(app.trackCount, 198);
  EXPECT_FALSE(fileExists("HSTS\\TK151200.HST"));
  moved.assign(stationKey("ST101") + "151200 @151200/3800.00N/09500.00W>step 199");
  addTrackRecord(moved);
  const std::vector<std::string> lines = fileLines("HSTS\\TK151200.HST");
  ASSERT_EQ(lines.size(), 198u);
  EXPECT_EQ(lines.front(), "ST101     151200 @151200/3800.00N/09500.00W>step 1");
  EXPECT_EQ(lines.back(), "ST101     151200 @151200/3800.00N/09500.00W>step 198");
  EXPECT_EQ(app.trackCount, 4);
  EXPECT_EQ(app.trackHistory[4].trimmed(), "ST101     151200 @151200/3800.00N/09500.00W>step 199");
}

TEST_F(TrackLogsTest, TheBeaconLogHoldsTheAllList) {
  const struct {
    const char* name;
    bool logOn, forced, dx;
    int records;
    const char* file;  // "" = none written
  } cases[] = {
      {"log on", true, false, false, 79, "LOGS\\BL151200.LOG"},
      {"DX mode", true, false, true, 5, "LOGS\\DX151200.LOG"},
      {"forced", false, true, false, 3, "LOGS\\BL151200.LOG"},
      {"log off", false, false, false, 79, ""},
      {"empty list", true, true, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    advanceVirtualClock(10);
    for (const char* f : {"/LOGS/BL151200.LOG", "/LOGS/DX151200.LOG"}) fs::remove(dir + f);
    app.allCount = c.records;
    for (int i = 1; i <= c.records; ++i)
      app.allList[i] = makeListRecord(stationKey("K" + std::to_string(1000 + i)), "151200 ", "beacon " + std::to_string(i));
    app.lastLoggedAll = Record120();
    app.allLogDue = true;
    app.logEnabled = c.logOn;
    app.logForced = c.forced;
    app.dxClusterMode = c.dx;
    writeBeaconLog();
    EXPECT_FALSE(app.allLogDue);
    const bool written = std::string(c.file) != "";
    EXPECT_EQ(fileExists("LOGS\\BL151200.LOG") || fileExists("LOGS\\DX151200.LOG"), written);
    if (!written) {
      EXPECT_TRUE(recordEmpty(app.lastLoggedAll));
      continue;
    }
    const std::vector<std::string> lines = fileLines(c.file);
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.records));
    for (int i = 1; i <= c.records; ++i) EXPECT_EQ(lines[static_cast<size_t>(i) - 1], app.allList[i].trimmed());
    EXPECT_EQ(app.lastLoggedAll, app.allList[c.records - 1]);
    EXPECT_FALSE(app.logForced);
  }
  app.dxClusterMode = false;
}

// Two writes within the same minute share the name; the file keeps the lines of both. The
// second, within 10 s of the first, waits for the housekeeping pass.
TEST_F(TrackLogsTest, ASecondWriteInTheSameMinuteKeepsTheFirst) {
  stations(2, 3);
  const std::vector<std::string> first = {app.trackHistory[1].trimmed(), app.trackHistory[2].trimmed(),
                                          app.trackHistory[3].trimmed()};
  writeTrackHistory();
  writeTrackHistory();  // the restarted memory: the two stations where they are now
  EXPECT_EQ(fileLines("HSTS\\TK151200.HST"), first);
  advanceVirtualClock(5);
  writeGatheredLogs(false);
  EXPECT_EQ(fileLines("HSTS\\TK151200.HST"), first);
  advanceVirtualClock(5);
  writeGatheredLogs(false);
  std::vector<std::string> expected = first;
  expected.push_back(app.plist[1].trimmed());
  expected.push_back(app.plist[2].trimmed());
  EXPECT_EQ(fileLines("HSTS\\TK151200.HST"), expected);
}

// An internet feed fills ALL several times a second: the first fill is written at once, those
// within the next 10 s are gathered and written together by the housekeeping pass (each write
// reads the minute's file back, so a write per fill grows with the square of the traffic), and
// quitting writes what is still waiting. Nothing is lost or written twice on the way.
TEST_F(TrackLogsTest, ABusyStationGathersItsBeaconLogLines) {
  std::vector<std::string> handed;
  auto fill = [&](int batch) {
    app.allCount = 5;
    for (int i = 1; i <= 5; ++i) {
      app.allList[i] = makeListRecord(stationKey("K" + std::to_string(batch * 10 + i)), "151200 ", "beacon");
      handed.push_back(app.allList[i].trimmed());
    }
    writeBeaconLog();
  };
  fill(1);
  EXPECT_EQ(fileLines("LOGS\\BL151200.LOG").size(), 5u);
  for (int batch = 2; batch <= 20; ++batch) {
    advanceVirtualClock(0.4);
    fill(batch);
  }
  EXPECT_EQ(fileLines("LOGS\\BL151200.LOG").size(), 5u) << "gathered, not yet written";
  advanceVirtualClock(3);
  writeGatheredLogs(false);
  EXPECT_EQ(fileLines("LOGS\\BL151200.LOG"), handed);

  // A later minute's lines go to their own file; what still waits goes out at quit.
  app.stampDigits = "151201";
  fill(21);
  EXPECT_FALSE(fileExists("LOGS\\BL151201.LOG"));
  writeGatheredLogs(true);
  EXPECT_EQ(fileLines("LOGS\\BL151201.LOG"), std::vector<std::string>(handed.end() - 5, handed.end()));
  EXPECT_EQ(fileLines("LOGS\\BL151200.LOG").size(), 100u);
}

// A write that fails (no LOGS folder) is not followed by a gathering spell: the next fill is
// tried at once, as on a station that fills ALL seldom.
TEST_F(TrackLogsTest, AFailedLogWriteIsTriedAgainAtTheNextFill) {
  fs::remove_all(dir + "/LOGS");
  app.allCount = 3;
  for (int i = 1; i <= 3; ++i) app.allList[i] = makeListRecord(stationKey("K" + std::to_string(i)), "151200 ", "x");
  writeBeaconLog();
  EXPECT_FALSE(fileExists("LOGS\\BL151200.LOG"));
  fs::create_directory(dir + "/LOGS");
  advanceVirtualClock(1);
  writeBeaconLog();
  EXPECT_EQ(fileLines("LOGS\\BL151200.LOG").size(), 3u);
}

TEST(TrackFileNameTest, TheAnswerBecomesThisFile) {
  const struct {
    const char* answer;
    const char* file;
  } cases[] = {{"TK151200", "HSTS\\TK151200.HST"}, {"tk151200.hst", "HSTS\\tk151200.hst"},
               {"EVENT.TXT", "HSTS\\EVENT.TXT"},   {".X", ".X.HST"},
               {"\\OLD\\TK1", "\\OLD\\TK1.HST"},     {".\\TK1.HST", ".\\TK1.HST"},
               {"C:TK1", "C:TK1.HST"}};
  for (const auto& c : cases) EXPECT_EQ(trackFileName(c.answer), c.file) << c.answer;
}

TEST_F(TrackLogsTest, TheReplayChoosesAFileOfHsts) {
  writeFileLines(dir + "/HSTS/TK151200.HST", {"ST101     151200 @151200/3800.00N/09500.00W>"});
  writeFileLines(dir + "/HSTS/TK151300.HST", {"x"});
  std::vector<std::string> lines;
  typeLine("tk151200");
  ASSERT_TRUE(chooseTrackFile(lines));
  EXPECT_EQ(lines, std::vector<std::string>{"ST101     151200 @151200/3800.00N/09500.00W>"});
  EXPECT_EQ(screenRow(7), "The following TRACK HISTORY files are in this directory:");
  EXPECT_EQ(screenRow(9), "TK151200.HST    TK151300.HST");

  typeLine("nothere");
  EXPECT_FALSE(chooseTrackFile(lines));
  EXPECT_EQ(screenRow(23), " FILE ERROR!");
  typeLine("");
  EXPECT_FALSE(chooseTrackFile(lines));
}

}  // namespace
