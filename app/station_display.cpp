// One changed station fanned out to the subsystems that show or record it, the way one received
// packet is: the map plots it (or the list screen rewrites its line), the weather line follows
// it, the street-map file follows the own station, and a full track memory or ALL list goes to
// its file.
#include "app/station_display.h"

#include "base/app_state.h"
#include "base/station_hooks.h"
#include "files/track_logs.h"
#include "map/plot_station.h"
#include "nav/gps_input.h"
#include "packets/list_screens.h"
#include "platform/console.h"
#include "wx/weather_station.h"

namespace {

void showChangedPosition(int index) {
  const Record80& entry = app.plist[static_cast<size_t>(index)];
  if (app.currentScreen == "MAP") plotPositionChange(index);
  else showListLine(entry.view(), "Pos", app.duplicatePacket);
  if (app.streetsOutput) {
    writeStreetsFile();
    app.auxPollTime = clockSeconds();
  }
}

void refreshWeatherLine(int index) {
  if (index == app.wxStationShown) showWeather(index);
}

void plotEntryAsItStands(int index) {
  plotStation(app.plist[static_cast<size_t>(index)], false,
              app.specialMark[static_cast<size_t>(index)] != 0, 0, 0, 0);
}

}  // namespace

void installStationHooks() {
  StationHooks& hooks = stationHooks();
  hooks.oldPositionReplaced = plotOldPosition;
  hooks.positionShown = showChangedPosition;
  hooks.reportStored = refreshWeatherLine;
  hooks.plotEntry = plotEntryAsItStands;
  hooks.trackMemoryFull = writeTrackHistory;
  hooks.allListFull = writeBeaconLog;
}
