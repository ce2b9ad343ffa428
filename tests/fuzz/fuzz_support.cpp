// The fuzz targets' station: started once through the real start-up in a temporary station
// directory, then put back before every input from the snapshots taken of each screen.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "app/startup.h"
#include "app/station_display.h"
#include "base/app_state.h"
#include "base/error_trap.h"
#include "fuzz/fuzz_target.h"
#include "map/map_view.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/serial.h"
#include "tnc/kiss_tnc.h"
#include "tnc/sim_tnc.h"

namespace fs = std::filesystem;

#ifndef VEXA_FUZZ_DIR
// Used when the build does not define the folder. It is a relative path, so the program then has
// to be run from the directory that holds tests/fuzz, or start-up fails for want of the seed
// configuration.
#define VEXA_FUZZ_DIR "tests/fuzz"
#endif

// The list is built inside the function at the first call, so code in another file that runs
// before main can already add to it, whatever order the files are initialised in.
std::vector<std::pair<std::string, FuzzFunction>>& fuzzTargets() {
  static std::vector<std::pair<std::string, FuzzFunction>> targets;
  return targets;
}

namespace {

constexpr const char* kStartClock = "2026-01-15 12:00:00";

std::string gStationDir;
// One state per screen, indexed by FuzzScreen. An empty slot 0 tells freshStation that the station
// has not been started yet.
std::array<std::unique_ptr<AppState>, kFuzzScreens> gSnapshots;
// The files the inputs wrote, with what the station held there before (none: the file was new), so
// that every input finds the station directory as it was (one test program runs every target).
std::map<std::string, std::optional<std::string>> gOriginalFiles;

// Entries stay in the map after they are put back, so a file once written by an input is restored
// before each later one. Removing a file that is already gone is no error here.
void restoreStationFiles() {
  for (const auto& [path, bytes] : gOriginalFiles) {
    std::error_code ec;
    if (!bytes) fs::remove(path, ec);
    else std::ofstream(path, std::ios::binary | std::ios::trunc) << *bytes;
  }
}

// Ends by abort, which skips the atexit handlers: after a failure the temporary station directory
// stays on disk.
[[noreturn]] void fail(const char* what, const std::string& why) {
  std::fprintf(stderr, "fuzz: %s: %s\n", what, why.c_str());
  std::abort();
}

}  // namespace

// The two map cases change the range in app before drawing, so a caller that needs the old range
// has to put app back itself.
void showScreen(FuzzScreen screen) {
  switch (screen) {
    case FuzzScreen::Map: showMapScreen(); break;
    case FuzzScreen::Latest: showLatestScreen(); break;
    case FuzzScreen::Posits: showPositScreen(); break;
    case FuzzScreen::All: showAllScreen(); break;
    case FuzzScreen::View: showViewScreen(); break;
    case FuzzScreen::Heard: showHeardScreen(); break;
    case FuzzScreen::Digi: showDigiScreen(); break;
    case FuzzScreen::MapClose:
      app.mapView.range = 0.125f;
      selectMap();
      break;
    case FuzzScreen::MapWorld:
      app.mapView.range = 8192;
      selectMap();
      break;
  }
}

namespace {

void removeStationDirectory() {
  std::error_code ec;
  if (!gStationDir.empty()) fs::remove_all(gStationDir, ec);
}

// The platform, the hooks and the station, once per process; a snapshot of every screen.
void startStation() {
  PlatformOptions options;
  options.headless = true;
  if (!startPlatform(options)) fail("start-up", "the headless platform did not start");
  installSimTnc();
  installKissTnc();
  installStationHooks();

  // mkdtemp replaces the six X's in place, which is why it is handed the string's own buffer.
  std::string dir = (fs::temp_directory_path() / "vexa-fuzz-XXXXXX").string();
  if (!mkdtemp(dir.data())) fail("start-up", "no temporary station directory");
  gStationDir = dir;
  std::atexit(removeStationDirectory);
  std::error_code ec;
  // The configuration has to be in place before startUpSequence runs.
  fs::copy_file(std::string(VEXA_FUZZ_DIR) + "/corpus/config/station.cfg", dir + "/CFIG62.VEX", ec);
  if (ec) fail("start-up", "the station configuration is missing: " + ec.message());
  setStationDirectory(dir);
  // Set before start-up, so that times taken from this clock are the same in each run.
  setVirtualClock(kStartClock);
  try {
    startUpSequence("");
  } catch (const ProgramEnd&) {
    fail("start-up", "the station ended during start-up");
  }
  app.tncPresent = true;
  portOpen(kTncChannel, "script", "9600");
  // Each screen is drawn from this one copy, so nothing a screen changes in app reaches the
  // snapshot of the next.
  const AppState started = app;
  for (int s = 0; s < kFuzzScreens; ++s) {
    app = started;
    showScreen(static_cast<FuzzScreen>(s));
    gSnapshots[s] = std::make_unique<AppState>(app);
  }
}

}  // namespace

// Puts back what an input can change: files, app, waiting keys, clock and port buffers. The first
// call also pays for the start-up.
void freshStation(FuzzScreen screen) {
  if (!gSnapshots[0]) startStation();
  restoreStationFiles();
  app = *gSnapshots[static_cast<int>(screen)];
  consoleState().keys.clear();
  setVirtualClock(kStartClock);
  // The ports' receive buffers are the platform's: emptied by closing, the TNC's opened again.
  for (int channel : {kTncChannel, kAuxChannel}) {
    portClose(channel);
    scriptInput(channel).clear();
    scriptOutput(channel).clear();
  }
  // Only the TNC's port is left open; a target that reads the second port opens it itself, as
  // df_unit does.
  portOpen(kTncChannel, "script", "9600");
  setErrorHandler(errorTrap);
}

// Shortens the caller's view by the byte taken. Empty input gives 0, so a target then runs with
// its options off. The cast keeps high bytes positive: 0xF3 gives 243, which cap_grid splits into
// 15 and 3.
unsigned takeOptionByte(std::string_view& data) {
  if (data.empty()) return 0;
  const unsigned bits = static_cast<unsigned char>(data.front());
  data.remove_prefix(1);
  return bits;
}

void writeStationFile(std::string_view dosName, std::string_view bytes) {
  const std::string path = resolveFileName(dosName);
  // Only the first write of a path records what was there. Recording again would take an earlier
  // input's bytes for the station's own file.
  if (!gOriginalFiles.count(path)) {
    std::error_code ec;
    std::optional<std::string> original;
    if (fs::is_regular_file(path, ec)) {
      std::ifstream in(path, std::ios::binary);
      original.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    gOriginalFiles[path] = std::move(original);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("writeStationFile", "cannot write " + path);
}

// Splits at line feeds and drops one carriage return before each. "a\r\n\nb" gives "a", "" and
// "b"; a final line feed adds no empty line, and empty data gives no lines.
std::vector<std::string> inputLines(std::string_view data) {
  std::vector<std::string> lines;
  while (!data.empty()) {
    const size_t end = data.find('\n');
    std::string line(data.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return lines;
}

// A ProgramEnd fails the run unless mayEnd allows it, and the limits are checked even after an
// allowed end. Other exceptions pass through to the caller.
void runStep(const char* what, const std::function<void()>& step, bool mayEnd) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    if (!mayEnd) fail(what, "the program ended (exit status " + std::to_string(end.exitCode) + ")");
  }
  checkStationLimits(what);
}

void checkStationLimits(const char* what) {
  // Both bounds are allowed values.
  const auto within = [&](const char* name, long value, long low, long high) {
    if (value < low || value > high)
      fail(what, std::string(name) + " = " + std::to_string(value) + ", outside " +
                     std::to_string(low) + ".." + std::to_string(high));
  };
  // The lists are filled from index 1, so the last usable index, and with it the highest count, is
  // the capacity less one.
  within("latestCount", app.latestCount, 0, kLatestCapacity - 1);
  within("plistCount", app.plistCount, 0, kPlistCapacity - 1);
  within("allCount", app.allCount, 0, kAllCapacity - 1);
  within("trackCount", app.trackCount, 0, kTrackSlots - 1);
  within("inCount", app.inCount, 0, kIncomingSlots - 1);
  within("outCount", app.outCount, 0, kOutgoingQueued);
  within("bulletinCount", app.bulletinCount, 0, kBulletinsKept);
  within("mailIndex", app.mailIndex, 0, kMailRingUsed);
  within("viewRingIndex", app.viewRingIndex, 0, kViewRingUsed - 1);
  within("mapListCount", app.mapListCount, 0, kMapListLimit);
  // These three are held to the P-list's current count, not its capacity: with 4 stations, 4
  // passes and 5 fails. That count has itself been checked above.
  within("trackedIndex", app.trackedIndex, -1, app.plistCount);
  within("hookedIndex", app.hookedIndex, -1, app.plistCount);
  within("alarmIndex", app.alarmIndex, -1, app.plistCount);
  within("latestIndex", app.latestIndex, -1, kLatestCapacity);
  within("plistIndex", app.plistIndex, -1, kPlistCapacity);
}
