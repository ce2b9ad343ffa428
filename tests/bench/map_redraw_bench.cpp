// A full map redraw in the headless framebuffer: a 3,000-record map with 99 labels, then the 78
// received stations and the own one plotted on it, as showMap does after every view change. One
// run draws a made-up map, the other the default set's US.MAP (2,997 records) at its start view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdint>
#include <string>

#include "base/app_state.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "platform/console.h"

namespace {

// A state-sized map: 60 polylines of 49 points each (plus their control records), wandering
// across the screen in steps of a few pixels, in the line codes a converted map uses.
void buildMap(MapSlot& slot) {
  uint32_t seed = 12345;
  auto next = [&seed](int span) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(span)) - span / 2;
  };
  const int codes[] = {6, 3, 12, 4, 7, 8, 14, 15};
  slot = MapSlot{};
  slot.name = MapName("BENCH.MAP");
  slot.unitsPerDegree = 1000;
  for (int line = 0; line < 60 && slot.count < kMapRecordLimit - 1; ++line) {
    slot.records[++slot.count] = MapRecord{0, static_cast<int16_t>(codes[line % 8])};
    int x = 300 + next(2400), y = next(1400);
    for (int p = 0; p < 49 && slot.count < kMapRecordLimit - 1; ++p) {
      x += next(60);
      y += next(60);
      if (x == 0) x = 1;
      slot.records[++slot.count] = MapRecord{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
  }
  slot.records[++slot.count] = MapRecord{0, 0};
  for (int k = 1; k <= kMapLabelLimit; ++k) {
    MapLabel& label = slot.labels[k];
    label.name.assign("Town" + std::to_string(k));
    label.latitude = 35 + next(200) / 100.0f;
    label.longitude = 106 + next(400) / 100.0f;
    label.maxRange = 256;
  }
  slot.labelCount = kMapLabelLimit;
}

// Stations spread over the view, moving ones with course and speed.
void buildStations() {
  const char symbols[] = ">-_#k'/[&yUv";
  for (int i = 0; i <= 78; ++i) {
    Record80& r = app.plist[i];
    char key[11];
    std::snprintf(key, sizeof key, "N%dABC-%d", i % 10, i % 16);
    r.assign(key);
    setCol(r, 11, app.receiveStamp);
    char text[64];
    const int latMin = 3400 + (i * 37) % 200, lonMin = 10500 + (i * 53) % 200;
    std::snprintf(text, sizeof text, "@%sz%d.%02dN/%d.%02dW%c%03d/%03d comment", app.stampDigits.c_str(),
                  latMin, i % 60, lonMin, (i * 7) % 60, symbols[i % 12], (i * 45) % 360, i % 50);
    setCol(r, 18, text);
  }
  app.plistCount = 78;
}

void BM_FullRedraw(benchmark::State& state) {
  PlatformOptions options;
  options.headless = true;
  startPlatform(options);
  setScreenMode(ScreenMode::Ega16);
  resetAppState();
  app.mapView = MapView{35, 106, 64};
  app.currentScreen = "MAP";
  setMapCosLat(app.mapView.latitude);
  MapSlot& slot = mutableMapSlot(0);
  buildMap(slot);
  slot.originLat = 35.7f;
  slot.originLon = 106.9f;
  setSlotInUse(0);
  buildStations();
  for (auto _ : state) {
    redrawMap();
    plotAllStations();
    benchmark::DoNotOptimize(framebuffer()[175 * 640 + 320]);
  }
  state.counters["records"] = slot.count;
  state.counters["labels"] = slot.labelCount;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawUsMap(benchmark::State& state) {
  PlatformOptions options;
  options.headless = true;
  startPlatform(options);
  setScreenMode(ScreenMode::Ega16);
  resetAppState();
  setStationDirectory(std::string(VEXA_DATA_DIR) + "/maps");
  loadMap(MapName("US.MAP"));
  if (!everLoaded()) {
    state.SkipWithError("no US.MAP in the default map set");
    return;
  }
  app.mapView = MapView{39, 96, 1024};
  app.currentScreen = "MAP";
  setMapCosLat(app.mapView.latitude);
  buildStations();
  for (auto _ : state) {
    redrawMap();
    plotAllStations();
    benchmark::DoNotOptimize(framebuffer()[175 * 640 + 320]);
  }
  state.counters["records"] = mapSlot(slotInUse()).count;
  state.counters["labels"] = mapSlot(slotInUse()).labelCount;
}
BENCHMARK(BM_FullRedrawUsMap)->Unit(benchmark::kMicrosecond);

}  // namespace
