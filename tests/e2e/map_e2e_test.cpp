// The map screen end to end: the real program, run headless on scripts, starts on the map that
// fits its configured view, zooms in powers of two between 0.125 and 8192, keeps a locked map
// while zooming, fits the view to the stations heard with F9, and a new station directory gets
// the default map set.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A configuration with a TNC on COM1: (the script's port) and the map view lat, lon, range.
void writeConfig(const std::string& dir, const std::string& lat, const std::string& lon,
                 const std::string& range) {
  std::vector<std::string> lines = {
      "N0CALL    000000 @000000/3500.00N/10600.00W-Home station",
      "N0CALL    000000 @000000/VEXA 6.2a on line.",
      "MAPLIST.VEX", "COM1:", "TNC", " 0 ", " 0 ", "-1 ", "9600", " 0 ",
      " " + lat + " ", " " + lon + " ", " " + range + " ",
      " 750 , Maximum time period between packets", "RELAY", "",
      " 0 ", " 0 ", "NONE", " 0 ", " 0 ", "4800", " 0 ", " 0 ", " 0 ", " 0 ", " 30 ", " 600 ",
      " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
      "-7 ", " 0 ", "-1 ", " 0 ", " 0 ", " 0 ", " 15 ", " 0 ", " 0 ", " 0 ",
      " 0             0             0             0 ",
  };
  for (int i = 47; i <= 59; ++i) lines.push_back(i == 47 ? "RELAY" : "");
  for (int i = 60; i <= 63; ++i) lines.push_back(" 0  0  0 ");
  writeFileLines(dir + "/CFIG62.VEX", lines);
}

std::vector<std::string> mapFile(const std::string& lat, const std::string& lon,
                                 const std::string& label) {
  return {lat + ", origin", lon + ", origin", "1000, units", "0", "0", "0", "0", "skipped",
          "0,1,6 border", "100,100", "-100,100", "0,-1,0 end", label + "," + lat + "," + lon + ",8192"};
}

void writeMaps(const std::string& dir) {
  fs::create_directories(dir + "/MAPS");
  writeFileLines(dir + "/MAPS/WORLD.MAP", mapFile("0", "0", "World"));
  writeFileLines(dir + "/MAPS/USA.MAP", mapFile("39", "98", "USA"));
  writeFileLines(dir + "/MAPS/ABQ.MAP", mapFile("35.1", "106.6", "Albuquerque"));
  writeFileLines(dir + "/MAPLIST.VEX",
                 {"39.5, latitude", "98.5, longitude", "2048, range", "0, not used", "* BEGIN *",
                  "WORLD.MAP, 0, 0, 10800, world", "USA.MAP, 39, 98, 1800, United States",
                  "ABQ.MAP, 35.1, 106.6, 30, Albuquerque"});
}


class MapE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> run(const std::string& script) {
    const auto result = runScript(dir, "clock 2026-01-15 12:00:00\n" + script);
    EXPECT_EQ(result.exitStatus, 0);
    return screenDumps(result.output);
  }
  std::string dir;
};

}  // namespace

TEST_F(MapE2eTest, StartUpDrawsTheMapThatFitsTheConfiguredView) {
  writeMaps(dir);
  writeConfig(dir, "35.1", "106.6", "8");
  // Row 1 is taken by the TNC start-up note, so the map name is read after a redraw (Home).
  const auto dumps = run("wait 1\nscreen\nkey Home\nscreen\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(contains(dumpRow(dumps[0], 12), "Albuquerque")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[0], 25), "|<-- 8 Statute Mi -->")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[1], 1), "ReDrawing ABQ.MAP")) << dumps[1];
}

TEST_F(MapE2eTest, ZoomKeysKeepThePowersOfTwoInsideTheLimits) {
  writeMaps(dir);
  writeConfig(dir, "35.1", "106.6", "100");  // becomes 64
  std::string script = "wait 1\nscreen\n";
  for (int i = 0; i < 8; ++i) script += "key PgUp\n";
  script += "screen\nkey PgDn\nscreen\n";
  for (int i = 0; i < 6; ++i) script += "key Ctrl-PgDn\n";
  script += "screen\nkey Ctrl-PgUp\nscreen\n";
  const auto dumps = run(script);
  ASSERT_EQ(dumps.size(), 5u);
  const char* ranges[] = {"|<-- 64 Statute Mi -->", "|<-- 8192 Statute Mi -->",
                          "|<-- 4096 Statute Mi -->", "|<-- .125 Statute Mi -->",
                          "|<-- 1 Statute Mi -->"};
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(contains(dumpRow(dumps[i], 25), ranges[i])) << dumps[i];
  EXPECT_TRUE(contains(dumpRow(dumps[1], 1), "ReDrawing WORLD.MAP"));
  EXPECT_TRUE(contains(dumpRow(dumps[3], 1), "ReDrawing ABQ.MAP"));
}

TEST_F(MapE2eTest, LockedMapStaysWhileZooming) {
  writeMaps(dir);
  writeConfig(dir, "35.1", "106.6", "8");
  const auto dumps = run("wait 1\nkey M\nkey L\nkey PgUp\nkey PgUp\nkey Ctrl-PgUp\nscreen\n"
                         "key M\nkey L\nkey Home\nscreen\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(contains(dumpRow(dumps[0], 25), "|<-- 256 Statute Mi -->")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[0], 1), "ReDrawing ABQ.MAP")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[1], 1), "ReDrawing USA.MAP")) << dumps[1];
}

TEST_F(MapE2eTest, F9FitsTheViewToTheStationsHeard) {
  writeMaps(dir);
  writeConfig(dir, "35.1", "106.6", "8");
  // The TNC's start-up output is flushed: the stations come after it.
  const auto dumps = run("wait 5\n"
                         "tnc TEST1>VEXA,RELAY*:!3500.00N/09000.00W-Home of test1\n"
                         "tnc TEST2>VEXA,RELAY*:!3600.00N/08800.00W#Digi of test2\n"
                         "wait 2\nkey F9\nscreen\n");
  ASSERT_EQ(dumps.size(), 1u);
  // Latitude 35-36, longitude 88-90: half spans 0.5 and 1, so the range is 64 around 35.5, 89.
  EXPECT_TRUE(contains(dumpRow(dumps[0], 25), "|<-- 64 Statute Mi -->")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[0], 1), "ReDrawing USA.MAP")) << dumps[0];
}

TEST_F(MapE2eTest, NewStationGetsTheDefaultMapSet) {
  writeConfig(dir, "0", "0", "8192");  // no map centre: the list's default view
  const auto dumps = run("wait 1\nscreen\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(fs::exists(dir + "/MAPLIST.VEX"));
  EXPECT_TRUE(fs::is_directory(dir + "/MAPS"));
  // The default view is the continental United States, with its state names.
  EXPECT_TRUE(contains(dumps[0], "Minnesota")) << dumps[0];
  EXPECT_TRUE(contains(dumpRow(dumps[0], 1), "ReDra")) << dumps[0];
  EXPECT_EQ(dumpRow(dumps[0], 25),
            " ** New station: the default map set (MAPLIST.VEX and MAPS) was copied here **");
}
