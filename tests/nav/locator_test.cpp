// Grid locators: field, square and subsquare decoding with the seed spread, the blanked digits
// beyond the locator's precision, letter case, and invalid locators.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "nav/locator.h"
#include "nav/position_text.h"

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

}  // namespace
