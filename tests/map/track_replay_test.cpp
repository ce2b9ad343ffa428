// The track replay: the records of the memory or of a file drawn on the map one by one, the
// callsign filter and the station it follows, the pace, pausing and quitting, and what the replay
// leaves behind.
#include "map/track_replay.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/text.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class TrackReplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    writeEmptyWorldMap(dir);
    app.stampDigits = "151200";
    app.receiveStamp = "151200 ";
    readMapList();
    app.mapView = MapView{35, 106, 64};
    selectMap();
  }
  // A track record of a call at a position (degrees), moving east.
  static std::string record(const std::string& call, float lat, float lon) {
    return stationKey(call) + "151200 @151200/" + positionText(lat, lon) + ">090/020";
  }
  // The track memory of these records.
  static void memory(const std::vector<std::string>& records) {
    for (size_t i = 0; i < records.size(); ++i) app.trackHistory[i + 1].assign(records[i]);
    app.trackCount = static_cast<int>(records.size());
  }
  // Whether the replay's colour (cyan) is drawn within 3 pixels of a position.
  static bool drawnAt(float lat, float lon) {
    const int x = mapPixel(lonToX(lon)), y = mapPixel(latToY(lat));
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (getPoint(x + dx, y + dy) == 11) return true;
    return false;
  }
  // Runs the memory replay with the keys given (the filter line first); returns the seconds it took.
  static float replay(const std::string& filter, const std::string& keys = "") {
    typeLine(filter);
    typeKeys(keys);
    const float start = clockSeconds();
    replayTracks();
    return clockSeconds() - start;
  }
};

// Each shown record costs one pause of 0.4 s (the clock's ticks round it up a little).
void expectShown(float seconds, int records, float pace = 0.4f) {
  EXPECT_GE(seconds, records * pace - 0.01f);
  EXPECT_LT(seconds, records * (pace + 0.06f) + 0.01f);
}

TEST_F(TrackReplayTest, TheMemoryIsShownRecordByRecordAndTheReplayEnds) {
  std::vector<std::string> records;
  for (int i = 0; i < 5; ++i) records.push_back(record("K0ABC-9", 35.0f + 0.05f * i, 106.2f - 0.1f * i));
  memory(records);
  expectShown(replay(""), 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(drawnAt(35.0f + 0.05f * i, 106.2f - 0.1f * i)) << i;
  EXPECT_EQ(screenRow(25), records[4]);  // the last record shown stays on row 25
  EXPECT_EQ(screenRow(1).substr(50), " **** REPLAYING TRACKS ***");
  EXPECT_EQ(screenRow(24), "");  // the command line is gone
  EXPECT_TRUE(app.drEnabled);   // restored
  EXPECT_EQ(app.cursorLat, app.mapView.latitude);

  memory({});
  expectShown(replay(""), 0);
}

TEST_F(TrackReplayTest, APartOfACallShowsEveryMatchAndAWholeCallIsFollowed) {
  // 1.3 degrees east of the centre is on screen at 64 miles, but outside the window the map keeps
  // a followed station in.
  memory({record("W3ABC", 35.1f, 104.7f), record("K0XYZ", 35.2f, 106.1f), record("W3DEF-9", 34.9f, 106.3f)});
  expectShown(replay("w3"), 2);
  EXPECT_EQ(app.mapView, (MapView{35, 106, 64}));
  EXPECT_TRUE(drawnAt(34.9f, 106.3f));
  EXPECT_FALSE(drawnAt(35.2f, 106.1f));

  expectShown(replay("W3ABC"), 1);
  EXPECT_NE(app.mapView, (MapView{35, 106, 64}));  // it left the window: the map followed it
  EXPECT_NEAR(app.mapView.latitude, 35.1f, 0.001f);
}

TEST_F(TrackReplayTest, PauseFastSlowAndQuit) {
  std::vector<std::string> records;
  for (int i = 0; i < 4; ++i) records.push_back(record("K0ABC", 35.0f, 106.0f - 0.1f * i));
  memory(records);
  const struct {
    const char* name;
    const char* keys;
    float expected;  // seconds: 0.4 (or 0.1) per record shown, a paused record shown again
    int waits;
    size_t lastShown;  // the record on row 25 at the end
  } cases[] = {
      {"fast then slow", "FS", 0.1f + 0.4f * 3, 4, 3},
      {"pause, a key, pause again", "PXP", 0.4f * 6, 6, 3},
      {"quit while paused", "PQ", 0.4f, 1, 0},
      {"quit", "xQ", 0.4f, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float took = replay("", c.keys);
    EXPECT_GE(took, c.expected - 0.01f);
    EXPECT_LT(took, c.expected + 0.06f * c.waits + 0.01f);
    EXPECT_EQ(screenRow(25), records[c.lastShown]);
    EXPECT_FALSE(keyWaiting());
  }
}

TEST_F(TrackReplayTest, AZoomKeyRedrawsAroundTheRecordAndTheReplayGoesOn) {
  memory({record("K0ABC", 35.3f, 105.8f), record("K0ABC", 35.3f, 105.7f)});
  typeLine("");
  consoleState().keys.push_back(extendedKey(scan::kPgDn));
  replayTracks();
  EXPECT_EQ(app.mapView.range, 32);
  EXPECT_NEAR(app.mapView.latitude, 35.3f, 0.001f);
  EXPECT_NEAR(app.mapView.longitude, 105.8f, 0.001f);
  EXPECT_TRUE(drawnAt(35.3f, 105.7f));  // the next record over the new map
}

// A file of records replays in its order, a line at a time; the records of the file are not the
// memory's.
TEST_F(TrackReplayTest, AFileIsReplayedLineByLine) {
  fs::create_directories(dir + "/HSTS");
  writeFileLines(dir + "/HSTS/TK151200.HST",
                 {record("N5AAA", 35.1f, 106.1f), record("N5AAA", 35.15f, 106.0f), record("N5AAA", 35.2f, 105.9f)});
  memory({record("K0ABC", 35.0f, 106.0f)});
  typeLine("TK151200");
  typeLine("");
  const float start = clockSeconds();
  EXPECT_TRUE(replayFromFile());
  expectShown(clockSeconds() - start, 3);
  EXPECT_TRUE(drawnAt(35.15f, 106.0f));
  EXPECT_EQ(screenRow(25), record("N5AAA", 35.2f, 105.9f));

  typeLine("missing");
  EXPECT_FALSE(replayFromFile());
  EXPECT_EQ(screenRow(23), " FILE ERROR!");
}

}  // namespace
