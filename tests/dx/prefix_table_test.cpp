// The DX prefix table: the shipped dxcalls.dat (sorted, "END" last, at most 450 entries, the US
// and Canadian call areas), the reader's limits, the look-up key of a call, the largest prefix not
// above the call, and the random offset that keeps the stations of one country apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "dx/prefix_table.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using PrefixTableTest = HeadlessTest;

// A position of whole degrees as the table gives it: "/DDMM   N/DDDMM   W" (west positive).
std::string wholeDegrees(int lat, int lon) {
  char text[64];
  std::snprintf(text, sizeof text, "/%02d00   %c/%03d00   %c", lat < 0 ? -lat : lat, lat < 0 ? 'S' : 'N',
                lon < 0 ? -lon : lon, lon < 0 ? 'E' : 'W');
  return text;
}

// The offsets the next two random numbers give: -2..+2 degrees of latitude, -3..+3 of longitude.
struct Offsets {
  int lat, lon;
};
Offsets offsetsAfterSeed(float seed) {
  reseedRandom(seed);
  const int lat = static_cast<int>(randomNumber() * 5) - 2;
  const int lon = static_cast<int>(randomNumber() * 7) - 3;
  return {lat, lon};
}

std::vector<std::string> shippedLines() {
  std::vector<std::string> lines;
  setStationDirectory(std::string(VEXA_TEST_DIR) + "/../data/dx");
  EXPECT_EQ(readTextFile("dxcalls.dat", lines), 0);
  return lines;
}

TEST_F(PrefixTableTest, ShippedTableIsSortedEndsWithEndAndFits) {
  const std::vector<std::string> lines = shippedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "END,0,0");
  std::string previous;
  std::set<std::string> prefixes;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    char prefix[8] = {};
    int lat = 0, lon = 0, used = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%7[^,],%d,%d%n", prefix, &lat, &lon, &used), 3) << line;
    EXPECT_EQ(static_cast<size_t>(used), line.size()) << line;
    const std::string p = prefix;
    EXPECT_GE(p.size(), 1u) << line;
    EXPECT_LE(p.size(), 3u) << line;
    EXPECT_LT(previous, p) << "not in ascending order: " << line;  // byte order, as looked up
    previous = p;
    prefixes.insert(p);
    EXPECT_TRUE(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180) << line;
    if (p != "*0") {
      EXPECT_TRUE(lat != 0 && lon != 0) << "a 0 places nobody: " << line;
    }
  }
  EXPECT_LE(lines.size() - 1, static_cast<size_t>(kPrefixCapacity));
  for (char d = '0'; d <= '9'; ++d) {
    EXPECT_EQ(prefixes.count(std::string("#") + d), 1u) << d;
    EXPECT_EQ(prefixes.count(std::string("*") + d), 1u) << d;
  }
}

TEST_F(PrefixTableTest, ReaderStopsAtEndAtTheCapacityAndCopiesTheShippedTable) {
  writeFileLines(dir + "/dxcalls.dat", {"JA,36,-138", "", "W,40,90", "END,0,0", "ZL,-41,-174"});
  EXPECT_EQ(loadPrefixTable(), 2);
  EXPECT_EQ(app.prefixTable[1].prefix, "W");
  EXPECT_EQ(app.prefixTable[1].longitude, 90);

  std::vector<std::string> many;
  for (int i = 0; i < kPrefixCapacity + 20; ++i) many.push_back("P" + std::to_string(1000 + i) + ",1,1");
  writeFileLines(dir + "/dxcalls.dat", many);
  EXPECT_EQ(loadPrefixTable(), kPrefixCapacity);
  EXPECT_EQ(app.prefixTable[0].prefix, "P10");  // a prefix has at most 3 characters

  // A station without a table gets the shipped one, whole.
  const int shipped = static_cast<int>(shippedLines().size()) - 1;
  setStationDirectory(dir);
  std::remove((dir + "/dxcalls.dat").c_str());
  EXPECT_EQ(loadPrefixTable(), shipped);
  EXPECT_EQ(readFileBytes(dir + "/dxcalls.dat"),
            readFileBytes(std::string(VEXA_TEST_DIR) + "/../data/dx/dxcalls.dat"));
}

TEST_F(PrefixTableTest, ACoordinateOffTheGlobeIsNone) {
  // A damaged line's latitude beyond 90 or longitude beyond 180 (however many digits) reads as 0,
  // which places no station; the lines around it read as they are.
  writeFileLines(dir + "/dxcalls.dat", {"JA,36,-138", "JB,100,-138", "JC,36,181",
                                        "JD," + std::string(40, '9') + ",1", "JE,-90,-180", "END,0,0"});
  ASSERT_EQ(loadPrefixTable(), 5);
  const int expected[][2] = {{36, -138}, {0, -138}, {36, 0}, {0, 1}, {-90, -180}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(app.prefixTable[static_cast<size_t>(i)].latitude, expected[i][0]) << i;
    EXPECT_EQ(app.prefixTable[static_cast<size_t>(i)].longitude, expected[i][1]) << i;
  }
  EXPECT_EQ(prefixPosition("JB1ABC"), "");
  EXPECT_NE(prefixPosition("JA1ABC"), "");
}

TEST_F(PrefixTableTest, LookupKeys) {
  const struct {
    const char* call;
    const char* key;
  } cases[] = {
      {"W3LPL", "#3"},    {"K1ABC", "#1"},     {"k2abc", "#2"},     {"AA7X", "#7"},
      {"AG4ZZ", "#4"},    {"N5XX", "#5"},      {"WB6AAA", "#6"},    {"KC4AAA", "#4"},
      {"VE7CC", "*7"},    {"VA3XYZ", "*3"},    {"VE0ABC", "*0"},    {"VO1AA", "VO1AA"},
      {"KH6ABC", "KH6ABC"}, {"NH7AA", "NH7AA"}, {"WH6ZZ", "WH6ZZ"}, {"KL7ABC", "KL7ABC"},
      {"WP4X", "WP4X"},   {"AH2A", "AH2A"},    {"AL7AA", "AL7AA"},  {"JA1ABC", "JA1ABC"},
      {"g4abc", "G4ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(prefixLookupKey(c.call), c.key) << c.call;
}

// The shipped table through the look-up: the entry of each call is the largest prefix not above
// it, moved by the offsets of the random numbers.
TEST_F(PrefixTableTest, CallsFindTheLargestPrefixNotAboveThem) {
  const struct {
    const char* key;
    int lat, lon;  // the table entry expected
  } cases[] = {
      {"JA1ABC", 36, -138},  // JA
      {"JH1XYZ", 36, -138},  // JD2, Japan again after Ogasawara
      {"JD1BIA", 27, -142},  // JD1
      {"7J1AAA", 36, -138},  // 7J
      {"#3", 40, 77},        // Pennsylvania, Maryland
      {"*7", 50, 123},       // British Columbia
      {"KH6ABC", 21, 157},   // KH6
      {"KH7XYZ", 21, 157},   // KH7 falls to KH6
      {"KL7ABC", 61, 150},   // Alaska
      {"HB0XX", 47, -10},    // Liechtenstein
      {"HB9XX", 47, -8},     // HB1, Switzerland after Liechtenstein
      {"UA9ABC", 57, -75},   // UA8, Asiatic Russia
      {"UA3ABC", 56, -38},   // European Russia
      {"EA8ABC", 28, 16},    // Canary Islands
      {"EA3ABC", 40, 4},     // Spain
      {"ZL7AA", -44, 177},   // Chatham
      {"ZL1AA", -41, -174},  // ZK4, New Zealand
      {"VK9NA", -29, -168},  // VK9
      {"FO5AA", -18, 150},   // French Polynesia
      {"3DA0AA", -27, -31},  // Eswatini, after Fiji's 3D2
  };
  writeFileLines(dir + "/dxcalls.dat", shippedLines());
  setStationDirectory(dir);
  float seed = 0.1f;
  for (const auto& c : cases) {
    seed += 0.037f;
    const Offsets d = offsetsAfterSeed(seed);
    reseedRandom(seed);
    EXPECT_EQ(prefixPosition(c.key), wholeDegrees(c.lat + d.lat, c.lon + d.lon)) << c.key;
  }
  // No prefix below the call, or an entry without a position: no position.
  EXPECT_EQ(prefixPosition("*0"), "");
  writeFileLines(dir + "/dxcalls.dat", {"JA,36,-138", "END,0,0"});
  loadPrefixTable();
  EXPECT_EQ(prefixPosition("DL1ABC"), "");
}

TEST_F(PrefixTableTest, OffsetsSpreadOverWholeDegreesAndSuccessiveCallsDiffer) {
  writeFileLines(dir + "/dxcalls.dat", {"3D2,-18,-179", "JA,36,-138", "END,0,0"});
  std::set<int> lats, lons;
  std::set<std::string> burst;
  reseedRandom(0.25f);
  for (int i = 0; i < 300; ++i) {
    const std::string text = prefixPosition("JA1ABC");
    ASSERT_EQ(text.size(), 19u);
    const int lat = std::stoi(text.substr(1, 2)), lon = std::stoi(text.substr(10, 3));
    lats.insert(lat - 36);
    lons.insert(138 - lon);
    burst.insert(text);
    // Fiji, next to the date line: the longitude never passes 180.
    const std::string fiji = prefixPosition("3D2AG");
    const int fijiLon = std::stoi(fiji.substr(10, 3));
    EXPECT_LE(fijiLon, 180) << fiji;
    if (fiji[18] == 'W') {
      EXPECT_GE(fijiLon, 178) << fiji;  // 179 E plus 3 wraps to 178 W
    }
  }
  EXPECT_EQ(lats, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(lons, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  // The spots of one burst (same clock time) do not stack on one point.
  EXPECT_GT(burst.size(), 20u);
}

}  // namespace
