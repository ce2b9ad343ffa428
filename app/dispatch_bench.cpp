// The dispatcher benchmark. The station is N0CALL on the default map set, its sounds and its logs
// (track histories, beacon logs) off. The file is dispatched once untimed, so that the lists stand
// as full as at a station that has been on the air a while; the view is then centred on the
// middle of the stations at 64 miles and the screen drawn (the map with every station, or the
// status lines of a screen without a list), and the file is dispatched again, block by block,
// timing only the dispatch.
#include "app/dispatch_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/station_display.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "files/data_files.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "nav/position_text.h"
#include "nav/time_stamp.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"

namespace {

constexpr size_t kBlockLines = 4096;  // lines read from the file at a time
constexpr float kViewRange = 64;      // miles

long gErrors = 0;          // errors raised during the timed run
std::map<int, long> gCodes;  // how often each error code came
void countError(int code) {
  app.lastErrorCode = code;
  ++gErrors;
  ++gCodes[code];
}

void prepareStation(const DispatchBenchOptions& options) {
  resetAppState();
  probeDisplay();
  clearScreen();
  buildTimeStamp();
  app.myCall = "N0CALL   ";
  app.plist[0].assign("N0CALL    " + app.receiveStamp + app.ownTimeStamp + std::string(kUnknownPosition) + "-");
  app.latestList[0].assign("N0CALL    " + app.receiveStamp + app.ownTimeStamp + "VEXA on line");
  app.beepsOff = true;
  // The clock stands still while the file runs: logs kept on would rewrite one ever longer file.
  app.logEnabled = false;
  app.beaconsShown = !options.everyDestination;
  makeDataFolders();
  copyDefaultMapSet(defaultMapSetDirectory());
  readMapList();
  clearScreen();
  app.currentScreen = "OTHR";
}

// The view centred on the middle of the stations of the P-list (the own station's place too).
void centreOnStations() {
  float north = -90, south = 90, west = -180, east = 180;
  for (int i = 1; i <= app.plistCount; ++i) {
    char type = ' ', symbol = ' ';
    float lat = 0, lon = 0;
    parsePosition(app.plist[i], type, lat, lon, symbol);
    if (lat == 0 && lon == 0) continue;
    north = std::max(north, lat);
    south = std::min(south, lat);
    west = std::max(west, lon);
    east = std::min(east, lon);
  }
  const float lat = north >= south ? (north + south) / 2 : 0;
  const float lon = west >= east ? (west + east) / 2 : 0;
  app.mapView = MapView{lat, lon, kViewRange};
  app.cursorLat = lat;
  app.cursorLon = lon;
  setField(app.plist[0], 26, 43, positionText(lat, lon));
}

void showBenchScreen(const DispatchBenchOptions& options) {
  if (options.mapScreen) {
    selectMap();
    return;
  }
  clearScreen();
  app.currentScreen = "OTHR";
  drawStatusLine();
}

}  // namespace

int runDispatchBench(const DispatchBenchOptions& options) {
  const std::string scratch = makeScratchDirectory();
  if (scratch.empty()) {
    std::fprintf(stderr, "vexa: no scratch directory for the benchmark\n");
    return 1;
  }
  setStationDirectory(scratch);
  installStationHooks();
  setErrorHandler(countError);
  prepareStation(options);

  long fileLines = 0;
  const bool read = readHostLines(options.file, kBlockLines, [&](const std::vector<std::string>& block) {
    for (const std::string& line : block) processMonitorLine(line);
    fileLines += static_cast<long>(block.size());
  });
  if (!read || fileLines == 0) {
    std::fprintf(stderr, "vexa: cannot read monitor lines from %s\n", options.file.c_str());
    removeScratchDirectory(scratch);
    return 1;
  }
  centreOnStations();
  showBenchScreen(options);

  double seconds = 0;
  long lines = 0;
  gErrors = 0;
  gCodes.clear();
  readHostLines(options.file, kBlockLines, [&](const std::vector<std::string>& block) {
    const double start = monotonicSeconds();
    for (const std::string& line : block) processMonitorLine(line);
    seconds += monotonicSeconds() - start;
    lines += static_cast<long>(block.size());
  });
  removeScratchDirectory(scratch);

  std::printf("file         %s\n", options.file.c_str());
  if (options.mapScreen)
    std::printf("screen       MAP (%s, %.2f %s %.2f %s, %g miles)\n", currentMapName().c_str(),
                std::fabs(app.mapView.latitude), app.mapView.latitude < 0 ? "S" : "N",
                std::fabs(app.mapView.longitude), app.mapView.longitude < 0 ? "E" : "W",
                app.mapView.range);
  else
    std::printf("screen       OTHER (no list: row 24 shows the packets)\n");
  std::printf("destinations %s\n", options.everyDestination ? "every destination accepted (beacons not shown)"
                                                            : "the network's destinations");
  std::printf("lines        %ld\n", lines);
  std::printf("seconds      %.6f\n", seconds);
  std::printf("lines/s      %.0f\n", seconds > 0 ? lines / seconds : 0.0);
  std::printf("ns/line      %.1f\n", lines > 0 ? seconds * 1e9 / lines : 0.0);
  std::printf("peak RSS kB  %ld\n", peakMemoryKilobytes());
  std::printf("stations     %d in LATEST, %d in the P-list, %d in ALL\n", app.latestCount,
              app.plistCount, app.allCount);
  if (gErrors > 0) {
    std::printf("errors       %ld trapped:", gErrors);
    for (const auto& [code, count] : gCodes) std::printf(" %ld of code %d", count, code);
    std::printf("\n");
  }
  return 0;
}
