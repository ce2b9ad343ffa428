// The text helpers the decoders lean on for every line: fixed number fields and case-blind tests.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/console.h"

namespace {

TEST(ZeroPadded, KeepsTheLastDigitsOfTheMagnitude) {
  struct Case {
    long value;
    int width;
    std::string text;
  } cases[] = {
      {45, 3, "045"},  {0, 2, "00"},  {7, 1, "7"},     {1234, 3, "234"}, {-5, 3, "005"},
      {123, 0, ""},    {99, 2, "99"}, {100, 2, "00"},  {LONG_MAX, 4, "5807"},
      {LONG_MIN, 19, "9223372036854775808"}, {42, 24, std::string(22, '0') + "42"},
      {42, 30, std::string(28, '0') + "42"},  {-7, -1, ""},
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

// The fixed number fields read at once must give what the lenient reader gives them (or a course
// or a position would move when the fast path is taken); anything but digits alone is left to it.
TEST(DigitsValue, DigitsReadAsTheLenientReaderReadsThemAndNothingElse) {
  std::vector<std::string> fields;
  for (int width = 1; width <= 4; ++width)
    for (int value = 0; value < 10000; ++value) {
      const std::string digits = std::to_string(value);
      if (static_cast<int>(digits.size()) <= width) fields.push_back(std::string(width - digits.size(), '0') + digits);
    }
  std::mt19937 random(44);
  for (int n = 0; n < 5000; ++n) {
    std::string field;
    for (int i = 0, width = 5 + static_cast<int>(random() % 5); i < width; ++i)
      field += static_cast<char>('0' + random() % 10);
    fields.push_back(field);
  }
  fields.push_back("999999999");
  for (const std::string& field : fields) {
    SCOPED_TRACE(field);
    ASSERT_EQ(digitsValue(field), leadingNumber(field));
  }
  for (const char* other : {"", " 45", "4 5", "45 ", "-45", "+4", "4.5", "45.", "%%%", "0x1", "4/5", "\xb5",
                            "1234567890", "12345678901234"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(digitsValue(other), -1);
  }
}

// A copy keeps the buffer it has, and a part of the text itself (the tail of a line made the
// line) comes out whole as with assign.
TEST(CopyText, CopiesIntoTheKeptBufferAndFromAPartOfItself) {
  std::string text;
  text.reserve(100);
  const char* buffer = text.data();
  const std::string line = "N0ABC>APDW16:!3512.34N/10643.21W-Home";
  copyText(text, line);
  EXPECT_EQ(text, line);
  copyText(text, "short");
  EXPECT_EQ(text, "short");
  copyText(text, "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(text.data(), buffer);
  for (size_t from : {0, 1, 13, 36, 37}) {
    SCOPED_TRACE(from);
    copyText(text, line);
    copyText(text, std::string_view(text).substr(from));
    EXPECT_EQ(text, line.substr(from));
    copyText(text, line);
    copyText(text, std::string_view(text).substr(from / 2, 5));
    EXPECT_EQ(text, line.substr(from / 2, 5));
  }
}

// Trailing blanks are found in blocks: the length equals the one counted blank by blank, for every
// length of text and every place of its last other character (tabs and zeros are no blanks).
TEST(TrimmedLength, EqualsCountingBlankByBlank) {
  const auto counted = [](std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
  };
  for (size_t size = 0; size <= 130; ++size) {
    for (size_t last = 0; last <= size; ++last) {
      for (char mark : {'x', '\t', '\0'}) {
        std::string text(size, ' ');
        if (last > 0) text[last - 1] = mark;
        if (last > 1) text[0] = 'a';
        SCOPED_TRACE(std::to_string(size) + " " + std::to_string(last));
        const std::string_view tail = std::string_view(text).substr(last / 2);
        ASSERT_EQ(trimmedLength(text), counted(text));
        ASSERT_EQ(trimmedLength(tail), counted(tail));
      }
    }
  }
}

}  // namespace
