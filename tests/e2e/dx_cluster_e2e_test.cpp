// The DX cluster mode through the real program, run headless on scripts: cluster spots fill the
// ALL screen and put the spotted stations on the world map, the HF band filter (Alt-F) keeps a
// 2 m spot off the map and out of the Morse announcements, the DX calls list (Alt-A) prints the
// prefixes on the map, and the cluster's mail listing is on the D screen, newest first.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

using DxClusterE2eTest = StationDirectoryTest;

namespace {

// The first row of the map area (2-22) that holds a text, 0 when none does.
int mapRowWith(const std::string& dump, const std::string& text) {
  for (int row = 2; row <= 22; ++row)
    if (contains(dumpRow(dump, row), text)) return row;
  return 0;
}

// CONTROLS DX (the world map at 8192 miles, Morse on), then the map drawn for it.
constexpr char kDxMode[] = "wait 10\nkey C\nkey D\nwait 5\nkey Space\nwait 1\n";

const std::vector<std::string> kSpots = {
    "DX de K1TTT:     14025.0  JA1ABC       cw up 1                        1234Z",
    "DX de DL1XX:     14025.0  W3LPL        cq contest                     1300Z",
    "DX de VE7CC:     28074.0  VE7XYZ       FT8                            1236Z",
    "DX de DL1XX:      7005.0  3B8CF        IOTA AF-049                    1237Z",
    "DX de OH2BH:     21025.0  OH0XX        JP90                           1239Z",
};

std::string spotLines(const std::vector<std::string>& spots) {
  std::string script;
  for (const std::string& spot : spots) script += "tnc DXCLUS>N0CALL:" + spot + "\n";
  return script;
}

// The 800 Hz tone lines of a `tones` output.
int morseUnits(const std::string& output) {
  std::istringstream lines(output);
  int units = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("tone 800 ", 0) == 0) ++units;
  return units;
}

}  // namespace

TEST_F(DxClusterE2eTest, SpotsFillTheAllScreenAndTheWorldMap) {
  const auto run = runScript(dir, std::string(kDxMode) + spotLines(kSpots) + "wait 40\nscreen\n"
                                      "key A\nscreen\nquit\n");
  EXPECT_EQ(run.exitStatus, 0);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 2u) << run.output;
  const std::string& map = dumps[0];
  EXPECT_TRUE(contains(dumpRow(map, 1), "Rng8192 Miles")) << map;
  // Every spotted station is on the map: Japan right of China, the US call area 3 east of the own
  // station in New Mexico, British Columbia north-west of it, Mauritius in the Indian Ocean.
  const int ja = mapRowWith(map, "JA1ABC"), w3 = mapRowWith(map, "W3LPL");
  const int ve7 = mapRowWith(map, "VE7XYZ"), mauritius = mapRowWith(map, "3B8CF");
  ASSERT_TRUE(ja && w3 && ve7 && mauritius && mapRowWith(map, "OH0XX")) << map;
  EXPECT_GT(dumpRow(map, ja).find("JA1ABC"), dumpRow(map, mapRowWith(map, "China")).find("China"));
  EXPECT_GT(dumpRow(map, w3).find("W3LPL"), dumpRow(map, mapRowWith(map, "N0CALL")).find("N0CALL"));
  EXPECT_LT(ve7, mapRowWith(map, "N0CALL")) << map;
  EXPECT_GT(mauritius, mapRowWith(map, "Jakarta")) << map;
  // The newest spot stands on row 23 off the ALL screen.
  EXPECT_EQ(dumpRow(map, 23), kSpots.back());

  const std::string& all = dumps[1];
  EXPECT_TRUE(contains(dumpRow(all, 2), "ALL DX SPOTS, ANNOUNCEMENTS & WEATHER")) << all;
  EXPECT_EQ(dumpRow(all, 4), "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME");
  for (size_t i = 0; i < kSpots.size(); ++i) EXPECT_EQ(dumpRow(all, 7 + static_cast<int>(i)), kSpots[i]) << all;
}

TEST_F(DxClusterE2eTest, HfFilterKeepsTheTwoMetreSpotOffTheMapAndSilent) {
  const std::vector<std::string> spots = {
      "DX de W3LPL:    144300.0  W1XYZ        tropo                          1235Z",
      "DX de K1TTT:     14025.0  HL5ABC       cw                             1240Z",
  };
  const auto run = runScript(dir, std::string(kDxMode) + "key Alt-F\nkey H\nwait 1\nscreen\n" +
                                      spotLines(spots) + "wait 30\nscreen\n"
                                      "tones\nkey Space\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  EXPECT_TRUE(contains(dumpRow(dumps[0], 2), " HF  spots only!")) << dumps[0];
  // Both spots are in ALL; only the HF one is on the map and in Morse.
  EXPECT_EQ(dumpRow(dumps[1], 7), spots[0]) << dumps[1];
  EXPECT_EQ(dumpRow(dumps[1], 8), spots[1]) << dumps[1];
  EXPECT_NE(mapRowWith(dumps[2], "HL5ABC"), 0) << dumps[2];
  EXPECT_EQ(mapRowWith(dumps[2], "W1XYZ"), 0) << dumps[2];
  // Only HL5ABC was played, at 15 words a minute (one tick a unit): H 4, L 6, 5 5, A 4, B 6,
  // C 8 tone units.
  EXPECT_EQ(morseUnits(run.output), 33) << run.output;
  EXPECT_TRUE(contains(run.output, "tone 800 1 ")) << run.output;
}

TEST_F(DxClusterE2eTest, PrefixListAndMailListing) {
  const auto run = runScript(
      dir, std::string(kDxMode) + "key Alt-A\nwait 1\nscreen\n"
               "tnc 1234       345    ALL       W1AW  12-Jan 1234Z Contest rules\n"
               "tnc DXCLUS>N0CALL:1240      1200    DX        K1XX  13-Jan 0815Z 3B8 QSL route\n"
               "wait 10\nkey D\nscreen\nkey C\nkey D\nwait 2\nkey Alt-A\nwait 1\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  // The prefixes stand on the world map: Svalbard far north, Bouvet far south, Chatham at the date
  // line's west edge; the new station got the shipped table.
  const int svalbard = mapRowWith(dumps[0], "JW"), bouvet = mapRowWith(dumps[0], "3Y");
  ASSERT_TRUE(svalbard && bouvet) << dumps[0];
  EXPECT_LT(svalbard, bouvet);
  EXPECT_LT(dumpRow(dumps[0], mapRowWith(dumps[0], "ZL7")).find("ZL7"), 8u) << dumps[0];
  EXPECT_EQ(readFileBytes(dir + "/dxcalls.dat"), readFileBytes(std::string(VEXA_TEST_DIR) + "/../data/dx/dxcalls.dat"));

  // The listing after 6 quiet seconds, newest message first.
  EXPECT_EQ(dumpRow(dumps[1], 2), "     DX Active MAIL MESSAGES accumulated") << dumps[1];
  EXPECT_EQ(dumpRow(dumps[1], 7), "1240      1200    DX        K1XX  13-Jan 0815Z 3B8 QSL route");
  EXPECT_EQ(dumpRow(dumps[1], 8), "1234       345    ALL       W1AW  12-Jan 1234Z Contest rules");

  // Outside DX mode Alt-A switches the AMTOR form on.
  EXPECT_TRUE(contains(dumpRow(dumps[2], 1), " AMTOR MODE ")) << dumps[2];
  EXPECT_EQ(mapRowWith(dumps[2], "JW"), 0) << dumps[2];
}
