// Power-height-gain codes: the dialog's answers turned into a code, the dialog on a record, the
// code a station is drawn with, the range of a code in each plot mode, and the DFS colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "df/phg.h"
#include "support/test_support.h"

namespace {

using PhgTest = StationListTest;

TEST_F(PhgTest, AnswersGiveTheCode) {
  const struct {
    PhgMode mode;
    const char* power;
    const char* height;
    const char* gain;
    const char* direction;
    const char* code;
  } cases[] = {
      {PhgMode::PowerHeightGain, "", "", "", "", "PHG3130"},          // Enter four times
      {PhgMode::PowerHeightGain, "50", "160", "6", "90", "PHG7462"},  // sqrt 50, log2 16, 90 / 45
      {PhgMode::PowerHeightGain, "10", "20", "3", "0", "PHG3130"},    // the defaults the text names
      {PhgMode::PowerHeightGain, "1000", "20000", "15", "360", "PHG9998"},  // held at 9, 360 is 8
      {PhgMode::PowerHeightGain, "0", "0", "0", "", "PHG0000"},
      {PhgMode::PowerHeightGain, "-5", "-20", "-3", "-90", "PHG0000"},
      {PhgMode::PowerHeightGain, "25", "5", "2.6", "10", "PHG5030"},  // below 10 ft: 0; 10 deg: omni
      {PhgMode::PowerHeightGain, "4", "28", "", "67", "PHG2131"},     // log2 2.8 + .5 = 1.98; 67/45 + .5
      {PhgMode::PowerHeightGain, "4", "29", "", "68", "PHG2232"},
      {PhgMode::SignalStrength, "", "", "", "", "DFS0130"},           // not heard
      {PhgMode::SignalStrength, "7", "40", "6", "180", "DFS7264"},
      {PhgMode::SignalStrength, "12", "", "", "", "DFS9130"},
      {PhgMode::SignalStrength, "-3", "", "", "", "DFS0130"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(phgCodeFromAnswers(c.mode, c.power, c.height, c.gain, c.direction), c.code)
        << c.power << " " << c.height << " " << c.gain << " " << c.direction;
}

TEST_F(PhgTest, DialogWritesColumns45To52) {
  Record80 record("N0CALL    151200 @151200/3500.00N/10600.00W-Home station");
  typeKeys("\r\r\r\r");
  enterPowerHeightGain(PhgMode::PowerHeightGain, record);
  EXPECT_EQ(record.trimmed(), "N0CALL    151200 @151200/3500.00N/10600.00W-PHG3130/tion");
  EXPECT_EQ(screenRow(23), "");  // the prompt box is cleared
  typeLine("50");
  typeLine("160");
  typeLine("6");
  typeLine("90");
  enterPowerHeightGain(PhgMode::PowerHeightGain, record);
  EXPECT_EQ(col(record, 45, 52), "PHG7462/");
}

TEST_F(PhgTest, CodeAStationIsDrawnWith) {
  const struct {
    const char* fromSymbol;  // the record from column 44
    const char* code;
  } cases[] = {
      {"-Home", "PHG3130"},
      {">090/045/moving", "PHG3020"},   // course and speed
      {"-PHG5362/club", "PHG5362"},
      {"-Pwr2451/older form", "PHG2451"},
      {"_090/005g010t045", "PHG3130"},  // a weather station, whatever its wind field
      {"_c220s004g005t077", "PHG3130"},
      {"\\DFS2360/000/000/", "DFS2360"},
      {"\\000/000/135/905/DF-BRG/QAL", "PHG5230"},
      {"\\PHG7462/", "PHG5230"},        // a DF station's PHG code is not used
      {"-DFS2360/000/000/", "PHG3130"},  // a DFS code only counts on a DF station
  };
  for (const auto& c : cases) {
    Record80 record("K1ABC     151200 @151200/3500.00N/10600.00W");
    setCol(record, 44, c.fromSymbol);
    EXPECT_EQ(stationPhgCode(record), c.code) << c.fromSymbol;
  }
}

TEST_F(PhgTest, RangeOfACode) {
  const struct {
    const char* code;
    int mode;
    float miles;
    float direction;
  } cases[] = {
      {"PHG5230", kPlotPhg, 11.24f, 0},     // 25 W, 40 ft, 10^0.3
      {"PHG3130", kPlotPhg, 6.16f, 0},      // 9 W, 20 ft
      {"PHG5232", kPlotPhg, 11.24f, 90},    // toward the east
      {"PHG5238", kPlotAfterDfs, 11.24f, 360},
      {"PHG0000", kPlotPhg, 2.0f, 0},       // 0 W counts 0.8
      {"PHG5230", kPlotOff, 0, 0},          // no plot, no range
      {"DFS9130", kPlotDfsPass, 2.11f, 0},  // 10 / 81 W: the smallest
      {"DFS0130", kPlotDfsPass, 6.68f, 0},  // not heard: 12.5 W, the largest
      {"DFS9130", kPlotPhg, 6.32f, 0},      // outside the DFS pass: 10 W
      {"PHGx1z0", kPlotPhg, 2.83f, 0},      // characters that are no digits count 0
  };
  for (const auto& c : cases) {
    const PhgRange r = phgRange(c.code, c.mode);
    EXPECT_NEAR(r.miles, c.miles, 0.01) << c.code << " mode " << c.mode;
    EXPECT_FLOAT_EQ(r.direction, c.direction) << c.code;
  }
}

TEST_F(PhgTest, DfsColoursBySignalStrength) {
  const int colours[] = {8, 1, 9, 7, 3, 11, 5, 13, 4, 12};
  for (int s = 0; s <= 9; ++s) EXPECT_EQ(dfsColour(s), colours[s]) << s;
}

}  // namespace
