// The DF units on the second port: the QZ9QZ characters, the averaging of bearings, and a read of
// each unit type into the own record's DF report, with the row-1 display and the position packet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "df/df_unit.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"

namespace {

class DfUnitTest : public StationListTest {
 protected:
  void SetUp() override {
    StationListTest::SetUp();
    portOpen(kAuxChannel, "script", "2400");
    app.auxRefreshPeriod = 30;
  }
  // The own record a read left for the main loop (empty when none).
  std::string reading() const { return app.ownReading; }
};

TEST_F(DfUnitTest, Qz9qzCharacters) {
  const struct {
    char c;
    float bearing;
  } cases[] = {{'@', 0},   {'D', 90},   {'H', 180},  {'L', 270},  {'O', 337.5f},
               {'`', 360}, {'o', 22.5f}, {'h', 180},  {'?', -1},   {'P', -1},
               {'_', -1},  {'p', -1},   {'\r', -1}, {'\xC4', -1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(qz9qzBearing(c.c), c.bearing) << int(c.c);
}

TEST_F(DfUnitTest, CombinedBearings) {
  const struct {
    std::vector<float> bearings;
    int hits;
    float course;
    const char* result;
  } cases[] = {
      {{90}, 0, 0, "090/008"},              // one bearing: quality 8
      {{0}, 1, 0, "360/108"},               // north is 360
      {{180}, 2, 0, "180/208"},
      {{350, 10}, 2, 0, "360/207"},         // the average of bearings either side of north
      {{80, 100, 90}, 3, 0, "090/307"},
      {{0, 90, 180, 270}, 4, 0, "---/400"}, // they cancel: quality 0
      {{}, 0, 0, "none"},
      {{45}, 1, 90, "135/108"},             // relative to the course
      {{300}, 1, 90, "030/108"},
  };
  for (const auto& c : cases) {
    BearingSums sums;
    for (float b : c.bearings) sums.add(b);
    const std::string result = combineBearings(sums, c.hits, c.course);
    const std::string expected = c.result;
    if (expected.substr(0, 3) == "---") EXPECT_EQ(result.substr(3), expected.substr(3));
    else EXPECT_EQ(result, expected);
  }
}

TEST_F(DfUnitTest, QualityFallsWithTheSpread) {
  BearingSums tight, wide;
  for (float b : {88.0f, 90.0f, 92.0f}) tight.add(b);
  for (float b : {30.0f, 90.0f, 150.0f}) wide.add(b);
  EXPECT_EQ(combineBearings(tight, 0, 0), "090/007");  // (1 + 2 cos 2)² / 9 x 8 = 7.99
  EXPECT_EQ(combineBearings(wide, 0, 0), "090/003");   // (1 + 2 cos 60)² / 9 x 8 = 3.56
}

TEST_F(DfUnitTest, Qz9qzReadPutsTheAverageIntoTheOwnRecord) {
  app.dfOnAux = kDfUnitQz9qz;
  app.auxRefreshPeriod = 2;
  scriptInput(2) = "DDxDD\r\n";  // four bearings of 90 and noise
  readDfUnit(10);
  EXPECT_EQ(reading().substr(43),
            "\\000/000/090/208/QZ9QZ DF" + std::string(80 - 68, ' '));  // 4 / 2 hits
  EXPECT_EQ(col(app.plist[0], 44, 44), "-");  // the main loop stores it
  EXPECT_EQ(screenRow(1).substr(16, 34), " DF Bearing/Hits-Quality = 090/208");
}

TEST_F(DfUnitTest, DopplerReadSkipsWhatIsNoBearing) {
  app.dfOnAux = kDfUnitDoppler;
  app.auxRefreshPeriod = 4;
  scriptInput(2) = "\n270\r\n271\r\n500\r\nnoise\r\n269\r\n";
  readDfUnit(10);
  // 270, 271 and 269 (500 and the noise line skipped): hits 3 x 4 / 4.
  EXPECT_EQ(col(Record80(reading()), 52, 68), "/270/307/DSInc DF");
}

TEST_F(DfUnitTest, NoBearingLeavesTheOwnRecord) {
  const struct {
    float unit;
    const char* bytes;
  } cases[] = {{kDfUnitQz9qz, "xyz123\r\n"}, {kDfUnitDoppler, "noise\r\nmore noise\r\n"},
               {kDfUnitQz9qz, ""}};
  for (const auto& c : cases) {
    app.dfOnAux = c.unit;
    app.ownReading.clear();
    scriptInput(2) = c.bytes;
    readDfUnit(10);
    EXPECT_EQ(reading(), "") << c.bytes;
  }
}

TEST_F(DfUnitTest, PositionPacketComesForwardAfterTheTransmitPeriod) {
  app.dfOnAux = kDfUnitQz9qz;
  app.auxTransmitPeriod = 60;
  app.positDue = clockSeconds() + 500;
  const float due = app.positDue;
  scriptInput(2) = "H\r\n";
  readDfUnit(30);
  EXPECT_FLOAT_EQ(app.positDue, due);
  scriptInput(2) = "H\r\n";
  readDfUnit(61);
  EXPECT_NEAR(app.positDue, clockSeconds() - 1, 0.1);
}

TEST_F(DfUnitTest, ABacklogIsReadAwayFirst) {
  app.dfOnAux = kDfUnitQz9qz;
  // 300 bytes: 80 are read away at a time while 254 or more wait, leaving 220.
  scriptInput(2) = std::string(140, 'D') + std::string(160, 'L');
  readDfUnit(10);
  EXPECT_EQ(col(Record80(reading()), 53, 55), "270");
}

}  // namespace
