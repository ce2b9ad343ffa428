// The one number form of screens and files, and the one lenient reader of numbers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// A field of digits (and a point) is read at once; the general reader, which skips blanks, must
// give the very same double for it, or a position would move by a rounding step when a field
// happens to carry a blank.
TEST(LeadingNumber, AFieldOfDigitsReadsAsTheGeneralReaderReadsIt) {
  std::vector<std::string> fields = {"3512.34", "10643.21", "0000.00", "045", "15", "1", "1.", "0.5",
                                     "999999999999999", "1234567890123456", "99999999999999999999",
                                     "12345678.9012345678", "0.000000000000001", "4.9999999999999999"};
  std::mt19937 random(22);
  for (int n = 0; n < 20000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string field;
    for (int i = 0; i < digits; ++i) field += static_cast<char>('0' + random() % 10);
    if (random() % 3 != 0) field.insert(1 + random() % static_cast<unsigned>(digits), ".");
    fields.push_back(field);
  }
  for (const std::string& field : fields) {
    SCOPED_TRACE(field);
    EXPECT_EQ(leadingNumber(field), leadingNumber(" " + field));
  }
  EXPECT_EQ(leadingNumber("3512.34"), 351234 / 100.0);
  EXPECT_EQ(leadingNumber("10643.21"), 1064321 / 100.0);
  EXPECT_EQ(leadingNumber("045"), 45);
  EXPECT_EQ(leadingNumber("12.5N"), 12.5);  // the number ends at the hemisphere
}
