// The own position report: its text, the changed test and period rule, the HF stamp, the grid form
// and the AMTOR forms.
#include <gtest/gtest.h>

#include <cmath>

#include "base/app_state.h"
#include "nav/locator_encode.h"
#include "nav/own_report.h"
#include "nav/time_stamp.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

// These tests drive the sender of the own position report and the builder of its time stamp
// against a virtual clock and a recorded output. The fixture stores a known record in
// app.plist[0], which is the source of the report text. A test then puts app.positDue one second
// behind the clock, calls sendOwnPosition() and looks at the bytes from sent() and at the new
// app.positPeriod. The stamp is stored state, so buildTimeStamp() has to run again after each
// change of clock, mode or zone before its result can show.
class OwnReportTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    scriptOutput(1).clear();
    buildTimeStamp();
    ownRecord("N0CALL    151200 @151200/3512.34N/10643.21W-000/000 fixed site");
  }
  void ownRecord(const std::string& text) { app.plist[0].assign(text); }
  // Swapping with an empty string also clears the recorded output, so each call returns just what
  // was written since the one before.
  std::string sent() {
    std::string s;
    s.swap(scriptOutput(1));
    return s;
  }
};

// The record was stored with 151200, but the clock reads 14:07 on the 15th, so 151407 goes out.
// The pending beacon command carries the same text with a slash in place of the @.
TEST_F(OwnReportTest, FixedStationSendsItsStampedReport) {
  setVirtualClock("2026-01-15 14:07:00");
  buildTimeStamp();
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_EQ(sent(), "@151407/3512.34N/10643.21W-000/000 fixed site\r");
  EXPECT_FLOAT_EQ(app.positPeriod, 8);  // first report counts as changed
  EXPECT_EQ(app.pendingBeaconCommand, "BT /151407/3512.34N/10643.21W-000/000 fixed site");
}

// This record keeps its own 150900 when sent, where the fixed station's record gets the stamp of
// the clock.
TEST_F(OwnReportTest, MovingStationKeepsTheStampOfItsSetting) {
  ownRecord("N0CALL    150900 @150900/3512.34N/10643.21W>090/025 mobile");
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_EQ(sent(), "@150900/3512.34N/10643.21W>090/025 mobile\r");
}

// Each unchanged report takes the period to twice itself plus 2: 8, 18, 38, 78, 158. The next step
// would be 318, which maxBeaconPeriod cuts to 100.
TEST_F(OwnReportTest, PeriodGrowsWhileUnchangedAndTimeDigitsDoNotCount) {
  std::vector<float> periods;
  for (int i = 0; i < 5; ++i) {
    app.positDue = clockSeconds() - 1;
    sendOwnPosition();
    periods.push_back(app.positPeriod);
    advanceVirtualClock(61);  // the stamp's minute moves on
    buildTimeStamp();
  }
  EXPECT_EQ(periods, (std::vector<float>{8, 18, 38, 78, 158}));
  app.maxBeaconPeriod = 100;
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_FLOAT_EQ(app.positPeriod, 100);
}

TEST_F(OwnReportTest, OnlyColumnsOutside42To52CountAsAChange) {
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();  // 8
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();  // 18
  // Report characters 42-52 are record columns 59-69: a change there is no change.
  ownRecord("N0CALL    151200 @151200/3512.34N/10643.21W-000/000 fixed XXXXXXXXXX");
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_FLOAT_EQ(app.positPeriod, 38);
  // Here "changed" starts at record column 69, so its c still falls in the ignored span and the h
  // in column 70 is the first character that counts. The period drops from 38 back to 8.
  ownRecord("N0CALL    151200 @151200/3512.34N/10643.21W-000/000 fixed XXXXXXXXXXchanged");
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_FLOAT_EQ(app.positPeriod, 8);
}

TEST_F(OwnReportTest, ChangeWithAGpsUsesTheSecondPortPeriod) {
  app.gpsOnAux = true;
  app.auxTransmitPeriod = 900;  // may exceed the cap
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  EXPECT_FLOAT_EQ(app.positPeriod, 900);
}

TEST_F(OwnReportTest, XSendsWithoutGrowingAndUnknownPositionIsNeverSent) {
  app.positDue = clockSeconds() + 100;
  sendOwnPosition();
  EXPECT_EQ(sent(), "");  // not due
  app.lastKey = "X";
  sendOwnPosition();
  EXPECT_NE(sent(), "");
  sendOwnPosition();
  EXPECT_FLOAT_EQ(app.positPeriod, 8);  // unchanged report: no growth for X
  // Throws away the output of the second X call, so that the empty check below sees the unknown
  // position's call alone.
  sent();
  ownRecord("N0CALL    151200 @151200/0000.00N/00000.00W/NewUser");
  sendOwnPosition();
  EXPECT_EQ(sent(), "");
  EXPECT_FLOAT_EQ(app.positPeriod, 8);  // changed, so the rule still ran
}

// UTC is local time minus the zone: 23:30 with zone -5 is 28:30, which becomes 04:30 on the 16th.
// A clock already on UTC is not shifted, and its stamp ends in z instead of a slash.
TEST_F(OwnReportTest, HfStampConvertsLocalTimeToUtc) {
  setVirtualClock("2026-01-15 23:30:00");
  app.hfMode = true;
  app.timeZoneHours = -5;
  buildTimeStamp();
  EXPECT_EQ(app.stampDigits, "160430");
  EXPECT_EQ(app.ownTimeStamp, "@160430/");
  app.clockIsUtc = true;
  buildTimeStamp();
  EXPECT_EQ(app.ownTimeStamp, "@152330z");
}

TEST_F(OwnReportTest, HfStampTakesAnyTimeZoneAsHoursOfOneDay) {
  // A hand-edited configuration may hold any number as the time zone: whole hours within a day
  // count, the rest of the number goes, and the stamp keeps a day and an hour of two digits.
  const struct {
    float zone;
    const char* stamp;
  } cases[] = {{-5, "160430"}, {-29, "160430"}, {43, "150430"}, {-5.9f, "160430"},
               {NAN, "152330"}, {INFINITY, "152330"}, {1e30f, "152330"}};
  setVirtualClock("2026-01-15 23:30:00");
  app.hfMode = true;
  // The zone is cut to whole hours and reduced by 24: -29 acts as -5, and 43 acts as 19, giving 23
  // - 19 = 4 on the same day. NaN, infinity and 1e30 leave the time unshifted.
  for (const auto& c : cases) {
    app.timeZoneHours = c.zone;
    buildTimeStamp();
    EXPECT_EQ(app.stampDigits, c.stamp) << c.zone;
  }
}

TEST_F(OwnReportTest, GridReportUsesTheCursorLocator) {
  EXPECT_EQ(locatorOf(38.98517f, 76.49083f), "FM18sx");
  EXPECT_EQ(locatorOf(-33.9f, -18.4f).substr(0, 4), "JF96");
  app.latestList[0].assign("N0CALL    151200 @151200/On the air");
  app.cursorLat = 38.98517f;
  app.cursorLon = 76.49083f;
  app.gridReportMode = true;
  // The locator form "@FM18sx]" is eight characters long, just like "@151200/", so it replaces
  // columns 18-25 without moving the text behind it.
  setGridReport();
  EXPECT_EQ(col(app.plist[0], 18, 25), "@FM18sx]");
  EXPECT_EQ(col(app.latestList[0], 18, 25), "@FM18sx]");
  EXPECT_EQ(reportText(), "@FM18sx]On the air");
  app.gridReportMode = false;
  setGridReport();
  EXPECT_EQ(col(app.plist[0], 18, 25), app.ownTimeStamp);
}

TEST_F(OwnReportTest, AmtorPositionRoundTrips) {
  ownRecord("N0CALL-5  151200 @151200/3512.34N/10643.21W-000/000 via amtor");
  app.amtorMode = true;
  app.positDue = clockSeconds() - 1;
  sendOwnPosition();
  const std::string stream = sent();
  // The literal is split before the E because \x03E would be read as one hex escape. In this form
  // the call loses its dash, N and W become ' and (, and the slash between latitude and longitude
  // goes.
  EXPECT_EQ(stream, "\rVEXA DE N0CALL5/151200/3512.34'10643.21(-000/000 via amtor\x03T\x03" "E");
  // Drops the leading carriage return and everything from the first \x03 on, leaving the bare line
  // for the converter.
  std::string line = stream.substr(1, stream.find('\x03') - 1);
  convertAmtorLine(line);
  EXPECT_EQ(line, "N0CALL-5>VEXA:@151200z3512.34N/10643.21W-000/000 via amtor");
}

// A comma stands for S and a closing parenthesis for E. A time field with letters, such as 15AB00,
// is dropped and its text kept, and an empty call still yields a header.
TEST_F(OwnReportTest, AmtorLinesWithoutTimeOrPosition) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"VEXA DE N0CALL5!3512.34,10643.21)x", "N0CALL-5>VEXA:!3512.34S/10643.21Ex"},
      {"VEXA DE K1ABC 1/15AB00/status text", "K1ABC-1>VEXA:status text"},
      {"VEXA DE K1ABC 1 hello there", "K1ABC-1>VEXA:hello there"},
      {"VEXA DE ", "- >VEXA:"},
  };
  for (const auto& c : cases) {
    std::string line = c.in;
    convertAmtorLine(line);
    EXPECT_EQ(line, c.out) << c.in;
  }
}

// The status form puts a space where the record has the slash after its stamp, and ends the text
// with a carriage return ahead of the closing characters.
TEST_F(OwnReportTest, AmtorBeaconForm) {
  app.latestList[0].assign("N0CALL-5  151200 @151200/on HF");
  sendAmtorStatus();
  EXPECT_EQ(sent(), "\rVEXA DE N0CALL5/151200 on HF\r\x03T\x03" "E");
}
