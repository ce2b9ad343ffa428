// Grid locators: field, square and subsquare decoding with the seed spread, the blanked digits
// beyond the locator's precision, letter case, invalid locators, and the Morse announcement of the
// square.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "nav/locator.h"
#include "nav/locator_encode.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

TEST(DecodeLocator, FourCharacterLocatorWithSeed) {
  const LocatorResult r = decodeLocator("[FM19]Hello", 0, "QA1C");
  // lat 39 + (81 + 65 - 110) / 96, lon 78 - 0.5 - (49 + 67 - 96) / 32.
  std::string expected = "/" + positionText(39 + 36.0f / 96, 78 - 0.5f - 20.0f / 32);
  expected[6] = expected[7] = expected[16] = expected[17] = ' ';
  EXPECT_EQ(r.position, expected);
  EXPECT_EQ(r.position, "/3922.  N/07652.  W");
  EXPECT_EQ(r.tail, "qHello");
}

TEST(DecodeLocator, SixCharacterLocatorBlanksOnlyTheLastDigit) {
  const LocatorResult r = decodeLocator("[FM19la]Six", 0, "QA1C");
  const float lon = 78 - 5.0f * 11 / 60 - 0.02f - (49 + 67 - 110) / 1200.0f;
  const float lat = 39 + 0.01f + (81 + 65 - 110) / 2400.0f;
  std::string expected = "/" + positionText(lat, lon);
  expected[7] = expected[17] = ' ';
  EXPECT_EQ(r.position, expected);
  EXPECT_EQ(r.tail, "?Six");
  EXPECT_EQ(decodeLocator("[fm19LA]Six", 0, "QA1C").position, r.position);
}

TEST(DecodeLocator, StandsAfterTheTypeCharacterAtC) {
  const std::string line = "QA1C>VEXA:[FM19]Hi";
  const LocatorResult r = decodeLocator(line, 10, "QA1C");
  EXPECT_EQ(r.position, "/3922.  N/07652.  W");
  EXPECT_EQ(r.tail, "qHi");
}

TEST(DecodeLocator, InvalidLocators) {
  const char* texts[] = {"[FZ19]", "[FM1X]", "[", "", "[ZZ99]", "[SM19]"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const LocatorResult r = decodeLocator(text, 0, "QA1C");
    EXPECT_EQ(r.position, "");
    EXPECT_EQ(r.tail, "c");
  }
}

TEST(DecodeLocator, ShortSeedIsPaddedWithSpaces) {
  EXPECT_FALSE(decodeLocator("[FM19]", 0, "AB").position.empty());
  EXPECT_FALSE(decodeLocator("[FM19]", 0, "").position.empty());
}

TEST(LocatorOf, SquareAndSubsquareOfAPosition) {
  const struct {
    float lat, lon;  // north and west positive
    const char* locator;
  } cases[] = {
      {38.98517f, 76.49083f, "FM18sx"},
      {35, 106, "DM75aa"},      // on the meridian between two squares: the eastern one
      {35, 105.99f, "DM75aa"},
      {35, 106.01f, "DM65xa"},
      {35.99f, 106, "DM75ax"},
      {-33.9f, -18.4f, "JF96ec"},  // south and east
      {0, 0, "JJ00aa"},
  };
  for (const auto& c : cases) EXPECT_EQ(locatorOf(c.lat, c.lon), c.locator) << c.lat << " " << c.lon;
}

using LocatorAnnouncementTest = HeadlessTest;

TEST_F(LocatorAnnouncementTest, DecodedSquareIsSentInMorseWhenCwIsOn) {
  // F "..-." M "--" 1 ".----" 9 "----.": 4 + 2 + 5 + 5 elements, 6 + 6 + 13 + 13 tone units; the
  // subsquare and the seed are not sent.
  for (const bool cw : {false, true}) {
    app.cwIdEnabled = cw;
    app.cwSpeed = 15;
    decodeLocator("[fm19la]Six", 0, "QA1C");
    const auto tones = takeRecordedTones();
    EXPECT_EQ(tones.size(), cw ? 38u : 0u);
    if (cw) {
      EXPECT_NEAR(tones.back().start - tones.front().start,
                  (9 + 3 + 7 + 3 + 17 + 3 + 16) / kTicksPerSecond, 1e-4);
    }
  }
  app.cwIdEnabled = true;
  decodeLocator("[ZZ99]", 0, "QA1C");  // invalid: nothing announced
  EXPECT_TRUE(takeRecordedTones().empty());
}

}  // namespace
