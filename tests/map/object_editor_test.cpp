// The record editor and AddOBJ: the symbol, course and speed answers (a course given to an object
// whose comment stood at column 45 moves the comment to 53), the time answers, the confirmation,
// the area figures from the cursor to the map centre (types, fill, colours, the east line), a DF
// object's bearing, and a new object placed, scheduled and shown.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/object_editor.h"
#include "map/plot_station.h"
#include "map/tracking.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"
#include "xmit/objects.h"


namespace {

constexpr char kNewObject[] = "HAZARD    151200 +151200/3510.00N/10610.00W/object";

class ObjectEditorTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    writeEmptyWorldMap(dir);
    app.mapView = MapView{35, 106, 64};
    readMapList();
    app.mapView = MapView{35, 106, 64};
    selectMap();
    app.stampDigits = "151230";
    app.receiveStamp = "151230 ";
    app.ownTimeStamp = "@151230/";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  }
  // Runs the editor on a record with queued keys; the result and the record afterwards.
  static std::string edit(const std::string& record, const std::string& keys, bool* confirmed = nullptr) {
    consoleState().keys.clear();
    typeKeys(keys);
    Record80 r(record);
    const bool yes = editRecord(r);
    if (confirmed) *confirmed = yes;
    return r.trimmed();
  }
};

TEST_F(ObjectEditorTest, CourseSpeedCommentAndTime) {
  const struct {
    const char* keys;  // symbol menu, course, speed, comment, time, confirmation
    const char* record;
  } cases[] = {
      {"\r\r\r\r\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W/object"},  // Enter: now
      {"\r45\r\r\r\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W/045/000/object"},
      {"\r\r30\r\r\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W/000/030/object"},
      {"\r7045\r12\rmoving north\r\ry\r", "HAZARD    151230 +151230/3510.00N/10610.00W/045/012/moving north"},
      {"MVC\r\r\r\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W>object"},   // Mobiles, Vehicles, Car
      {"\r\r\rroad closed\rS\rY\r", "HAZARD    151230 +151200/3510.00N/10610.00W/road closed"},
      {"\r\r\r\r101530\rY\r", "HAZARD    151230 +101530/3510.00N/10610.00W/object"},  // zone mark kept
      {"\r\r\r\r101530z\rY\r", "HAZARD    151230 +101530z3510.00N/10610.00W/object"},
      {"\r\r\r\r101530Z\rY\r", "HAZARD    151230 +101530z3510.00N/10610.00W/object"},
      {"\r\r\r\r1530\rY\r", "HAZARD    151230 +001530/3510.00N/10610.00W/object"},   // leading zeros
      {"\r\r\r\r15:30\r\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W/object"},  // asked again
      {"\r\r\r\r\rmaybe\rY\r", "HAZARD    151230 +151230/3510.00N/10610.00W/object"},  // asked again
  };
  for (const auto& c : cases) {
    bool confirmed = false;
    EXPECT_EQ(edit(kNewObject, c.keys, &confirmed), c.record) << c.keys;
    EXPECT_TRUE(confirmed) << c.keys;
    EXPECT_FALSE(keyWaiting()) << c.keys;
  }
}

TEST_F(ObjectEditorTest, CommentAfterCourseAndSpeedIsKept) {
  EXPECT_EQ(edit("K1ABC     151200 @151200/3510.00N/10610.00W>090/045/Going north", "\r180\r\r\rS\rY\r"),
            "K1ABC     151230 @151200/3510.00N/10610.00W>180/045/Going north");
  EXPECT_EQ(edit("K1ABC     151200 @151200/3510.00N/10610.00W>090/045/Going north", "\r\r\rGoing south\rS\rY\r"),
            "K1ABC     151230 @151200/3510.00N/10610.00W>090/045/Going south");
}

TEST_F(ObjectEditorTest, NLeavesTheRecord) {
  bool confirmed = true;
  EXPECT_EQ(edit(kNewObject, "OA\r\r\r\r\rN\r", &confirmed), kNewObject);  // an area begun, then N
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(edit(kNewObject, "\r45\r\rnew text\r\rn\r", &confirmed), kNewObject);
  EXPECT_FALSE(confirmed);
  // The status and flag lines come back.
  EXPECT_NE(screenRow(23).find("| TNC "), std::string::npos);
}

TEST_F(ObjectEditorTest, AreaFiguresReachFromTheCursorToTheMapCentre) {
  const struct {
    float cursorLat, cursorLon;
    const char* keys;  // after the symbol (Objects, Area): type, fill, colour
    const char* fields;
    float course, speed;
  } cases[] = {
      // 0.1 degrees south and 0.2 east of the centre: codes 25 and 35.
      {34.9f, 105.8f, "BN5\r", "425/535", 425, 535},
      {34.9f, 105.8f, "BN12\r", "4251235", 425, 1235},  // a bright colour: 1000 + 235
      {34.9f, 105.8f, "BY12\r", "9251235", 925, 1235},  // filled
      {34.9f, 105.8f, "CN9\r", "025/935", 25, 935},
      {34.9f, 105.8f, "CY3\r", "525/335", 525, 335},
      {34.9f, 105.8f, "TY14\r", "8251435", 825, 1435},
      {34.9f, 105.8f, "L5\r", "125/535", 125, 535},      // a line has no fill question
      {34.9f, 106.2f, "L5\r", "625/535", 625, 535},      // the cursor west of the centre: type 6
      {35.0f, 106.0f, "BN0\r", "401/001", 401, 1},       // at the centre: the smallest codes
      {30.0f, 100.0f, "BN7\r", "499/799", 499, 799},     // far away: held at 99
      {34.9f, 105.8f, "BN20\r", "425/000", 425, 0},      // no colour 20: the type alone
      {34.9f, 105.8f, "XN5\r", "000/535", 0, 535},       // no type: the colour alone
  };
  for (const auto& c : cases) {
    app.cursorLat = c.cursorLat;
    app.cursorLon = c.cursorLon;
    const std::string record = edit(kNewObject, std::string("OA") + c.keys + "\r\rY\r");
    const Record80 r(record);
    EXPECT_EQ(plistSymbol(r), 'l') << c.keys;
    EXPECT_EQ(col(r, 45, 51), c.fields) << c.keys << " " << c.cursorLon;
    EXPECT_EQ(col(r, 53, 58), "object") << c.keys;  // the comment moves to column 53
    const CourseSpeed cs = readCourseSpeed(r);
    EXPECT_FLOAT_EQ(cs.course, c.course) << c.keys;
    EXPECT_FLOAT_EQ(cs.speed, c.speed) << c.keys;
    EXPECT_FALSE(keyWaiting()) << c.keys;
  }
  // Neither a type nor a colour: the fields stay, the comment too.
  app.cursorLat = 34.9f;
  app.cursorLon = 105.8f;
  EXPECT_EQ(edit(kNewObject, "OAXN\r\r\rY\r"), "HAZARD    151230 +151230/3510.00N/10610.00Wlobject");
}

TEST_F(ObjectEditorTest, OffsetCodes) {
  const struct {
    float degrees;
    int code;
  } cases[] = {{0.1f, 25}, {0.2f, 35}, {-0.1f, 25}, {0, 1}, {1.63f, 99}, {5, 99}, {0.024f, 13}};
  for (const auto& c : cases) EXPECT_EQ(areaOffsetCode(c.degrees), c.code) << c.degrees;
  EXPECT_EQ(areaFields(4, 25, 5, 35), "425/535");
  EXPECT_EQ(areaFields(4, 25, 12, 35), "4251235");
  EXPECT_EQ(areaFields(6, 1, 0, 9), "601/009");
}

TEST_F(ObjectEditorTest, DfObjectTakesABearing) {
  // Symbol DF, course and speed left, bearing 90 of quality 5, no frequency, then the comment.
  EXPECT_EQ(edit(kNewObject, "D\r\r90\r5\r\r\rY\r"),
            "HAZARD    151230 +151230/3510.00N/10610.00W\\000/000/090/905/DF-BRG/QAL");
  EXPECT_EQ(edit(kNewObject, "D\r\r90\r5\rfox here\r\rY\r"),
            "HAZARD    151230 +151230/3510.00N/10610.00W\\000/000/090/905/fox here");
  EXPECT_FLOAT_EQ(app.beamHeadingTime, 0);  // an object's bearing is never the own beam heading
}

TEST_F(ObjectEditorTest, AddObjectPlacesAndSchedulesIt) {
  app.cursorLat = 35.5f;
  app.cursorLon = 106.5f;
  drawCursor();
  // Latitude and longitude kept, the name, then the editor left as it is.
  typeKeys("\r\rHAZARD\r\r\r\r\r\rY\r");
  addObject();
  ASSERT_EQ(app.plistCount, 1);
  EXPECT_EQ(app.plist[1].trimmed(), "HAZARD    151230 +151230/3530.00N/10630.00W/object");
  EXPECT_FLOAT_EQ(app.sendInterval[1], 5);
  EXPECT_FLOAT_EQ(app.nextSendTime[1], clockSeconds());
  EXPECT_EQ(app.hookedIndex, -1);
  EXPECT_EQ(screenRow(22).substr(0, 13), "Cursr@ HAZARD");
  EXPECT_EQ(app.trackCount, 1);

  // The name again moves that object; a long name is cut to the 9 columns sent.
  typeKeys("\r\rHAZARD\r\r\r\rmoved\r\rY\r");
  addObject();
  EXPECT_EQ(app.plistCount, 1);
  EXPECT_EQ(col(app.plist[1], 45, 49), "moved");
  typeKeys("\r\rFIREWORKS-SITE\r\r\r\r\r\rY\r");
  addObject();
  EXPECT_EQ(recordKey(app.plist[2]), "FIREWORKS ");

  // An empty name, or N, stores nothing.
  typeKeys("\r\r\r");
  addObject();
  typeKeys("\r\rOTHER\r\r\r\r\r\rN\r");
  addObject();
  EXPECT_EQ(app.plistCount, 2);
  EXPECT_FALSE(keyWaiting());

  // Only on the map.
  app.currentScreen = "POSITS";
  typeKeys("\r\rNOTHERE\r");
  addObject();
  EXPECT_EQ(app.plistCount, 2);
}

}  // namespace
