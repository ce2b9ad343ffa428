// What the operator sees after a command, the real program run headless on scripts: the map comes
// back whole after the help pages and the CONTROLS items that redraw it, CONTROLS P shows the
// positions list, the status and flag lines show what a command changed, and the screen saver waits
// five minutes from start-up, the help pages lead to the symbol chart, and the last keys that were
// not built do their work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The first row of the map area (2-22) that holds a text, 0 when none does.
int mapRowWith(const std::string& dump, const std::string& text) {
  for (int row = 2; row <= 22; ++row)
    if (contains(dumpRow(dump, row), text)) return row;
  return 0;
}

// A station heard before the command and one heard after it, both after the first beacon exchange
// (which reads the TNC's answers); the own station N0CALL stands at the map centre.
constexpr char kBefore[] = "wait 10\ntnc K1ABC>VEXA:!3510.00N/10620.00W-Fixed site\nwait 2\n";
constexpr char kAfter[] = "tnc K2NEW>VEXA:!3450.00N/10550.00W-New site\nwait 2\n";

using ScreensE2eTest = StationDirectoryTest;

TEST_F(ScreensE2eTest, TheMapComesBackWholeAfterHelpAndTheControlsThatRedrawIt) {
  const struct {
    const char* keys;  // after the map is up with K1ABC on it
  } cases[] = {
      {"key ?\nkey Esc\n"},          // help left with Esc
      {"key F1\nkey Esc\n"},         // the same through F1
      {"key ?\nkey Space\nwait 61\n"}, // a page turned, then left alone until help ends
      {"key C\nkey F\n"},            // CONTROLS Fade
      {"key C\nkey R\n"},            // CONTROLS dR
  };
  for (const auto& c : cases) {
    const auto run = runScript(dir, std::string(kBefore) + c.keys + "wait 1\nscreen\n" + kAfter +
                                        "screen\nquit\n");
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 2u) << c.keys << run.output;
    const std::string& shown = dumps[0];
    // The cursor read-out, the stations and the own station are drawn again.
    EXPECT_TRUE(contains(dumpRow(shown, 1), "Rng  64 Miles")) << c.keys << shown;
    EXPECT_EQ(dumpRow(shown, 2), " Lat  3500.00N") << c.keys << shown;
    EXPECT_NE(mapRowWith(shown, "K1ABC"), 0) << c.keys << shown;
    EXPECT_NE(mapRowWith(shown, "N0CALL"), 0) << c.keys << shown;
    // The map is the screen again: a station heard afterwards is plotted on it.
    EXPECT_NE(mapRowWith(dumps[1], "K2NEW"), 0) << c.keys << dumps[1];
  }
}

TEST_F(ScreensE2eTest, ControlsPositionFilterShowsThePositionsList) {
  const auto run = runScript(dir, std::string(kBefore) + "key C\nkey P\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u) << run.output;
  // The list replaces the map, both stations on it, its banner telling the filter is now off.
  EXPECT_TRUE(contains(dumpRow(dumps[0], 2), "P-Filter=30 ft")) << dumps[0];
  EXPECT_EQ(dumpRow(dumps[0], 6).substr(0, 10), "N0CALL    ") << dumps[0];
  EXPECT_EQ(dumpRow(dumps[0], 7).substr(0, 10), "K1ABC     ") << dumps[0];
  EXPECT_EQ(mapRowWith(dumps[0], "Albuquerque"), 0) << dumps[0];  // the map is gone
}

TEST_F(ScreensE2eTest, StatusAndFlagLinesShowWhatACommandChanged) {
  const struct {
    const char* keys;
    const char* options;
    int row;
    const char* shown;
  } cases[] = {
      {"key C\nkey H\n", "", 23, "| MYA ECHO "},               // the TNC's alias on HF
      {"key C\nkey H\n", "", 24, "| HF  |"},
      {"key C\nkey W\nkey S\nline 20\n", "", 23, "| 20 | P-rate"},  // Morse speed
      {"key C\nkey W\nkey E\n", "", 24, "| CW |"},
      {"key C\nkey F\n", "", 23, "| TNC | ScrnSvr"},           // the map redrawn, then the lines
      {"key C\nkey F\n", "", 24, "|fade|"},
      {"key Alt-I\n", "--tnc NONE", 23, "| MYA RELAY "},           // the TNC set up for the first time
  };
  for (const auto& c : cases) {
    const auto run = runScript(dir, std::string("wait 10\n") + c.keys + "wait 5\nscreen\nquit\n",
                               c.options);
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 1u) << c.keys << run.output;
    EXPECT_TRUE(contains(dumpRow(dumps[0], c.row), c.shown)) << c.keys << dumps[0];
  }
}

TEST_F(ScreensE2eTest, ScreenSaverCountsTheIdleTimeFromStartUp) {
  auto config = stationConfigLines("COM1:");
  config[39] = "-1 ";  // line 40: the screen saver on
  writeFileLines(dir + "/CFIG62.VEX", config);
  const struct {
    const char* script;
    bool saved;
  } cases[] = {
      {"wait 30\n", false},
      {"wait 310\n", true},
      {"wait 200\nkey Tab\nwait 200\n", false},  // a key starts the count again
      {"wait 200\nkey Tab\nwait 310\n", true},
  };
  for (const auto& c : cases) {
    const auto run = runScript(dir, std::string(c.script) + "screen\nquit\n");
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 1u) << c.script << run.output;
    EXPECT_EQ(dumpRow(dumps[0], 1).rfind("ScrnSaved...", 0) == 0, c.saved) << c.script << dumps[0];
  }
}

TEST_F(ScreensE2eTest, TheSymbolChartIsReachedFromTheHelpPages) {
  const auto run = runScript(dir, "wait 10\nkey ?\nkey Space\nkey S\nscreen\nkey x\nscreen\n"
                                  "key Esc\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  EXPECT_EQ(dumpRow(dumps[0], 1), "ASCII ORDER OF") << dumps[0];
  EXPECT_EQ(dumpRow(dumps[0], 2), "VEXA  SYMBOLS:") << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[1], 1), "VEXA HELP  page 2 of")) << dumps[1];  // back
  EXPECT_TRUE(contains(dumpRow(dumps[2], 1), "Rng  64 Miles")) << dumps[2];        // then the map
}

// No key says "Not yet built" any more: the last two that did, Alt-A and Alt-F, do their work from
// the map (outside DX mode Alt-A switches the AMTOR form, Alt-F asks for the filter and shows ALL).
TEST_F(ScreensE2eTest, TheLastKeysNotBuiltDoTheirWork) {
  const auto run = runScript(dir, "wait 10\nkey Space\nkey Alt-A\nwait 1\nscreen\n"
                                  "key Space\nkey Alt-F\nkey V\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 2u) << run.output;
  EXPECT_TRUE(contains(dumpRow(dumps[0], 1), " AMTOR MODE ")) << dumps[0];
  EXPECT_EQ(dumpRow(dumps[1], 2), "    ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT") << dumps[1];
  for (const std::string& dump : dumps) EXPECT_FALSE(contains(dump, "Not yet built")) << dump;
}

}  // namespace
