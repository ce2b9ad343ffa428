// Fade points: their names from the call, pass and point number, and F5's record at the cursor,
// the pass letters running A to Z and on from B, the point digits wrapping after 9.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "df/fade_points.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using FadePointsTest = StationListTest;

TEST_F(FadePointsTest, NamesFromTheCall) {
  const struct {
    const char* call;
    int pass, point;
    const char* name;
  } cases[] = {
      {"N0CALL   ", 0, 1, "(ALL)A1   "},
      {"N0CALL-5 ", 2, 3, "(ALL)C3   "},  // the SSID is left out
      {"K1ABC-9  ", 25, 0, "(ABC)Z0   "},
      {"W1AW     ", 1, 9, "(1AW)B9   "},
      {"K1A      ", 0, 1, "(K1A)A1   "},
      {"K1A-1    ", 0, 1, "(K1A)A1   "},
      {"KB0XYZ", 0, 2, "(XYZ)A2   "},
  };
  for (const auto& c : cases) EXPECT_EQ(fadePointName(c.call, c.pass, c.point), c.name) << c.call;
}

TEST_F(FadePointsTest, KeysOfFadePoints) {
  EXPECT_TRUE(isFadePointKey("(ALL)A1   "));
  EXPECT_FALSE(isFadePointKey("(ALLA1    "));
  EXPECT_FALSE(isFadePointKey("N0CALL    "));
}

TEST_F(FadePointsTest, F5RecordsThePointAtTheCursor) {
  app.myCall = "N0CALL   ";
  app.cursorText = "3512.34N/10643.21W";
  typeLine("");
  recordFadePoint();
  ASSERT_EQ(app.plistCount, 1);
  EXPECT_EQ(app.plist[1].trimmed(), "(ALL)A1   151200 +151200/3512.34N/10643.21WoFade point");
  EXPECT_EQ(app.sendInterval[1], 8);  // sent as an object at the next pass
  EXPECT_EQ(app.trackCount, 1);

  // Y starts a new pass: its letter, from point 1.
  const struct {
    const char* answer;
    const char* name;
  } steps[] = {{"n", "(ALL)A2   "}, {"yes", "(ALL)B1   "}, {"", "(ALL)B2   "}, {"Y", "(ALL)C1   "}};
  for (const auto& s : steps) {
    typeLine(s.answer);
    recordFadePoint();
    EXPECT_EQ(recordKey(app.plist[app.plistCount]), s.name) << s.answer;
  }
  EXPECT_EQ(app.plistCount, 5);
}

TEST_F(FadePointsTest, PassLettersAndPointDigitsWrap) {
  app.myCall = "N0CALL   ";
  app.fadePass = 25;  // Z
  app.fadePointNumber = 8;
  typeLine("");
  recordFadePoint();
  EXPECT_EQ(recordKey(app.plist[1]), "(ALL)Z9   ");
  typeLine("");
  recordFadePoint();
  EXPECT_EQ(recordKey(app.plist[2]), "(ALL)Z0   ");  // after 9 comes 0
  typeLine("Y");
  recordFadePoint();
  EXPECT_EQ(recordKey(app.plist[3]), "(ALL)B1   ");  // after Z comes B
  // A name met again moves that point instead of doubling it.
  app.fadePass = 25;
  app.fadePointNumber = 8;
  app.cursorText = "3600.00N/10700.00W";
  typeLine("");
  recordFadePoint();
  EXPECT_EQ(app.plistCount, 3);
  EXPECT_EQ(plistPositionText(app.plist[1]), "3600.00N/10700.00W");
}

}  // namespace
