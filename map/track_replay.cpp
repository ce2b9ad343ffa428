// The track replay loop and its command keys.
#include "map/track_replay.h"

#include "base/app_state.h"
#include "base/fixed_text.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "files/track_logs.h"
#include "map/cap_grid.h"
#include "map/map_view.h"
#include "map/plot_station.h"
#include "map/tracking.h"
#include "nav/position_text.h"
#include "platform/console.h"

namespace {

constexpr float kSlowDelay = 0.4f;  // s between shown records, at the start and after S
constexpr float kFastDelay = 0.1f;  // after F

// The zoom keys of the map while the replay runs: each re-centres on the cursor and redraws.
bool zoomKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case scan::kPgUp: zoomOutKey(); return true;
    case scan::kPgDn: zoomInKey(); return true;
    case scan::kCtrlPgUp: zoomOutFarKey(); return true;
    case 'V': zoomInFarKey(); return true;  // Ctrl-PgDn: scan code 118 ("v"), upper-cased
    case scan::kHome: recentreKey(); return true;
    default: return false;
  }
}

// The replay of the records `next` hands out one by one (false once they are used up).
template <typename Next>
void runReplay(Next next) {
  const bool savedDr = app.drEnabled;
  app.replayFilter = upperCase(askInPromptBox("Enter one callsign to AUTOTRACK, or hit ENTER to see all"));
  if (app.currentScreen != "MAP") selectMap();
  app.replayLine.drawn = false;  // the map under it is new
  app.replayPaused = false;
  app.replayDelay = kSlowDelay;
  replayCommand("");

  const std::string& filter = app.replayFilter;
  std::string record;
  bool running = true;
  while (running) {
    if (app.lastErrorCode != 0) printAt(15, 40, "MAP not FOUND!");
    if (app.replayPaused) {
      printAt(1, 51, " PAUSE!  Hit (P) to continue ");  // the last record is shown again
    } else if (!next(record)) {
      break;
    }
    if (upperCase(std::string_view(record).substr(0, filter.size())) != filter) continue;

    printAt(25, 1, fitted(record, 79));  // blanks over whatever row 25 showed before
    const Record80 entry(record);
    char type = ' ', symbol = ' ';
    float lat = 0, lon = 0;
    parsePosition(entry, type, lat, lon, symbol);
    const bool known = lat != 0 || lon != 0;
    // The station whose callsign was typed is followed; a part of one ("W3") shows every station
    // it begins, wherever it is, without moving the map from one to the next.
    const bool followed = !filter.empty() && upperCase(recordCall(entry)) == filter;
    if (followed && known && autoTrack(true, lat, lon)) selectMap();
    app.drEnabled = false;
    plotStation(entry, true, true, 0, 0, 0);

    const std::string key = upperCase(readKey());
    if (!key.empty()) {
      if (known) {
        app.cursorLat = lat;
        app.cursorLon = lon;
      }
      zoomKey(key);
      if (key == " ") selectMap();
      replayCommand(key);  // after a redraw too, so the banners stay up
      if (key == "Q") running = false;
    }
    if (running) waitSeconds(app.replayDelay);
  }

  blankAt(24, 1, kTextColumns);
  boxRows(24, 25, 0, 639, 0);
  app.drEnabled = savedDr;
  escapeKey();  // the cursor to the map centre
}

}  // namespace

void replayTracks() {
  int index = 0;
  runReplay([&index](std::string& record) {
    if (++index > app.trackCount || index >= kTrackSlots) return false;
    record = app.trackHistory[index].trimmed();
    return true;
  });
}

void replayLines(const std::vector<std::string>& lines) {
  size_t line = 0;
  runReplay([&](std::string& record) {
    if (line >= lines.size()) return false;
    record = lines[line++];
    return true;
  });
}

bool replayFromFile() {
  std::vector<std::string> lines;
  if (!chooseTrackFile(lines)) return false;
  app.currentScreen = "none";
  replayLines(lines);
  return true;
}

void replayCommand(const std::string& key) {
  if (key == "C") app.mapFeatures.calls = !app.mapFeatures.calls;
  if (key == "F") app.replayDelay = kFastDelay;
  if (key == "S") app.replayDelay = kSlowDelay;
  if (key == "P") app.replayPaused = !app.replayPaused;
  if (key == "G") drawCapGrid();
  printAt(1, 51, " **** REPLAYING TRACKS *** ");
  drawLine(404, 0, 639, app.rowHeight, 11, LineShape::Box);
  printAt(24, 1, " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Slow, Fast, Pause, Quit ");
  boxRows(24, 25, 0, 639, 14);
}
