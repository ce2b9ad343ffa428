// The operator's DF bearing: the bearing answers (relative, magnetic, past 360, below 0), the
// quality keys, the whole dialog on the own record and on an object, the omnidirectional signal
// report, the beam heading cancelled after three hours, and the offset along a bearing.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "df/df_bearing.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using DfBearingTest = StationListTest;

TEST_F(DfBearingTest, BearingAnswers) {
  const struct {
    const char* answer;
    float course;
    float variation;
    const char* bearing;
  } cases[] = {
      {"045R", 90, 0, "135"},   // relative to the own course
      {"045r", 90, 0, "135"},
      {"350M", 0, -10, "340"},  // magnetic, variation west negative
      {"005M", 0, -10, "355"},  // below 0 comes round to 355
      {"200", 0, 0, "200"},
      {"370", 0, 0, "010"},     // past 360
      {"300R", 90, 0, "030"},
      {"360", 0, 0, "360"},     // north
      {"270R", 90, 0, "360"},   // north, not 000
      {"7", 0, 0, "007"},
      {"44.6", 0, 0, "045"},    // whole degrees
      {"-10", 0, 0, "350"},
      {"0R", 0, 0, "000"},      // no bearing
      {"abc", 0, 0, "000"},
      {"R", 0, 0, "000"},
  };
  for (const auto& c : cases) {
    app.magneticVariation = c.variation;
    EXPECT_EQ(bearingFromAnswer(c.answer, c.course), c.bearing) << c.answer;
  }
}

TEST_F(DfBearingTest, QualityKeys) {
  const struct {
    const char* key;
    const char* digits;
  } cases[] = {{"5", "905"}, {"1", "901"}, {"8", "908"}, {"", "908"},  // Enter: 8
               {"9", "000"}, {"0", "000"}, {"Q", "000"}};
  for (const auto& c : cases) EXPECT_EQ(qualityDigits(c.key), c.digits) << c.key;
}

TEST_F(DfBearingTest, TemporaryBearingOfTheOwnStationGoesOutAtOnce) {
  app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-090/000/Home");
  app.positPeriod = 600;
  app.positDue = clockSeconds() + 600;
  typeLine("045R");
  typeKeys("5\r");  // quality 5, then Enter: temporary
  typeLine("146.52");
  Record80 work = app.plist[0];
  enterDfBearing(work, true);
  EXPECT_EQ(work.trimmed(),
            "N0CALL    151200 @151200/3500.00N/10600.00W\\090/000/135/905/DF-BRG/QAL on 146.52");
  EXPECT_FLOAT_EQ(app.beamHeadingTime, clockSeconds());
  EXPECT_FLOAT_EQ(app.positDue, clockSeconds());
  EXPECT_FLOAT_EQ(app.positPeriod, 5);
}

TEST_F(DfBearingTest, PermanentBearingWithoutCourseOrFrequency) {
  // The comment in columns 45-51 makes way for a course and speed of 0.
  app.wxOnAux = true;
  typeLine("200");
  typeKeys("\rP\r");  // quality Enter (8), permanent, no frequency
  Record80 work = app.plist[0];
  enterDfBearing(work, true);
  EXPECT_EQ(work.trimmed(), "N0CALL    151200 @151200/3500.00N/10600.00W\\000/000/200/908/DF-BRG/QAL");
  EXPECT_FLOAT_EQ(app.beamHeadingTime, 0);
  EXPECT_FALSE(app.wxOnAux);  // its readings would overwrite the report
  EXPECT_EQ(screenRow(23).substr(1, 29), "Your WX reporting is NOW OFF.");
}

TEST_F(DfBearingTest, BearingOfNoneWritesNothing) {
  typeLine("0R");
  Record80 work = app.plist[0];
  enterDfBearing(work, true);
  EXPECT_EQ(work, app.plist[0]);
}

TEST_F(DfBearingTest, ObjectBearingLeavesTheOwnScheduleAlone) {
  Record80 work("HIDDEN    151200 +151200/3510.00N/10610.00W\\000/000/object");
  app.positDue = 500;
  typeLine("90");
  typeKeys("3");
  typeLine("");
  enterDfBearing(work, false);
  EXPECT_EQ(work.trimmed(), "HIDDEN    151200 +151200/3510.00N/10610.00W\\000/000/090/903/DF-BRG/QAL");
  EXPECT_FLOAT_EQ(app.positDue, 500);
  EXPECT_FLOAT_EQ(app.beamHeadingTime, 0);
}

TEST_F(DfBearingTest, OmnidirectionalReportIsADfsCode) {
  const struct {
    const char* bearing;
    const char* answers[4];  // strength, height, gain, direction
    const char* columns;     // 45-60
  } cases[] = {
      {"", {"2", "80", "6", ""}, "DFS2360/000/000/"},
      {"0", {"", "", "", ""}, "DFS0130/000/000/"},   // not heard, the starting values
      {"", {"12", "5", "2.4", "90"}, "DFS9022/000/000/"},  // held to one digit each
  };
  for (const auto& c : cases) {
    typeLine(c.bearing);
    for (const char* a : c.answers) typeLine(a);
    Record80 work = app.plist[0];
    enterDfBearing(work, true);
    EXPECT_EQ(col(work, 45, 60), c.columns) << c.bearing << c.answers[0];
    EXPECT_EQ(plistSymbol(work), '-');  // nothing else changes
    EXPECT_EQ(col(work, 1, 44), col(app.plist[0], 1, 44));
  }
}

TEST_F(DfBearingTest, TemporaryBearingIsCancelledAfterThreeHours) {
  setVirtualClock("2026-01-15 10:00:00");
  app.plist[0].assign("N0CALL    151000 @151000/3500.00N/10600.00W\\000/000/135/905/DF-BRG/QAL");
  app.beamHeadingTime = clockSeconds();
  const struct {
    const char* at;
    bool cancelled;
  } ticks[] = {{"2026-01-15 11:00:00", false}, {"2026-01-15 13:00:00", false},
               {"2026-01-15 14:00:00", true}};
  for (const auto& t : ticks) {
    setVirtualClock(t.at);
    cancelOldBeamHeading();
    EXPECT_EQ(col(app.plist[0], 45, 80) == "Beam heading canceled after 3 hours ", t.cancelled) << t.at;
  }
  EXPECT_FLOAT_EQ(app.beamHeadingTime, 0);
  // A permanent bearing (time 0) is never cancelled.
  app.plist[0].assign("N0CALL    151000 @151000/3500.00N/10600.00W\\000/000/135/905/DF-BRG/QAL");
  setVirtualClock("2026-01-15 23:00:00");
  cancelOldBeamHeading();
  EXPECT_EQ(plistDfBearing(app.plist[0]), "135");
}

TEST_F(DfBearingTest, OffsetAlongABearing) {
  app.mapView = MapView{35, 106, 64};
  app.mapCosLat = 0.5f;
  const struct {
    float bearing, miles;
    float dLat, dLon;
  } cases[] = {
      {90, 3.75f, 0, -0.125f},   // east: longitude (west positive) falls, by 1 / cosLat
      {0, 6, 0.1f, 0},           // north, 60 miles a degree
      {180, 6, -0.1f, 0},
      {270, 6, 0, 0.2f},
      {90, 1000, 0, -256.0f / 30},  // held to 4 x the range
  };
  for (const auto& c : cases) {
    const LatLon p = offsetPosition(35, 106, c.bearing, c.miles);
    EXPECT_NEAR(p.lat - 35, c.dLat, 1e-3) << c.bearing;
    EXPECT_NEAR(p.lon - 106, c.dLon, 1e-3) << c.bearing;
  }
}

}  // namespace
