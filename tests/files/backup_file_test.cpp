// Backup files: the name rules of Load and Save, the round trip of every list through a file, the
// file of another station, Append, the limits a file is read with, damaged and older files, and
// the FILE menu's Save and Load driven by typed answers.
#include "files/backup_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/text.h"
#include "files/data_files.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class BackupFileTest : public StationListTest {
 protected:
  // The program as it starts again: nothing on the lists, the own station N0CALL.
  void restart() {
    resetAppState();
    app.stampDigits = "151200";
    app.receiveStamp = "151200 ";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA on line");
  }
};

std::string call(int i) { return "ST" + std::to_string(100 + i); }

// A station database of a given size, every record different.
struct Size {
  const char* name;
  int stations, all, mail, out, in, hours;
};

void fill(const Size& s) {
  for (int i = 1; i <= s.stations; ++i) {
    const std::string n = std::to_string(i);
    app.latestList[i] = makeListRecord(stationKey(call(i)), "1511" + zeroPadded(i % 60, 2) + " ", ">status " + n);
    app.plist[i].assign(stationKey(call(i)) + "151130 @151130/38" + zeroPadded(i % 60, 2) +
                        ".00N/09514.00W>090/010 comment " + n);
    for (int h = 1; h <= s.hours; ++h) setHeardCount(i, h, (i * h) % 100);
  }
  for (int h = 1; h <= s.hours; ++h) setHeardCount(0, h, (h + 11) % 24);
  app.latestCount = app.plistCount = s.stations;
  app.heardHour = s.hours;
  for (int i = 1; i <= s.all; ++i)
    app.allList[i] = makeListRecord(stationKey(call(i % 7)), "151200 ", "beacon text number " + std::to_string(i));
  app.allCount = s.all;
  // The MAIL ring written round: entry k of `mail` lands at (k - 1) % 23 + 1.
  for (int k = 1; k <= s.mail; ++k) {
    app.mailIndex = (k - 1) % kMailRingUsed + 1;
    app.mailRing[app.mailIndex].assign("AB" + std::to_string(k) + ">CD12 :mail number " + std::to_string(k));
  }
  for (int i = 1; i <= s.out; ++i) app.outMsgs[i] = fitted(call(i), 9) + ":hello " + std::to_string(i) + "{" + std::to_string(i);
  app.outCount = s.out;
  for (int i = 1; i <= s.in; ++i) app.inMsgs[i] = fitted(call(i), 9) + ":hi there " + std::to_string(i) + "{3";
  app.inCount = s.in;
  app.mapView = MapView{38.9f, 95.25f, 64};
}

// What a backup keeps, as texts: the lists, MAIL oldest first, the messages, the heard log, the view.
std::vector<std::string> contents() {
  std::vector<std::string> c;
  for (int i = 0; i <= app.latestCount; ++i) c.push_back("l " + app.latestList[i].trimmed());
  for (int i = 1; i <= app.plistCount; ++i) c.push_back("p " + app.plist[i].trimmed());
  for (int i = 1; i <= app.allCount; ++i) c.push_back("a " + app.allList[i].trimmed());
  for (int k = 1; k <= kMailRingUsed; ++k)
    c.push_back("r " + app.mailRing[(app.mailIndex + k - 1) % kMailRingUsed + 1].trimmed());
  for (int i = 1; i <= app.outCount; ++i) c.push_back("s " + app.outMsgs[i]);
  for (int i = 1; i <= app.inCount; ++i) c.push_back("t " + app.inMsgs[i]);
  for (int row = 0; row <= app.latestCount; ++row) {
    std::string counts = "h";
    for (int h = 1; h <= app.heardHour; ++h) counts += " " + std::to_string(heardCount(row, h));
    c.push_back(counts);
  }
  c.push_back("c " + formatNumber(app.mapView.latitude) + formatNumber(app.mapView.longitude) +
              formatNumber(app.mapView.range));
  return c;
}

TEST(BackupNamesTest, LoadAndSaveAnswersBecomeTheseFiles) {
  const struct {
    const char* answer;
    bool hf;
    const char* loaded;  // the file Load opens ("" = none)
  } loads[] = {
      {"1450", false, "BAKS\\FREQ1450.BK"},   {"14500", false, "BAKS\\14500.BK"},
      {"14105", true, "BAKS\\HF14105.BK"},    {"141050", true, "BAKS\\HF141050.BK"},
      {"1410500", true, "BAKS\\1410500.BK"},  {"1450", true, "BAKS\\HF1450.BK"},
      {"b", false, "BAKS\\BACKUP.BK"},        {"MYFILE.SAV", false, "BAKS\\MYFILE.SAV"},
      {"myfile", false, "BAKS\\MYFILE.BK"},   {" freq1450 ", false, "BAKS\\FREQ1450.BK"},
      {"\\OLD\\X", false, "\\OLD\\X.BK"},     {"C:X.BK", false, "C:X.BK"},
      {"", false, ""},
  };
  for (const auto& c : loads) {
    app.hfMode = c.hf;
    const std::string name = loadFileName(c.answer);
    EXPECT_EQ(name.empty() ? "" : inFolder("BAKS", name), c.loaded) << c.answer;
  }
  const struct {
    const char* answer;
    const char* saved;
  } saves[] = {{"", "BK151200.BK"}, {"none", "NONE.BK"},   {"freq1450", "FREQ1450.BK"},
               {"hf14105", "HF14105.BK"}, {"A.SAV", "A.SAV.BK"}, {"ABC.SAV", "ABC.SAV"}};
  for (const auto& c : saves) EXPECT_EQ(saveName(c.answer, "BK151200.BK"), c.saved) << c.answer;
}

// Written and read back, every list comes back as it was: small lists, full lists with the MAIL
// ring gone round, and empty ones.
TEST_F(BackupFileTest, WritingAndLoadingRestoresEveryList) {
  const Size sizes[] = {{"small", 3, 5, 4, 2, 3, 5},
                        {"full", 78, 79, 30, 9, 13, 22},
                        {"empty", 0, 0, 0, 0, 0, 0}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.name);
    restart();
    fill(s);
    const std::vector<std::string> before = contents();
    const std::vector<std::string> lines = backupLines();
    restart();
    ASSERT_TRUE(readBackup(lines, BackupMode::Load));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(app.mailIndex, kMailRingUsed);  // the file holds the whole ring
  }
}

TEST_F(BackupFileTest, TheFileHoldsOneTaggedLinePerRecordInOrder) {
  fill({"two", 2, 1, 1, 1, 1, 2});
  const std::vector<std::string> lines = backupLines();
  const std::vector<std::string> head = {
      "c, 38.9 , 95.25 , 64 ",
      "l,N0CALL    151200 @151200/VEXA on line",
      "l,ST101     151101 >status 1",
      "l,ST102     151102 >status 2",
      "p,ST101     151130 @151130/3801.00N/09514.00W>090/010 comment 1",
      "p,ST102     151130 @151130/3802.00N/09514.00W>090/010 comment 2",
      "a,ST101     151200 beacon text number 1",
  };
  ASSERT_GE(lines.size(), head.size() + 23 + 2 + 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  EXPECT_EQ(lines[7], "r,");  // the MAIL ring oldest first: 22 empty entries, then the one
  EXPECT_EQ(lines[29], "r,AB1>CD12 :mail number 1");
  EXPECT_EQ(lines[30], "s,ST101    :hello 1{1");
  EXPECT_EQ(lines[31], "t,ST101    :hi there 1{3");
  EXPECT_EQ(lines[32], "h,TIME      , 12  13 , 999");
  EXPECT_EQ(lines[33], "h,ST101     , 1  2 , 999");
  EXPECT_EQ(lines[34], "h,ST102     , 2  4 , 999");
  EXPECT_EQ(lines.size(), 35u);
}

TEST_F(BackupFileTest, AnOwnUplinkComesBackAsALiveObject) {
  app.plist[1].assign("FIELD-DAY 151130 +151130/3801.00N/09514.00W;");
  app.plistCount = 1;
  app.latestCount = 1;
  const std::vector<std::string> lines = backupLines();
  restart();
  readBackup(lines, BackupMode::Load);
  EXPECT_EQ(app.plist[1].trimmed(), "FIELD-DAY 151130 *151130/3801.00N/09514.00W;");
}

// Another station's backup loaded into an empty program: its own record is kept as LATEST record 1,
// its messages are not, and each heard-log row stays with its station.
TEST_F(BackupFileTest, AnotherStationsFileKeepsItsOwnRecordAndSkipsItsMessages) {
  fill({"theirs", 3, 2, 2, 2, 2, 3});
  app.latestList[0].assign("W1XYZ     151200 @151200/their station");
  const std::vector<std::string> lines = backupLines();
  restart();
  ASSERT_TRUE(readBackup(lines, BackupMode::Load));
  ASSERT_EQ(app.latestCount, 4);
  EXPECT_EQ(app.latestList[1].trimmed(), "W1XYZ     151200 @151200/their station");
  EXPECT_EQ(app.latestList[2].trimmed(), "ST101     151101 >status 1");
  EXPECT_EQ(app.latestList[0].trimmed(), "N0CALL    151200 @151200/VEXA on line");
  EXPECT_EQ(app.outCount, 0);
  EXPECT_EQ(app.inCount, 0);
  EXPECT_EQ(app.mailRing[kMailRingUsed].trimmed(), "AB2>CD12 :mail number 2");
  for (int h = 1; h <= 3; ++h) {
    EXPECT_EQ(heardCount(1, h), 0) << h;  // their own row has no counts
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(heardCount(i + 1, h), (i * h) % 100) << i << " " << h;
  }
}

// Append adds the file's stations after the current ones and takes its map view; the heard log,
// the messages and the MAIL ring stay as they were.
TEST_F(BackupFileTest, AppendAddsStationsAndLeavesTheRestAlone) {
  fill({"theirs", 3, 4, 5, 1, 1, 2});
  app.latestList[0].assign("W1XYZ     151200 @151200/their station");
  app.mapView = MapView{40, 100, 128};
  const std::vector<std::string> theirs = backupLines();

  restart();
  fill({"ours", 2, 3, 2, 1, 2, 4});
  const std::vector<std::string> ours = contents();
  ASSERT_TRUE(readBackup(theirs, BackupMode::Append));
  EXPECT_EQ(app.latestCount, 2 + 4);  // their own record is one of the stations added
  EXPECT_EQ(app.latestList[3].trimmed(), "W1XYZ     151200 @151200/their station");
  EXPECT_EQ(app.latestList[4].trimmed(), "ST101     151101 >status 1");
  EXPECT_EQ(app.plistCount, 2 + 3);
  EXPECT_EQ(app.allCount, 3 + 4);
  EXPECT_EQ(app.mapView, (MapView{40, 100, 128}));
  EXPECT_EQ(app.heardHour, 4);
  for (int h = 1; h <= 4; ++h) {
    EXPECT_EQ(heardCount(1, h), h % 100);
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(heardCount(row, h), 0) << row;
  }
  EXPECT_EQ(app.outCount, 1);
  EXPECT_EQ(app.inCount, 2);
  EXPECT_EQ(app.mailIndex, 2);
  EXPECT_EQ(app.mailRing[2].trimmed(), "AB2>CD12 :mail number 2");
  // Our own records, the messages and the mail are where they were.
  const std::vector<std::string> now = contents();
  EXPECT_EQ(now[0], ours[0]);
  EXPECT_EQ(now[1], ours[1]);

  // With an empty P-list an Append is a Load.
  restart();
  app.latestCount = 1;
  app.latestList[1] = makeListRecord(stationKey("K9OLD"), "151000 ", "old");
  ASSERT_TRUE(readBackup(theirs, BackupMode::Append));
  EXPECT_EQ(app.latestList[1].trimmed(), "W1XYZ     151200 @151200/their station");
  EXPECT_EQ(app.heardHour, 2);
}

// Counts are held at the lists' limits while reading, the last record read overwriting the last
// slot; a heard-log row of 23 hour slots keeps 22.
TEST_F(BackupFileTest, AFileIsReadWithinTheListsLimits) {
  const struct {
    char tag;
    int lines;
    int held;
    std::function<int()> count;
    std::function<std::string(int)> held_text;
  } cases[] = {
      {'a', 60, 60, [] { return app.allCount; }, [](int i) { return app.allList[i].trimmed(); }},
      {'a', 100, 79, [] { return app.allCount; }, [](int i) { return app.allList[i].trimmed(); }},
      {'l', 90, 78, [] { return app.latestCount; }, [](int i) { return app.latestList[i].trimmed(); }},
      {'p', 90, 78, [] { return app.plistCount; }, [](int i) { return app.plist[i].trimmed(); }},
      {'r', 30, 23, [] { return app.mailIndex; }, [](int i) { return app.mailRing[i].trimmed(); }},
      {'s', 12, 9, [] { return app.outCount; }, [](int i) { return app.outMsgs[i]; }},
      {'t', 30, 22, [] { return app.inCount; }, [](int i) { return app.inMsgs[i]; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.tag) + " x " + std::to_string(c.lines));
    restart();
    std::vector<std::string> lines = {"l,N0CALL    151200 @151200/VEXA on line"};
    auto text = [&](int i) { return "K" + std::to_string(1000 + i) + "     151200 record " + std::to_string(i); };
    for (int i = 1; i <= c.lines; ++i) lines.push_back(std::string(1, c.tag) + "," + text(i));
    ASSERT_TRUE(readBackup(lines, BackupMode::Load));
    ASSERT_EQ(c.count(), c.held);
    EXPECT_EQ(c.held_text(1), text(1));
    EXPECT_EQ(c.held_text(c.held - 1), text(c.held - 1));
    EXPECT_EQ(c.held_text(c.held), text(c.lines));
  }

  restart();
  std::string labels = "h,TIME      ,", counts = "h,ST101     ,";
  for (int h = 1; h <= 23; ++h) labels += " " + std::to_string(h % 24) + " ";
  for (int h = 1; h <= 23; ++h) counts += " " + std::to_string(h) + " ";
  ASSERT_TRUE(readBackup({"l,N0CALL", "l,ST101     151200 x", labels + ", 999", counts + ", 999"}, BackupMode::Load));
  EXPECT_EQ(app.heardHour, 22);
  EXPECT_EQ(heardCount(1, 22), 22);
  EXPECT_EQ(heardCount(0, 22), 22);
}

// A damaged file loads what is sound in it and never more than the lists hold; a file none of whose
// lines is a backup record changes nothing at all.
TEST_F(BackupFileTest, DamagedAndOlderFilesAreReadCleanly) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool read;
    int latest, posits, heardHour;
    MapView view;
  } cases[] = {
      {"not a backup", {"\x01\x02garbage", "PK\x03\x04", "", "lp,xx"}, false, 2, 2, 3, {38.9f, 95.25f, 64}},
      {"empty", {}, false, 2, 2, 3, {38.9f, 95.25f, 64}},
      {"older: no view, no mail, no heard log",
       {"l,N0CALL    151200 @151200/x", "l,K1AAA     151200 >a", "p,K1AAA     151200 @151200/3801.00N/09514.00W>"},
       true, 1, 1, 0, {38.9f, 95.25f, 64}},
      {"cut short in a line",
       {"c, 40 , 100 , 16 ", "l,N0CALL", "l,K1AAA     1512", "p,K1AAA     151200 @1512"}, true, 1, 1, 0, {40, 100, 16}},
      {"numbers that make no view",
       {"c, 40 , 100 ", "c, 40 , 100 , 0 ", "c, 400 ,5,5", "c,5, -200 ,5", "c,", "l,K1AAA"}, true, 1, 0, 0, {38.9f, 95.25f, 64}},
      {"a range out of bounds is held", {"c, 40 , 100 , 99999 ", "l,K1AAA"}, true, 1, 0, 0, {40, 100, 8192}},
      {"heard log without its end, and wild numbers",
       {"l,K1AAA     151200 x", "h,TIME      , 1 2 3", "h,K1AAA     ,-5, 150.5, abc ,7, 999"}, true, 1, 0, 4, {38.9f, 95.25f, 64}},
      {"unknown tags and binary bytes",
       {"x,K9XXX", "ll,K9XXX", "L,K9XXX", "l,K1AAA  \x01\x7f\xff text", "\x1b[2J", ",lonely"}, true, 1, 0, 0, {38.9f, 95.25f, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    fill({"before", 2, 2, 2, 1, 1, 3});
    const std::vector<std::string> before = contents();
    EXPECT_EQ(readBackup(c.lines, BackupMode::Load), c.read);
    if (!c.read) {
      EXPECT_EQ(contents(), before);
      continue;
    }
    EXPECT_EQ(app.latestCount, c.latest);
    EXPECT_EQ(app.plistCount, c.posits);
    EXPECT_EQ(app.heardHour, c.heardHour);
    EXPECT_EQ(app.mapView, c.view);
    for (int row = 0; row <= app.latestCount; ++row)
      for (int h = 1; h < kHeardHours; ++h) {
        EXPECT_GE(heardCount(row, h), 0);
        EXPECT_LE(heardCount(row, h), 99);
      }
  }
}

// Bytes a text line cannot carry are written as spaces, so the lines after such a record still load.
TEST_F(BackupFileTest, ARecordWithLineBreakingBytesDoesNotCutTheFile) {
  makeDataFolders();
  fill({"two", 2, 0, 0, 0, 0, 0});
  app.latestList[1] = makeListRecord(stationKey(call(1)), "151101 ", "bad\x1a" "bytes\r\nhere");
  ASSERT_EQ(writeBackup("BAKS\\X.BK"), 0);
  restart();
  std::vector<std::string> lines;
  ASSERT_EQ(readTextFile("BAKS\\X.BK", lines), 0);
  ASSERT_TRUE(readBackup(lines, BackupMode::Load));
  EXPECT_EQ(app.latestCount, 2);
  EXPECT_EQ(app.latestList[1].trimmed(), "ST101     151101 bad bytes  here");
  EXPECT_EQ(app.plistCount, 2);
}

// A record that ends in such a byte (a MAIL entry of a file whose line ended in a lone carriage
// return before the DOS end mark) is written without a trailing blank: the file written again from
// what it read is the same file.
TEST_F(BackupFileTest, AFileWrittenFromWhatItReadIsTheSameFile) {
  makeDataFolders();
  writeFileLines(dir + "/BAKS/X.BK", {"c, 38.97 , 95.24 , 32 ", "l,N0CALL    151200 @151200/VEXA on line",
                                      "r,AB1>CD12 :first", "r,\r\x1ar,"});
  for (const char* record : {"end\r", "end\n", "end\x1a", "end \r "})
    EXPECT_EQ(fileLine(record), "end") << record;
  // A station whose key holds such a byte: its heard-log line keeps the key's ten columns.
  writeFileLines(dir + "/BAKS/Y.BK", {"l,N0CALL    151200 @151200/VEXA on line", "l,N0HIKE \r\x01 151214 Hiking",
                                      "h,TIME      , 12 , 999", "h,N0HIKE \r\x01, 3 , 999"});
  std::vector<std::string> lines;
  ASSERT_EQ(readTextFile("BAKS\\X.BK", lines), 0);
  restart();
  ASSERT_TRUE(readBackup(lines, BackupMode::Load));
  const std::vector<std::string> written = backupLines();
  restart();
  ASSERT_TRUE(readBackup(written, BackupMode::Load));
  EXPECT_EQ(backupLines(), written);

  ASSERT_EQ(readTextFile("BAKS\\Y.BK", lines), 0);
  restart();
  ASSERT_TRUE(readBackup(lines, BackupMode::Load));
  const std::vector<std::string> heard = backupLines();
  EXPECT_EQ(heard.back(), "h,N0HIKE  \x01 , 3 , 999");
  restart();
  ASSERT_TRUE(readBackup(heard, BackupMode::Load));
  EXPECT_EQ(backupLines(), heard);
}

// ---- the FILE menu ----

TEST_F(BackupFileTest, SaveUnderAFrequencyNameAlsoWritesTheTrackHistoryAndBeaconLog) {
  makeDataFolders();
  setVirtualClock("2026-01-15 12:34:00");
  fill({"three", 3, 4, 0, 0, 0, 1});
  app.trackHistory[1] = app.plist[1];
  app.trackCount = 1;
  app.logEnabled = false;  // whatever the loG control says
  typeLine("freq1450");
  saveBackup();
  EXPECT_TRUE(fileExists("BAKS\\FREQ1450.BK"));
  std::vector<std::string> track, beacons;
  ASSERT_EQ(readTextFile("HSTS\\TK151234.HST", track), 0);
  ASSERT_EQ(readTextFile("LOGS\\BL151234.LOG", beacons), 0);
  EXPECT_EQ(track, std::vector<std::string>{app.plist[1].trimmed()});
  EXPECT_EQ(beacons.size(), 4u);
  EXPECT_EQ(screenRow(24).substr(0, 25), "SAVING BACKUP=FREQ1450.BK");
  EXPECT_EQ(app.trackCount, 3);  // restarted from the P-list
}

TEST_F(BackupFileTest, SaveAnswersAndTheirFiles) {
  const struct {
    const char* name;
    std::string loadedBefore;  // currentBackupName
    const char* answer;
    std::vector<std::string> files;  // what BAKS, HSTS and LOGS hold afterwards
  } cases[] = {
      {"NONE writes nothing", "", "none", {}},
      {"the default name", "", "", {"BAKS/BK151200.BK", "HSTS/TK151200.HST", "LOGS/BL151200.LOG"}},
      {"the name last loaded", "FREQ1450.BK", "", {"BAKS/FREQ1450.BK", "HSTS/TK151200.HST", "LOGS/BL151200.LOG"}},
      {"BACKUP writes no logs", "", "backup", {"BAKS/BACKUP.BK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    for (const char* folder : {"BAKS", "HSTS", "LOGS"}) {
      fs::remove_all(dir + "/" + folder);
      fs::create_directory(dir + "/" + folder);
    }
    fill({"one", 1, 1, 0, 0, 0, 1});
    app.trackHistory[1] = app.plist[1];
    app.trackCount = 1;
    app.currentBackupName = c.loadedBefore;
    typeLine(c.answer);
    saveBackup();
    std::vector<std::string> files;
    for (const char* folder : {"BAKS", "HSTS", "LOGS"})
      for (const auto& entry : fs::directory_iterator(dir + "/" + folder))
        files.push_back(std::string(folder) + "/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
  }
}

TEST_F(BackupFileTest, WithoutTheBaksFolderNothingIsSaved) {
  fill({"one", 1, 1, 0, 0, 0, 1});
  EXPECT_FALSE(saveBackupNamed("BACKUP.BK"));
  EXPECT_EQ(app.lastErrorCode, 76);
  EXPECT_FALSE(fs::exists(dir + "/BAKS"));
}

// FILE Load: the digits of the band, B, an empty answer, a file that is not there.
TEST_F(BackupFileTest, LoadReadsTheFileTheAnswerNames) {
  makeDataFolders();
  const struct {
    const char* file;
    bool hf;
    const char* answer;
    bool loaded;
    bool fadeAfter;
    const char* remembered;  // currentBackupName afterwards
  } cases[] = {
      {"FREQ1450.BK", false, "1450", true, false, "FREQ1450.BK"},
      {"HF14105.BK", true, "14105", true, false, "HF14105.BK"},
      {"BACKUP.BK", false, "B", true, true, ""},
      {"MYFILE.SAV", false, "myfile.sav", true, false, ""},
      {"BACKUP.BK", false, "", false, true, ""},
      {"BACKUP.BK", false, "nothere", false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    restart();
    fill({"saved", 2, 1, 0, 0, 0, 1});
    ASSERT_EQ(writeBackup(std::string("BAKS\\") + c.file), 0);
    restart();
    app.hfMode = c.hf;
    typeLine(c.answer);
    EXPECT_EQ(loadBackup(BackupMode::Load), c.loaded);
    EXPECT_EQ(app.latestCount, c.loaded ? 2 : 0);
    EXPECT_EQ(app.fadeEnabled, c.fadeAfter);
    EXPECT_EQ(app.currentBackupName, c.remembered);
    if (std::string(c.answer).empty()) {
      EXPECT_EQ(screenRow(23), " load aborted...");
    }
  }
}

}  // namespace
