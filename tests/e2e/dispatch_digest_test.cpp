// What a run of recorded traffic leaves behind, pinned down to the last pixel: every line of a
// traffic file goes through the whole dispatcher (lists, decoders, the map or the list screen on
// display), and digests of the framebuffer, the text grid (character and colours of every cell)
// and the station lists, taken every 250 lines, must equal the digests recorded here. A change
// to how the screen is drawn or the lists are kept must leave all three as they are; a change
// that alters what is shown on purpose records the new digests, which a failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

namespace {

// FNV-1a over bytes, continued from an earlier digest.
uint64_t digestBytes(uint64_t digest, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * 0x100000001b3ull;
  return digest;
}
template <typename T>
uint64_t digestOf(uint64_t digest, const T& value) {
  return digestBytes(digest, &value, sizeof value);
}
// A station list entry by entry in index order (the bytes of the array it once was).
template <typename List>
uint64_t digestOfList(uint64_t digest, const List& list) {
  for (const auto& entry : list) digest = digestOf(digest, entry);
  return digest;
}

uint64_t pixelDigest(uint64_t digest) {
  return digestBytes(digest, framebuffer(), static_cast<size_t>(screenHeight()) * kScreenWidth);
}

uint64_t gridDigest(uint64_t digest) {
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const ConsoleState& c = consoleState();
      const uint8_t bytes[3] = {static_cast<uint8_t>(c.rowText[row - 1][column - 1]),
                                c.cellForeground[row - 1][column - 1], c.cellBackground[row - 1][column - 1]};
      digest = digestBytes(digest, bytes, sizeof bytes);
    }
  }
  return digestOf(digest, textCursorRow() * 100 + textCursorColumn());
}

uint64_t listDigest(uint64_t digest) {
  digest = digestOfList(digest, app.latestList);
  digest = digestOfList(digest, app.allList);
  digest = digestOfList(digest, app.plist);
  digest = digestOfList(digest, app.rawHeaders);
  for (int hour = 0; hour < kHeardHours; ++hour)
    for (int station = 0; station < kHeardRows; ++station)
      digest = digestOf(digest, static_cast<int16_t>(heardCount(station, hour)));
  digest = digestOfList(digest, app.specialMark);
  digest = digestOfList(digest, app.trackHistory);
  digest = digestOf(digest, app.viewRing);
  for (int count : {app.latestCount, app.allCount, app.plistCount, app.trackCount, app.heardHour,
                    app.viewRingIndex, app.trackedIndex, app.alarmIndex})
    digest = digestOf(digest, count);
  return digest;
}

std::vector<std::string> trafficLines(const std::string& name) {
  return readFileLines(std::string(VEXA_TEST_DIR) + "/packets/data/" + name);
}

struct Digests {
  uint64_t pixels, grid, lists;
  bool operator==(const Digests&) const = default;
};

struct TrafficRun {
  const char* name;
  const char* file;
  const char* screen;        // MAP, LSL, POSITS, VIEW or OTHR
  bool everyDestination;     // beacons not shown: every destination accepted
  const char* display;       // EGA, CGA (640 x 200, 16 colours) or MONO (640 x 200, 2 colours)
  Digests recorded;
};

// The digests as recorded (the same for every build of the program).
const TrafficRun kRuns[] = {
    {"map", "traffic.txt", "MAP", false, "EGA", {0x2a214db68720b6d8ull, 0x6920f6ee89340b77ull, 0xea4c68c1cf84ab1eull}},
    {"map_every_destination", "traffic.txt", "MAP", true, "EGA", {0xa44aeb0f7733e138ull, 0x615e3b3a45ec3fecull, 0x71896eaf2abb5bd6ull}},
    {"map_todays_forms", "traffic_today.txt", "MAP", true, "EGA", {0xf96900eb4fd37f94ull, 0xf537878837386115ull, 0xc81c4fc083c15a19ull}},
    {"latest", "traffic.txt", "LSL", false, "EGA", {0x292e12d49c4b6341ull, 0xc9448bef6181740bull, 0xea4c68c1cf84ab1eull}},
    {"positions", "traffic.txt", "POSITS", false, "EGA", {0xd7bacb51a363f3f8ull, 0xc07d9b86dc573b9eull, 0xea4c68c1cf84ab1eull}},
    {"view", "traffic.txt", "VIEW", false, "EGA", {0xa469a377787566cdull, 0xcd84d7e88686d6f5ull, 0xea4c68c1cf84ab1eull}},
    {"other_screen", "traffic.txt", "OTHR", false, "EGA", {0x4c23c8beb6df07a4ull, 0xf57de5016fdfcf13ull, 0xea4c68c1cf84ab1eull}},
    {"map_cga", "traffic.txt", "MAP", false, "CGA", {0xc76b8d5f9295248cull, 0x35b74ca54dc0127eull, 0xea4c68c1cf84ab1eull}},
    {"latest_mono", "traffic.txt", "LSL", false, "MONO", {0xab0ffe39a070f4f4ull, 0xc9448bef6181740bull, 0xea4c68c1cf84ab1eull}},
    {"other_screen_todays_forms", "traffic_today.txt", "OTHR", true, "EGA", {0x169850a4f121727full, 0x65669ac167e6b5f8ull, 0xc81c4fc083c15a19ull}},
};

void PrintTo(const TrafficRun& run, std::ostream* out) { *out << run.name; }

class DispatchDigestTest : public StationListTest, public ::testing::WithParamInterface<TrafficRun> {
 protected:
  void SetUp() override {
    StationListTest::SetUp();
    ASSERT_GT(copyDefaultMapSet(defaultMapSetDirectory()).copied, 0);
    app.myCall = "N0CALL   ";
    app.beepsOff = true;
    app.cursorLat = 35;
    app.cursorLon = 106;
    app.mapView = MapView{35, 106, 64};
    readMapList();
  }

  // The screen a run starts on; the map is loaded and shown first in every case.
  static void showScreen(const std::string& screen) {
    app.mapView = MapView{35, 106, 64};
    selectMap();
    if (screen == "LSL") showLatestScreen();
    if (screen == "POSITS") showPositScreen();
    if (screen == "VIEW") showViewScreen();
    if (screen == "OTHR") {
      clearScreen();
      app.currentScreen = "OTHR";
      drawStatusLine();
    }
  }
};

TEST_P(DispatchDigestTest, ScreenAndListsAfterRecordedTrafficAreAsRecorded) {
  const TrafficRun& run = GetParam();
  consoleState().options.cga = std::string(run.display) != "EGA";
  consoleState().options.mono = std::string(run.display) == "MONO";
  probeDisplay();
  const std::vector<std::string> lines = trafficLines(run.file);
  ASSERT_GT(lines.size(), 1000u) << run.file;
  app.beaconsShown = !run.everyDestination;
  showScreen(run.screen);
  Digests got{0xcbf29ce484222325ull, 0xcbf29ce484222325ull, 0xcbf29ce484222325ull};
  for (size_t i = 0; i < lines.size(); ++i) {
    processMonitorLine(lines[i]);
    // Half-way the map is drawn again whole, with every station on it.
    if (i == lines.size() / 2 && app.currentScreen == "MAP") showMapScreen();
    if (i % 250 == 249 || i + 1 == lines.size()) {
      got.pixels = pixelDigest(got.pixels);
      got.grid = gridDigest(got.grid);
      got.lists = listDigest(got.lists);
    }
  }
  EXPECT_EQ(got.pixels, run.recorded.pixels) << "the pixels differ";
  EXPECT_EQ(got.grid, run.recorded.grid) << "the text grid differs";
  EXPECT_EQ(got.lists, run.recorded.lists) << "the lists differ";
  if (!(got == run.recorded)) {
    std::printf("    {\"%s\", \"%s\", \"%s\", %s, \"%s\", {0x%016llxull, 0x%016llxull, 0x%016llxull}},\n",
                run.name, run.file, run.screen, run.everyDestination ? "true" : "false",
                run.display, static_cast<unsigned long long>(got.pixels), static_cast<unsigned long long>(got.grid),
                static_cast<unsigned long long>(got.lists));
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, DispatchDigestTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<TrafficRun>& info) { return std::string(info.param.name); });

}  // namespace
