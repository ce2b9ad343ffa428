// The monitor-line dispatcher on a realistic traffic file (tests/packets/data/traffic.txt: 3000
// lines of positions, objects, messages, weather, NMEA, grid reports, statuses and digipeated
// duplicates from 60 stations), with the lists updated and no list screen shown: on the map
// screen (argument 0; new beacons still show on row 24) and on another screen (argument 1; new
// beacons and positions show on row 24). Reports lines per second and the memory used. The same
// for a mix of today's forms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/app_state.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> trafficLines(const char* name = "traffic.txt") {
  return readFileLines((std::filesystem::path(__FILE__).parent_path().parent_path() / "packets" / "data" / name).string());
}

const char* const kScreens[] = {"MAP", "OTHR"};

void prepareStation(const char* screen) {
  static bool started = false;
  if (!started) {
    PlatformOptions options;
    options.headless = true;
    startPlatform(options);
    started = true;
  }
  setVirtualClock("2026-01-15 12:00:00");
  resetAppState();
  setScreenMode(ScreenMode::Ega16);
  app.stampDigits = "151200";
  app.receiveStamp = "151200 ";
  app.ownTimeStamp = "@151200/";
  app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  app.latestList[0].assign("N0CALL    151200 @151200/VEXA on line");
  app.currentScreen = screen;
  app.beepsOff = true;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Every line handed straight to the dispatcher.
void BM_DispatchLines(benchmark::State& state) {
  const std::vector<std::string> lines = trafficLines();
  prepareStation(kScreens[state.range(0)]);
  state.SetLabel(kScreens[state.range(0)]);
  for (auto _ : state) {
    for (const std::string& line : lines) processMonitorLine(line);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
  state.counters["AppState_kB"] = static_cast<double>(sizeof(AppState)) / 1024;
  state.counters["peak_RSS_kB"] = static_cast<double>(peakKilobytes());
  state.counters["stations"] = app.latestCount;
  state.counters["posits"] = app.plistCount;
}
BENCHMARK(BM_DispatchLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Today's traffic (tests/packets/data/todays_traffic.txt: Mic-E, compressed and time-stamped
// positions, objects and items to software destinations), decoded through the older forms.
void BM_DispatchTodaysLines(benchmark::State& state) {
  const std::vector<std::string> lines = trafficLines("todays_traffic.txt");
  prepareStation(kScreens[state.range(0)]);
  state.SetLabel(kScreens[state.range(0)]);
  for (auto _ : state) {
    for (const std::string& line : lines) processMonitorLine(line);
    benchmark::ClobberMemory();
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
  state.counters["stations"] = app.latestCount;
  state.counters["posits"] = app.plistCount;
}
BENCHMARK(BM_DispatchTodaysLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same traffic through the TNC port: the receive buffer, the line reader and the reading loop.
void BM_ReceiveFromPort(benchmark::State& state) {
  const std::vector<std::string> lines = trafficLines();
  // Bursts of whole lines of up to about 1000 bytes, as a fast TNC link delivers them.
  std::vector<std::string> bursts(1);
  for (const std::string& line : lines) {
    if (bursts.back().size() + line.size() > 1000) bursts.emplace_back();
    bursts.back() += line + "\r\n";
  }
  prepareStation(kScreens[state.range(0)]);
  state.SetLabel(kScreens[state.range(0)]);
  portOpen(kTncChannel, "script", "9600");
  app.tncPresent = true;
  for (auto _ : state) {
    for (const std::string& burst : bursts) {
      scriptInput(kTncChannel) += burst;
      receiveMonitorLines();
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
  state.counters["peak_RSS_kB"] = static_cast<double>(peakKilobytes());
  portClose(kTncChannel);
}
BENCHMARK(BM_ReceiveFromPort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
