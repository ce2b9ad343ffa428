// The PLOTS overlays and the Morse sender through the real program, run headless on scripts: grid
// squares, range rings and the CAP grid drawn from the MAP menu over the default maps, and the CW
// COMMANDS Test played at the speed set with Setspeed, timed through the script's `tones`.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

using OverlaysE2eTest = StationDirectoryTest;

namespace {

}  // namespace

TEST_F(OverlaysE2eTest, PlotsMenuDrawsGridSquaresRangeRingsAndTheCapGrid) {
  // The fixture's view: 35 N, 106 W at 64 miles, the cursor on the centre; the new station gets
  // the default maps and the chart table.
  const auto run = runScript(dir, "wait 1\nkey M\nkey P\nkey G\nscreen\n"
                                  "key 8\nkey M\nkey P\nkey R\nscreen\n"
                                  "key Esc\nkey M\nkey P\nkey C\nscreen\nquit\n");
  EXPECT_EQ(run.exitStatus, 0);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  // 106 W is the west edge of square DM75, so its first subsquare.
  EXPECT_EQ(dumpRow(dumps[0], 4).substr(0, 15), " Grid-SQ DM75aa") << dumps[0];
  // 8 moved the cursor 20 pixels north: 20 / 156.25 degrees, 9 miles at 73 a degree.
  EXPECT_EQ(dumpRow(dumps[1], 4).substr(0, 13), " B/R 000 9 mi") << dumps[1];
  // Albuquerque's chart: 28 columns; the cell north-west of the centre (row 4, column 12) is 96,
  // its number just left of the centre (column 37 on) in the text row of the centre (175 / 14 -
  // 1, rounded to even).
  ASSERT_GE(dumpRow(dumps[2], 12).size(), 39u) << dumps[2];
  EXPECT_EQ(dumpRow(dumps[2], 12).substr(36, 3), " 96") << dumps[2];
  EXPECT_TRUE(contains(dumpRow(dumps[2], 14), " 124  125")) << dumps[2];
}

TEST_F(OverlaysE2eTest, CwTestPlaysTheCallAtTheSpeedSet) {
  // Transmissions off first, so that only the Morse sounds; then speed 20 (0.75 ticks a unit).
  const std::string quiet = "key C\nkey X\nwait 12\ntones\n";
  const auto before = runScript(dir, quiet + "quit\n");
  const auto run = runScript(dir, quiet + "key C\nkey W\nkey S\nline 20\n"
                                          "key C\nkey W\nkey T\nwait 30\ntones\nscreen\nquit\n");
  ASSERT_EQ(run.output.substr(0, before.output.size()), before.output);
  std::istringstream lines(run.output.substr(before.output.size()));
  std::vector<double> starts;
  for (std::string line; std::getline(lines, line) && line.rfind("tone ", 0) == 0;) {
    double start = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tone 800 0.75 %lf", &start), 1) << line;
    starts.push_back(start);
  }
  // "test de N0CALL": T "-" E "." S "..." T "-", a word space, D "-.." ...: tone units at 0, 1, 2
  // (the dash of T), 6 (E), 10, 12, 14 (S), 18, 19, 20 (T), then D at 35, after 3 + 8 + 3 silent.
  const int units[] = {0, 1, 2, 6, 10, 12, 14, 18, 19, 20, 35, 36, 37};
  ASSERT_GT(starts.size(), std::size(units));
  const double unit = 0.75 / 18.2;
  for (size_t i = 0; i < std::size(units); ++i)
    EXPECT_NEAR(starts[i] - starts[0], units[i] * unit, 0.006) << i;
  // T E S T, D E, N 0 C A L L: 3+1+3+3 + 5+1 + 4+15+8+4+6+6 tone units in all.
  EXPECT_EQ(starts.size(), 59u);
  // The status line shows the speed.
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(contains(dumpRow(dumps[0], 23), "| 20 |")) << dumps[0];
}
