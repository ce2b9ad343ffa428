// The one number form of screens and files.
#include <gtest/gtest.h>

#include "platform/console.h"

TEST(NumberFormat, PrintsTheWayScreensAndFilesExpect) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.5, " .5"},         {-3, "-3"},           {7, " 7"},
      {0, " 0"},            {-0.25, "-.25"},      {750, " 750"},
      {35.25, " 35.25"},    {-106.5, "-106.5"},   {1234567, " 1234567"},
      {0.1, " .1"},         {12345678, " 1.234568E+07"}, {1e-5, " 1E-05"},
      {8192, " 8192"},      {0.125, " .125"},     {-0.001, "-.001"},
      {33.3333333, " 33.33333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
    EXPECT_EQ(formatNumber(c.value), std::string(c.text) + " ") << c.value;
  }
}
