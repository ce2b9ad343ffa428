// The fixed-width record helpers: writing a field or a text from a column, cut at the record's
// ends and padded with spaces, and the record without its trailing blanks, against the plain
// column-by-column definitions over every placement around the record's edges.
#include <gtest/gtest.h>

#include <string>

#include "base/fixed_text.h"

namespace {

using Record12 = FixedText<12>;

// The definitions, one column at a time.
void fieldByColumns(Record12& r, int from, int to, const std::string& text) {
  for (int column = from; column <= to; ++column) {
    const size_t i = static_cast<size_t>(column - from);
    if (column >= 1 && column <= 12) r.chars[column - 1] = i < text.size() ? text[i] : ' ';
  }
}
void textByColumns(Record12& r, int from, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int column = from + static_cast<int>(i);
    if (column >= 1 && column <= 12) r.chars[column - 1] = text[i];
  }
}

TEST(FixedTextTest, FieldsAndTextsLandInTheirColumnsCutAtTheEnds) {
  const std::string texts[] = {"", "A", "BCD", "EFGHIJKL", "MNOPQRSTUVWXYZ0123"};
  for (int from = -6; from <= 15; ++from) {
    for (int to = from - 1; to <= 16; ++to) {
      for (const std::string& text : texts) {
        Record12 got(".............."), wanted("..............");
        setField(got, from, to, text);
        fieldByColumns(wanted, from, to, text);
        EXPECT_EQ(got.view(), wanted.view()) << "field " << from << ".." << to << " '" << text << "'";
      }
    }
    for (const std::string& text : texts) {
      Record12 got("--------------"), wanted("--------------");
      setCol(got, from, text);
      textByColumns(wanted, from, text);
      EXPECT_EQ(got.view(), wanted.view()) << "text from " << from << " '" << text << "'";
    }
  }
}

TEST(FixedTextTest, TrimmedDropsOnlyTrailingBlanks) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {{"", ""}, {"A", "A"}, {"  A  B", "  A  B"}, {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
               {"ABCD        ", "ABCD"}, {"         X", "         X"}, {"            ", ""}};
  for (const auto& c : cases) {
    const Record12 r(c.text);
    EXPECT_EQ(r.trimmedView(), c.trimmed) << "'" << c.text << "'";
    EXPECT_EQ(r.trimmed(), c.trimmed);
  }
  const std::string text = "KKKKKKKKKKKKKKKKK text";
  const FixedText<120> wide(text);
  EXPECT_EQ(wide.trimmedView(), text);
}

}  // namespace
