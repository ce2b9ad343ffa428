// Report decoding through the whole dispatcher: every report form gives its exact P-list record
// and LATEST text; the movement filter decides what reaches the track history; garbled records,
// killed objects and failed checks store nothing; SSID symbols and report ages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/station_lists.h"
#include "packets/monitor_dispatcher.h"
#include "packets/report_decoding.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

class ReportTest : public StationListTest {
 protected:
};

struct FormCase {
  const char* name;
  const char* line;
  const char* key;
  std::string record;   // the P-list record, right-trimmed; "(none)" when nothing is stored
  const char* latest;   // the station's LATEST text (a new station)
  const char* tag;
};

TEST_F(ReportTest, EveryReportFormGivesItsRecord) {
  const FormCase cases[] = {
      {"plain, comment from character 21", "TEST1>VEXA,RELAY*:!3512.34N/10643.21W-Home QTH",
       "TEST1", "TEST1     151200 !******/3512.34N/10643.21W-Home QTH", "Home QTH", "New:"},
      {"plain after other text", "TEST1>VEXA:Home !3512.34N/10643.21W-", "TEST1",
       "TEST1     151200 !******/3512.34N/10643.21W-", "Home !3512.34N/10643.21W-", "New:"},
      {"plain with the alternate table", "TEST1>VEXA:!3512.34N\\10643.21W#digi", "TEST1",
       "TEST1     151200 !******/3512.34N\\10643.21W#digi", "digi", "New:"},
      {"time-stamped with course and speed",
       "TEST1>VEXA:@092345/3512.34N/10643.21W>090/045 Mobile", "TEST1",
       "TEST1     151200 @092345/3512.34N/10643.21W>090/045 Mobile", "@092345/Mobile", "New:"},
      {"time-stamped without course", "TEST1>VEXA:@092345/3512.34N/10643.21W>Just parked",
       "TEST1", "TEST1     151200 @092345/3512.34N/10643.21W>Just parked", "@092345/Just parked",
       "New:"},
      {"zulu stamp", "TEST1>VEXA:z092345z3512.34S/01643.21e>On the road", "TEST1",
       "TEST1     151200 z092345z3512.34S/01643.21e>On the road", "z092345/On the road", "New:"},
      {"TNC-only station", "TEST1>VEXA:/092345/3512.34N/10643.21W-Fixed", "TEST1",
       "TEST1     151200 /092345/3512.34N/10643.21W-Fixed", "/092345/Fixed", "New:"},
      {"grid square, four characters", "QA1C>VEXA:[FM19]Grid only", "QA1C",
       "QA1C      151200 [FM19]Gr3922.  N/07652.  WqGrid only", "Grid only", "New:"},
      {"grid square, six characters", "QA1C>VEXA:[FM19la]Six", "QA1C",
       "QA1C      151200 [FM19la]3901.4 N/07703.5 W?Six", "Six", "New:"},
      {"grid square, letter case", "QA1C>VEXA:[fm19LA]Six", "QA1C",
       "QA1C      151200 [fm19LA]3901.4 N/07703.5 W?Six", "Six", "New:"},
      {"invalid grid square", "QA1C>VEXA:[FZ19]Bad", "QA1C", "(none)", "[FZ19]Bad", "New:"},
      {"object", "TEST1>VEXA:TORNADO  *092345/3512.34N/10643.21W!Funnel seen", "TORNADO",
       "TORNADO   151200 *092345/3512.34N/10643.21W!Funnel seen" + std::string(20, ' ') + "<ST1>",
       "(none)", "New:"},
      {"time stamp check fails", "TEST1>VEXA:@092345 3512.34N/10643.21W>Bad", "TEST1", "(none)",
       "@092345 3512.34N/10643.21W>Bad", "New:"},
      {"longitude hemisphere check fails", "TEST1>VEXA:@092345/3512.34N/10643.21X>Bad", "TEST1",
       "(none)", "@092345/3512.34N/10643.21X>Bad", "New:"},
      {"plain without a table character", "TEST1>VEXA:!3512.34N 10643.21W-x", "TEST1", "(none)",
       "!3512.34N 10643.21W-x", "New:"},
      {"garbled record keeps the template",
       "TEST1>VEXA:!3512.34N/106%3.21W-Garbled", "TEST1",
       "TEST1     151200 @******/0000.00N/00000.00W/000/000", "Garbled", "New:"},
      {"killed object not listed", "TEST1>VEXA:TORNADO  _092345/3512.34N/10643.21W!", "TORNADO",
       "(none)", "(none)", "Kll:"},
  };
  const AppState setUp = app;  // every case starts from the same state
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    app = setUp;
    processMonitorLine(c.line);
    EXPECT_EQ(positOf(c.key), c.record);
    EXPECT_EQ(latestOf(c.key), c.latest);
    EXPECT_EQ(app.lineTag, c.tag);
  }
}

TEST_F(ReportTest, AtReportIsTriedAsGridAndAsTimedReport) {
  processMonitorLine("TEST1>VEXA:@FM19]xx");  // a grid report whose "]" stands at character 6
  EXPECT_EQ(positOf("TEST1").substr(17, 8), "@FM19]xx");
  EXPECT_EQ(positOf("TEST1").substr(43, 1), "q");
}

TEST_F(ReportTest, KnownStationGetsOnlyItsTimeRefreshed) {
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-Home QTH");
  ASSERT_EQ(latestOf("TEST1"), "Home QTH");
  app.stampDigits = "151230";
  app.receiveStamp = "151230 ";
  processMonitorLine("TEST1>VEXA:!3512.35N/10643.21W-Home QTH");
  EXPECT_EQ(app.lineTag, "Pos:");
  EXPECT_EQ(app.latestList[1].trimmed(), "TEST1     151230 Home QTH");
  EXPECT_EQ(app.allCount, 1);
  // A new comment: the position is stored, the LATEST text stays until a status arrives.
  processMonitorLine("TEST1>VEXA:!3512.35N/10643.21W-Other text");
  EXPECT_EQ(latestOf("TEST1"), "Home QTH");
  EXPECT_EQ(positOf("TEST1"), "TEST1     151230 !******/3512.35N/10643.21W-Other text");
}

TEST_F(ReportTest, MovementFilterDecidesTheTrackHistory) {
  struct Step {
    const char* position;
    bool fine;
    int trackCount;
  } steps[] = {
      {"3512.34N/10643.21W", false, 1},  // first report: moved from the template
      {"3512.37N/10643.21W", false, 1},  // 0.03 minutes: within 80 yards
      {"3512.39N/10643.21W", false, 1},  // 0.02 minutes from the stored 3512.37
      {"3512.44N/10643.21W", false, 2},  // 0.05 minutes
      {"3512.44N/10643.16W", false, 3},  // longitude 0.05
      {"3512.45N/10643.16W", true, 4},   // fine filter: 0.01 minutes is a move
      {"3512.45N/10643.16W", true, 4},   // unchanged
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.position);
    app.positionFilter = s.fine;
    processMonitorLine(std::string("TEST1>VEXA:!") + s.position + "-x");
    EXPECT_EQ(app.trackCount, s.trackCount);
    EXPECT_EQ(std::string(plistPositionText(app.plist[1])), s.position);
  }
  EXPECT_EQ(app.trackHistory[4].trimmed(), "TEST1     151200 !******/3512.45N/10643.16W-x");
}

// The filter compares the records' own minutes fields digit by digit; its answer equals reading
// both fields with the lenient reader, for moves of every size near both thresholds, vague and
// garbled fields, and values across the whole range.
TEST(MovementTest, EqualsTheLenientReadingOfBothFields) {
  const auto general = [](const Record80& stored, const Record80& fresh, bool fine) {
    const double threshold = fine ? 0.005f : 0.04f;
    const double lat = leadingNumber(col(fresh, 26, 32)) - leadingNumber(col(stored, 26, 32));
    const double lon = leadingNumber(col(fresh, 35, 42)) - leadingNumber(col(stored, 35, 42));
    return std::fabs(lat) > threshold || std::fabs(lon) > threshold;
  };
  const auto record = [](long latHundredths, long lonHundredths) {
    Record80 r(kNewPositTemplate);
    setPlistPositionText(r, zeroPadded(latHundredths / 100, 4) + "." + zeroPadded(latHundredths % 100, 2) +
                                "N/" + zeroPadded(lonHundredths / 100, 5) + "." +
                                zeroPadded(lonHundredths % 100, 2) + "W");
    setPlistSymbol(r, '-');
    return r;
  };
  std::vector<Record80> records;
  for (long base : {0L, 1L, 99L, 100L, 351234L, 599999L, 899999L, 900000L})
    for (long step : {0L, 1L, 2L, 3L, 4L, 5L, 9L, 10L, 99L, 100L, 4000L})
      records.push_back(record(base + step, base * 2 + 1800000 - step));
  // Fields the records' form does not hold: blanks of a vague position, a sign, a garbled digit.
  for (const char* odd : {"3512.  N/10643.  W", "35  .  N/106  .  W", "-512.34N/-0643.21W",
                          "3512.3%N/10643.2&W", "       N/        W", "3512.34N/1064321 W"}) {
    Record80 r(kNewPositTemplate);
    setPlistPositionText(r, odd);
    records.push_back(r);
  }
  int moves = 0;
  for (bool fine : {false, true}) {
    app.positionFilter = fine;
    for (const Record80& stored : records)
      for (const Record80& fresh : records) {
        const bool moved = movementTest(stored, fresh) > 1;
        EXPECT_EQ(moved, general(stored, fresh, fine))
            << plistPositionText(stored) << " to " << plistPositionText(fresh) << (fine ? " fine" : "");
        moves += moved;
      }
  }
  app.positionFilter = false;
  EXPECT_GT(moves, 0);
}

TEST_F(ReportTest, WeatherAndDfSymbolsAlwaysMoveWithTheFineFilter) {
  app.positionFilter = true;
  processMonitorLine("WX1>VEXA:@092345/3512.34N/10643.21W_220/004g005t077");
  processMonitorLine("WX1>VEXA:@092350/3512.34N/10643.21W_220/004g005t078");
  EXPECT_EQ(app.trackCount, 2);
  app.positionFilter = false;
  processMonitorLine("WX1>VEXA:@092355/3512.34N/10643.21W_220/004g005t079");
  EXPECT_EQ(app.trackCount, 2);
}

TEST_F(ReportTest, AlarmStationThatMovesRaisesTheAlarm) {
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-x");
  app.alarmIndex = findPosit("TEST1");
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-x");
  EXPECT_FALSE(app.alarmPending);
  processMonitorLine("TEST1>VEXA:!3513.34N/10643.21W-x");
  EXPECT_TRUE(app.alarmPending);
}

TEST_F(ReportTest, SpecialDestinationMarksTheEntry) {
  processMonitorLine("TEST1>SPCL:!3512.34N/10643.21W-x");
  EXPECT_EQ(app.specialMark[static_cast<size_t>(findPosit("TEST1"))], -1);
  processMonitorLine("TEST2>VEXA:!3512.34N/10643.21W-x");
  EXPECT_EQ(app.specialMark[static_cast<size_t>(findPosit("TEST2"))], 0);
}

TEST_F(ReportTest, FullPlistDropsEntryOneForANewStationOnly) {
  for (int i = 1; i <= 78; ++i)
    processMonitorLine("S" + std::to_string(100 + i) + ">VEXA:!3512.34N/10643.21W-x");
  ASSERT_EQ(app.plistCount, 78);
  processMonitorLine("S101>VEXA:!3512.55N/10643.21W-moved");  // the station at index 1
  EXPECT_EQ(app.plistCount, 78);
  EXPECT_EQ(findPosit("S101"), 1);
  EXPECT_EQ(col(app.plist[1], 45, 49), "moved");
  processMonitorLine("NEW1>VEXA:!3512.34N/10643.21W-x");
  EXPECT_EQ(findPosit("S101"), -1);
  EXPECT_EQ(findPosit("NEW1"), 78);
}

TEST(SymbolFromSsid, Table) {
  const struct {
    const char* call;
    char symbol;
  } cases[] = {{"TEST-4", 'b'},   {"TEST-5", 'Y'},  {"TEST-6", 'X'},    {"TEST-7", '\''},
               {"TEST-8", 's'},   {"TEST-9", '>'},  {"TEST-10", 'S'},   {"TEST-11", 'O'},
               {"TEST-1", '/'},   {"TEST-12", '/'}, {"TEST", '/'},      {"TEST-9     ", '>'},
               {"TEST-45", '/'},  {"TEST-", '/'},   {"A-4-10", '/'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(symbolFromSsid(c.call), c.symbol);
  }
}

TEST_F(ReportTest, StationSymbolOverrides) {
  addLatest("TEST-9");
  EXPECT_EQ(stationSymbol("TEST-9"), '>');
  setLatestText(app.latestList[1], "{k}my truck");
  EXPECT_EQ(stationSymbol("TEST-9"), 'k');
  EXPECT_EQ(stationSymbol("N0CALL"), '-');
  // The own LATEST entry 0 holding the same key leaves the station's own entry to decide.
  addLatest("TEST-7");
  setLatestText(app.latestList[2], "{v}van");
  setRecordKey(app.latestList[0], "TEST-7");
  EXPECT_EQ(stationSymbol("TEST-7"), 'v');
  setLatestText(app.latestList[2], "van");
  EXPECT_EQ(stationSymbol("TEST-7"), '\'');
}

TEST_F(ReportTest, ReportAgeHours) {
  const struct {
    const char* now;     // stampDigits
    const char* stamp;   // 8-character stamp
    bool zuluDisplay;
    float timeZone;
    float age;
  } cases[] = {
      {"151200", "@151000/", false, -5, 2},
      {"151200", " 151130 ", false, -5, 0.5f},
      {"151200", "@151200/", false, 0, 0},
      {"010010", "@312350/", false, 0, 20.0f / 60},   // across the end of a month
      {"151200", "@101200/", false, 0, 48},           // held at 48
      {"151200", "@151203/", false, 0, 0.05f},        // slightly ahead: absolute value
      {"151200", "z151500z", false, -5, 2},           // zulu stamp on a local display
      {"151700", "@151200/", true, -5, 0},            // local stamp on a zulu display
      {"151700", " 151200 ", true, -5, 5},            // receive stamps are not corrected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " " + c.stamp);
    app.stampDigits = c.now;
    app.clockIsUtc = c.zuluDisplay;
    app.timeZoneHours = c.timeZone;
    EXPECT_NEAR(reportAgeHours(c.stamp), c.age, 1e-3);
  }
}

// Stamp fields are mostly two digits, read at once; a blank or a star in one is read leniently
// (a blank skipped, a star as nothing), as every field of the program is.
TEST_F(ReportTest, ReportAgeHoursOfStampsWithBlanksOrStars) {
  const struct {
    const char* stamp;
    float age;
  } cases[] = {
      {"@15 100/", 11},   // hour " 1": 1
      {"@1512 0/", 0},    // minute " 0"
      {"@1 1200/", 48},   // day " 1": the 1st, two weeks back, held at 48
      {"*******/", 48},   // an item's stamp: nothing
  };
  app.stampDigits = "151200";
  app.clockIsUtc = false;
  app.timeZoneHours = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_NEAR(reportAgeHours(c.stamp), c.age, 1e-3);
  }
}

// Six-digit stamps are read at once: every stamp of a month, on several clocks, must give the age
// the lenient reading of its three fields gives, and a receive stamp the age of the same digits
// with a blank type and zone mark.
TEST_F(ReportTest, ReportAgeOfEveryStampReadsItsFieldsLeniently) {
  const auto hours = [](std::string_view digits) {
    return leadingNumber(digits.substr(0, 2)) * 24 + leadingNumber(digits.substr(2, 2)) +
           leadingNumber(digits.substr(4, 2)) / 60;
  };
  app.clockIsUtc = false;
  app.timeZoneHours = 0;
  for (const char* now : {"151200", "010007", "312359"}) {
    app.stampDigits = now;
    for (int day = 1; day <= 31; ++day)
      for (int minute = 0; minute < 24 * 60; minute += 7) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02d%02d%02d", day, minute / 60, minute % 60);
        SCOPED_TRACE(std::string(now) + " " + digits);
        double age = hours(now) - hours(digits);
        if (age < -0.1) age += 744;
        else if (age < 0) age = std::fabs(age);
        const float expected = static_cast<float>(std::min(age, 48.0));
        ASSERT_EQ(reportAgeHours(std::string("@") + digits + "/"), expected);
        ASSERT_EQ(receiveAgeHours(digits), expected);
      }
  }
  app.stampDigits = "151200";
  for (const char* digits : {"15 100", "1512 0", "******", "1511", ""}) {
    SCOPED_TRACE(digits);
    EXPECT_EQ(receiveAgeHours(digits), reportAgeHours(std::string(" ") + digits + std::string(6 - std::strlen(digits), ' ') + " "));
  }
}

}  // namespace
