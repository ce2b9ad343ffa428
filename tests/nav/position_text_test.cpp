// Position texts: record columns to degrees and back, the NMEA latitude/longitude fields, and the
// manual entry dialog with its leading-zero check.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "nav/position_text.h"
#include "support/test_support.h"

namespace {

// Positions are carried here between fixed-column record text and degrees in which north and west
// are positive. recordWith() builds the record the parser tests read, with the type in column 18,
// the position in columns 26-43 and the symbol in column 44. Formatting is checked against fixed
// texts and then by parsing its output back. The remaining tests walk the comma-separated fields
// of NMEA sentences with a cursor that counts from 1, and feed typed lines to the entry dialog,
// which edits a position in place.
Record80 recordWith(const std::string& position, char type = '@', char symbol = '-') {
  Record80 r("TEST1     151200 ?151200/" + position + symbol + "comment");
  r.chars[17] = type;
  return r;
}

// Minutes are divided by 60: 3512.34 is 35 + 12.34 / 60 = 35.20567. South and east come out
// negative, and the hemisphere letters may be in either case.
TEST(ParsePosition, ReadsRecordColumns) {
  struct Case {
    const char* position;
    float lat, lon;
  } cases[] = {
      {"3512.34N/10643.21W", 35.20567f, 106.72017f},
      {"3512.34S/10643.21E", -35.20567f, -106.72017f},
      {"3512.34s/10643.21e", -35.20567f, -106.72017f},
      {"0000.00N/00000.00W", 0, 0},
      {"3900.  N/07700.  W", 39, 77},      // blank minute digits read as their digits
      {"39 2.5 N/077 1.5 W", 39 + 2.5f / 60, 77.025f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    char type = 0, symbol = 0;
    // No position gives -999, so a coordinate the parser failed to set would show up in the
    // comparison.
    float lat = -999, lon = -999;
    parsePosition(recordWith(c.position, '!', '>'), type, lat, lon, symbol);
    EXPECT_NEAR(lat, c.lat, 1e-4);
    EXPECT_NEAR(lon, c.lon, 1e-4);
    EXPECT_EQ(type, '!');
    EXPECT_EQ(symbol, '>');
  }
}

TEST(ParsePosition, LatitudeWithoutHemisphereKeepsTheCallersValue) {
  char type = 0, symbol = 0;
  float lat = 12.5f, lon = 0;
  parsePosition(recordWith("3512.34X/10643.21Q"), type, lat, lon, symbol);
  EXPECT_EQ(lat, 12.5f);
  EXPECT_NEAR(lon, 106.72017f, 1e-4);  // any letter but E is west
}

// The position of a record as the lenient reader reads each of its fields.
void leniently(const Record80& r, float& lat, float& lon) {
  // Columns count from 1: latitude degrees 26-27, minutes 28-32 and hemisphere in 33, then
  // longitude degrees 35-37, minutes 38-42 and hemisphere in 43.
  const double latDeg = leadingNumber(col(r, 26, 27)), latMin = leadingNumber(col(r, 28, 32));
  const double lonDeg = leadingNumber(col(r, 35, 37)), lonMin = leadingNumber(col(r, 38, 42));
  const char ns = upperChar(colChar(r, 33));
  // The sum is made in double and rounded to float once. Rounding degrees and minutes separately
  // could end on a neighbouring float and break the exact comparison. With neither N nor S, lat
  // stays as the caller set it.
  if (ns == 'N') lat = static_cast<float>(latDeg + latMin / 60);
  if (ns == 'S') lat = static_cast<float>(-latDeg - latMin / 60);
  const double west = lonDeg + lonMin / 60;
  lon = static_cast<float>(upperChar(colChar(r, 43)) == 'E' ? -west : west);
}

// The usual digits are read at once; every position, usual or not, must land on the very float
// the lenient reading of its fields gives (a station a rounding step off is a pixel off).
TEST(ParsePosition, EveryFieldReadsAsTheLenientReaderReadsIt) {
  std::vector<std::string> positions;
  // The counter runs in hundredths of a minute, so every value from 00.00 to 59.99 occurs once
  // while the degrees vary along with it. For example, 1234 gives 6412.34N/15412.34W.
  for (int minutes = 0; minutes < 6000; ++minutes) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d%02d.%02dN/%03d%02d.%02dW", minutes % 90, minutes / 100,
                  minutes % 100, minutes % 180, minutes / 100, minutes % 100);
    positions.push_back(text);
  }
  // The fixed seed makes the damaged texts the same on every run, so a failure can be repeated.
  std::mt19937 random(33);
  const std::string odd = "0123456789 .-+%*Nn";
  for (int n = 0; n < 20000; ++n) {
    // The list grows during this loop, so a text that is already damaged can be drawn again and
    // end up with more than two odd characters.
    std::string text = positions[random() % positions.size()];
    for (int k = 1 + static_cast<int>(random() % 2); k > 0; --k) text[random() % text.size()] = odd[random() % odd.size()];
    positions.push_back(text);
  }
  // Indexes 7 and 17 hold the hemisphere letters. Only the first 6000 entries are used, as those
  // are the undamaged ones. The pair XQ covers a latitude left unset and a longitude taken as
  // west.
  for (const char* hemispheres : {"NW", "SE", "sw", "ne", "XQ"})
    for (size_t i = 0; i < 6000; i += 7) {
      std::string text = positions[i];
      text[7] = hemispheres[0];
      text[17] = hemispheres[1];
      positions.push_back(text);
    }
  for (const std::string& position : positions) {
    SCOPED_TRACE(position);
    const Record80 r = recordWith(position);
    char type = 0, symbol = 0;
    float lat = -999, lon = -999, expectedLat = -999, expectedLon = -999;
    parsePosition(r, type, lat, lon, symbol);
    leniently(r, expectedLat, expectedLon);
    // Equality is exact on purpose, since a tolerance would hide a difference of one rounding
    // step. Both latitudes start at -999, so a reader that wrongly set or skipped one would differ
    // here.
    ASSERT_EQ(lat, expectedLat);
    ASSERT_EQ(lon, expectedLon);
  }
}

// Zero is written as N and W, and negative values as S and E. Minutes are cut after two decimals,
// so 12.349 gives 12.34.
TEST(FormatPosition, DegreesToText) {
  struct Case {
    float lat, lon;
    const char* latText;
    const char* lonText;
  } cases[] = {
      {-38.0f, -5.0f, "3800.00S", "00500.00E"},
      {0.0f, 0.0f, "0000.00N", "00000.00W"},
      {38.5f, 77.0f, "3830.00N", "07700.00W"},
      {35.20567f, 106.72017f, "3512.34N", "10643.21W"},
      {10.125f, 5.125f, "1007.50N", "00507.50W"},
      {45.0f + 12.349f / 60, 1.0f, "4512.34N", "00100.00W"},  // cut, not rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latText);
    std::string latText, lonText;
    formatPosition(c.lat, c.lon, latText, lonText);
    EXPECT_EQ(latText, c.latText);
    EXPECT_EQ(lonText, c.lonText);
  }
  EXPECT_EQ(positionText(38.5f, -77.0f), "3830.00N/07700.00E");
}

// The order matters: cutting 59.999996 to two decimals first would give 0059.99N, about a
// hundredth of a minute short of the expected 0100.00N.
TEST(FormatPosition, SevenSignificantDigitsComeFirst) {
  // 29.9999999 minutes: brought to 30.00000 before the cut.
  std::string latText, lonText;
  formatPosition(10.0f + 29.9999999f / 60, 0, latText, lonText);
  EXPECT_EQ(latText, "1030.00N");
  // Just short of a whole degree: 59.999996 minutes read as 60, carried into the degrees.
  formatPosition(0.99999994f, 0, latText, lonText);
  EXPECT_EQ(latText, "0100.00N");
}

TEST(FormatPosition, TextParsesBackToTheSamePosition) {
  for (float lat = -89.5f; lat < 90; lat += 7.77f) {
    for (float lon = -179.5f; lon < 180; lon += 13.13f) {
      Record80 r = recordWith(positionText(lat, lon));
      char type, symbol;
      float la = 0, lo = 0;
      parsePosition(r, type, la, lo, symbol);
      // Cutting the text can lose almost 0.01 minute, which is 0.01 / 60 degree; the extra 1e-4
      // allows for float rounding.
      EXPECT_NEAR(la, lat, 0.01 / 60 + 1e-4);
      EXPECT_NEAR(lo, lon, 0.01 / 60 + 1e-4);
    }
  }
}

// Latitude digits that are all zero mean an unknown position, whatever the hemisphere or
// longitude. A single hundredth of a minute is enough to make it known.
TEST(PositionKnown, LooksAtTheLatitudeDigitsOnly) {
  EXPECT_FALSE(positionKnown(recordWith("0000.00N/10643.21W")));
  EXPECT_FALSE(positionKnown(recordWith("0000.00S/00000.00W")));
  EXPECT_TRUE(positionKnown(recordWith("0000.01N/00000.00W")));
  EXPECT_TRUE(positionKnown(recordWith("3512.34N/10643.21W")));
}

class NmeaFieldsTest : public HeadlessTest {};

// Each number is cut to two decimals, so 3512.3456 gives 3512.34. The cursor is left on the fourth
// field, the W, from where a caller can read on.
TEST_F(NmeaFieldsTest, LatLonFromTheFourFields) {
  const std::string sentence = "$GPGLL,3512.3456,N,10643.2123,W,123519,A";
  int cursor = 7;  // the comma after the type
  bool error = false;
  EXPECT_EQ(readNmeaLatLon(sentence, cursor, error), "3512.34N/10643.21W");
  EXPECT_FALSE(error);
  EXPECT_EQ(sentence[static_cast<size_t>(cursor) - 1], 'W');
}

TEST_F(NmeaFieldsTest, EmptyFieldSetsTheErrorAndShowsTheText) {
  const std::string sentence = "$GPGLL,,N,10643.2123,W,123519,A";
  int cursor = 7;
  bool error = false;
  readNmeaLatLon(sentence, cursor, error);
  EXPECT_TRUE(error);
  // Index 16 is screen column 17, and the message with its surrounding spaces fills 15 columns.
  EXPECT_EQ(screenRow(1).substr(16, 15), " BAD NMEA L/L: ");
}

// The cursor moves to the character after the next comma. In "A,B,,C" it goes from 1 to 3 and then
// to 5, which is itself a comma and so marks an empty field. With no comma left it stays where it
// is, and a cursor beyond the text goes back to 1; both set the error.
TEST_F(NmeaFieldsTest, NextFieldRules) {
  int cursor = 1;
  bool error = false;
  nextNmeaField("A,B,,C", cursor, error);
  EXPECT_EQ(cursor, 3);
  EXPECT_FALSE(error);
  nextNmeaField("A,B,,C", cursor, error);
  EXPECT_EQ(cursor, 5);
  EXPECT_TRUE(error);  // an empty field
  // The flag is cleared by hand before the next call, so that a true value afterwards must come
  // from that call.
  error = false;
  cursor = 6;
  nextNmeaField("A,B,,C", cursor, error);  // no comma left
  EXPECT_EQ(cursor, 6);
  EXPECT_TRUE(error);
  error = false;
  cursor = 100;
  nextNmeaField("A,B,,C", cursor, error);
  EXPECT_EQ(cursor, 1);
  EXPECT_TRUE(error);
  cursor = 0;
  error = false;
  nextNmeaField("A,B", cursor, error);
  EXPECT_TRUE(error);
  // A cursor far beyond a short line is harmless.
  cursor = 50;
  error = false;
  nextNmeaField("A,B", cursor, error);
  EXPECT_TRUE(error);
}

class EnterPositionTest : public HeadlessTest {};

TEST_F(EnterPositionTest, EnterAtBothPromptsKeepsThePosition) {
  std::string position = "3512.34N/10643.21W";
  typeLine("");
  typeLine("");
  enterPosition(position);
  EXPECT_EQ(position, "3512.34N/10643.21W");
}

// A short entry is filled up with zeros, not with the old digits: 3512 over 3512.34S gives
// 3512.00S. Just the hemisphere carries over, and a typed lower-case letter is stored as a
// capital.
TEST_F(EnterPositionTest, ShortEntriesKeepZerosAndTheHemisphere) {
  std::string position = "3512.34S/10643.21W";
  typeLine("3512");
  typeLine("08152.30e");
  enterPosition(position);
  EXPECT_EQ(position, "3512.00S/08152.30E");
  // This second round edits the result of the first, so the E kept here is the one typed as e
  // above.
  typeLine("");
  typeLine("07");  // degrees only: the minutes stay zero, the hemisphere stays
  enterPosition(position);
  EXPECT_EQ(position, "3512.00S/07000.00E");
}

// Longitude degrees take three digits, so 81 must be typed as 081. A refusal starts again at the
// latitude prompt, which is why another empty line comes before the corrected longitude.
TEST_F(EnterPositionTest, LongitudeWithoutLeadingZeroIsRefused) {
  std::string position = "3512.34N/10643.21W";
  typeLine("");
  typeLine("8152.30W");   // refused: first longitude digit 8
  typeLine("");
  typeLine("08152.30W");  // accepted
  enterPosition(position);
  EXPECT_EQ(position, "3512.34N/08152.30W");
}

// An empty string offers no old digits or hemisphere to keep, so both halves are typed in full.
TEST_F(EnterPositionTest, PositionOfAnotherLengthCanStillBeEntered) {
  std::string position = "";
  typeLine("3512.34N");
  typeLine("10643.21W");
  enterPosition(position);
  EXPECT_EQ(position, "3512.34N/10643.21W");
}

}  // namespace
