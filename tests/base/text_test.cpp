// The text helpers the decoders lean on for every line: fixed number fields and case-blind tests.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/text.h"

namespace {

TEST(ZeroPadded, KeepsTheLastDigitsOfTheMagnitude) {
  struct Case {
    long value;
    int width;
    const char* text;
  } cases[] = {
      {45, 3, "045"},  {0, 2, "00"},  {7, 1, "7"},     {1234, 3, "234"}, {-5, 3, "005"},
      {123, 0, ""},    {99, 2, "99"}, {100, 2, "00"},  {LONG_MAX, 4, "5807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(zeroPadded(c.value, c.width), c.text);
  }
}

TEST(UpperCase, RaisesAsciiLettersOnly) {
  EXPECT_EQ(upperCase("n0call-9 `az{\xe9"), "N0CALL-9 `AZ{\xe9");
}

TEST(UpperCaseEquals, ComparesLettersBlindToCase) {
  EXPECT_TRUE(upperCaseEquals("wide", "WIDE"));
  EXPECT_TRUE(upperCaseEquals("?VeXa?", "?VEXA?"));
  EXPECT_TRUE(upperCaseEquals("", ""));
  EXPECT_FALSE(upperCaseEquals("WID", "WIDE"));
  EXPECT_FALSE(upperCaseEquals("WIDE ", "WIDE"));
  EXPECT_FALSE(upperCaseEquals("wade", "WIDE"));
}

}  // namespace
