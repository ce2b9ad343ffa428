// The menu tables and what each letter does. Items whose work is not built yet say so on row 25.
#include "app/menus.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/own_station_inputs.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "base/morse.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "dx/dx_cluster.h"
#include "files/backup_file.h"
#include "files/config_file.h"
#include "map/cap_grid.h"
#include "map/df_plots.h"
#include "map/locator_grid.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/object_editor.h"
#include "map/plot_station.h"
#include "map/range_rings.h"
#include "map/track_replay.h"
#include "map/tracking.h"
#include "packets/list_screens.h"
#include "platform/console.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"
#include "tnc/tnc_terminal.h"
#include "tnc/transmission_notice.h"
#include "wx/nws_data.h"
#include "wx/weather_alarms.h"
#include "wx/weather_station.h"
#include "xmit/digi_paths.h"
#include "xmit/messages.h"
#include "xmit/transmit_scheduler.h"

namespace {

// FILE D: the operator's shell; afterwards the graphics mode start-up chose, and the frame.
void dosShell() {
  printAt(25, 1, "To return to VEXA, be sure you are in VEXA directory and type EXIT...");
  runShell();
  // The shell can leave the screen in another mode, so the probe sets the graphics mode, centre
  // row, scale and row height again. It must come before the redraw, which works with those
  // values.
  probeDisplay();
  if (app.currentScreen == "MAP") redrawMap();
  drawTopStatus();
  drawStatusLine();
}

void toggle(bool& flag) { flag = !flag; }

// ---- CONTROLS and CW COMMANDS ----

void changeBand(bool hf) {
  app.hfMode = hf;
  const std::string from = hf ? "RELAY" : "NONE";
  const std::string to = hf ? "NONE" : "RELAY";
  bool changed = false;
  // Only the start of the path is compared, but the whole path is replaced: on a change to HF,
  // "RELAY,WIDE" becomes "NONE". A path that starts otherwise, such as "WIDE", stays as it is.
  if (app.unprotoPath.rfind(from, 0) == 0) {
    app.unprotoPath = to;
    changed = true;
  }
  // A KAM is set up again on every band change, another TNC only when the path changed.
  if (changed || app.tncIsKam) initTnc();
}

// Entering DX mode switches Morse announcements on and beacons off, and takes a view centred on 15
// N, 0 W at the widest range, 8192. Leaving it goes to savedView, the End key's view.
void toggleDxCluster() {
  if (app.dxClusterMode) {
    setDxClusterMode(false);
    app.cwIdEnabled = false;
    app.beaconsShown = true;
    app.mapView = app.savedView;
  } else {
    setDxClusterMode(true);
    app.cwIdEnabled = true;
    app.beaconsShown = false;
    app.mapView = MapView{15, 0, 8192};
  }
}

// Actions are plain function pointers, so the lambdas capture nothing and reach their data through
// app. A function that takes arguments needs such a wrapper.
const MenuItem kCwItems[] = {
    {'E', [] { app.cwIdEnabled = true; }},
    {'D', [] { app.cwIdEnabled = false; }},
    {'F', [] { if (app.dxClusterMode) toggle(app.cwFreqMode); }},
    {'T', [] { sendMorse("test de " + trimRight(app.myCall)); }},
    {'S', [] {
       const std::string answer = askInPromptBox("Speed in WPM");
       if (!answer.empty()) app.cwSpeed = static_cast<float>(leadingNumber(answer));
       drawStatusLine();
     }},
};
// The Menu holds a span over the item table, not a copy, so the table must live as long as the
// menu.
const Menu kCwMenu{"CW COMMANDS", "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test", kCwItems};

const MenuItem kControlsItems[] = {
    {'B', [] { app.beaconsShown = true; setDxClusterMode(false); }},
    {'R', [] { toggle(app.drEnabled); }},
    {'F', [] {
       toggle(app.fadeEnabled);
       // Switching fading off lasts an hour: the housekeeping pass turns it on again once fadeTime
       // is more than 3600 s back. Switched off at 36000 s, it returns on the first pass after
       // 39600 s.
       if (!app.fadeEnabled) app.fadeTime = clockSeconds();
     }},
    {'G', [] { toggle(app.logEnabled); }},
    {'O', [] { app.beaconsShown = false; setDxClusterMode(false); }},
    {'P', [] { toggle(app.positionFilter); }},
    {'U', [] { toggle(app.uplinksEnabled); }},
    {'X', [] { toggle(app.transmitEnabled); }},
    {'W', [] { runMenu(kCwMenu); }},
    {'D', toggleDxCluster},
    {'H', [] { changeBand(true); }},
    {'V', [] { changeBand(false); }},
    {'N', [] { toggle(app.modernForms); }},
};
// Capitals show the letter to type, which need not come first: loG is G, dR is R, cW is W.
const Menu kControlsMenu{
    "CONTROLS",
    "CONTROLS: Bcns, DX, Fade, HF, loG, New, Othr, PosFil, dR, Xmt, Upl, VHF, cW", kControlsItems};

// ---- SETUP and GPS OPTIONS ----

const MenuItem kGpsItems[] = {
    {'A', [] { app.arnavMode = true; }},
    {'D', [] { toggle(app.dgpsMode); }},
    {'I', [] { toggle(app.infoGga); }},
    {'K', [] { app.streetsOutput = true; }},
    {'T', [] { app.gpsTimeSync = true; }},
    {'H', [] { app.hspMode = app.spmMode = true; }},
    {'N', [] { app.hspMode = app.spmMode = app.gpsOnAux = false; }},
    {'S', [] { app.spmMode = true; }},
};
// HSP sets spmMode too, and No-GPS clears both along with gpsOnAux but leaves streetsOutput as it
// is. The main loop tests gpsOnAux, then streetsOutput, then hspMode, so the HSP step runs only
// while the first two are off.
const Menu kGpsMenu{"GPS OPTIONS",
                    "GPS OPTIONS:  ARNAV, DGPS, HSP, InfoGGA, Klynas, No-GPS, SPM, Timesync",
                    kGpsItems};

const MenuItem kFeedItems[] = {
    {'F', setupFeedFilter},
    {'P', setupFeedPasscode},
    {'S', setupFeedServer},
};
const Menu kFeedMenu{"FEED", "FEED (internet):  Filter, Passcode, Server", kFeedItems};

const MenuItem kSetupItems[] = {
    {'B', [] { toggle(app.beepsOff); }},
    {'F', [] { runMenu(kFeedMenu); }},
    {'T', [] { setupTnc(); }},
    {'P', [] { enterAuxPeriods(); }},
    {'V', [] { toggle(app.screenSaverEnabled); }},
    {'W', setWideAlias},
    {'Z', [] {
       const std::string answer = askInPromptBox("Enter new time zone (-5 = EST)");
       app.timeZoneHours = static_cast<float>(leadingNumber(answer));
     }},
    {'M', [] {
       const std::string answer =
           askInPromptBox("Enter your magnetic variation in degrees (W is -)");
       // Cut toward zero to whole degrees: -7.8 is kept as -7, 7.8 as 7.
       app.magneticVariation = std::trunc(static_cast<float>(leadingNumber(answer)));
       openPromptBox();
       printText("MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All VEXA is TRUE!");
     }},
    {'G', [] { runMenu(kGpsMenu); }},
    {'S', [] { writeConfig(); }},
};
const Menu kSetupMenu{"SETUP",
                      "SETUP: Beeps, Feed, GPS.., MagVar, POSrate, SAVE, TNC, scrnsaVr, WIDE, Zone",
                      kSetupItems};

// ---- FILE ----

// FILE Load and Append: a file read shows the LATEST screen, and the message window when the file
// brought messages back.
void loadBackupCommand(BackupMode mode) {
  if (!loadBackup(mode)) return;
  showLatestScreen();
  // Any line in either message list opens the window, whether or not this file brought it.
  if (app.inCount + app.outCount > 0) drawMessageWindow();
}

const MenuItem kFileItems[] = {
    {'A', [] { loadBackupCommand(BackupMode::Append); }},
    {'L', [] { loadBackupCommand(BackupMode::Load); }},
    {'C', changeMapList},
    {'D', dosShell},
    {'O', [] { orderLists(); showLatestScreen(); }},
    {'R', [] { if (replayFromFile()) housekeepingPass(); }},
    {'S', saveBackup},
    {'Z', [] { zeroLists(); showLatestScreen(); }},
};
const Menu kFileMenu{"FILE",
                     "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem",
                     kFileItems};

// ---- INPUTS ----

const MenuItem kInputsItems[] = {
    {'A', addObject},
    {'D', enterOwnDfBearing},
    {'M', enterMyPosition},
    {'P', enterOwnPowerHeightGain},
};
const Menu kInputsMenu{"INPUTS", "INPUTS:  AddOBJ, DF-brg/sig, My-pos, PwrHtGain", kInputsItems};

// ---- MAP and PLOTS ----

const MenuItem kPlotsItems[] = {
    {'C', drawCapGrid},
    {'D', [] { dfsPlotCommand('D'); }},
    {'O', [] { dfsPlotCommand('O'); }},
    {'H', [] { dfsPlotCommand('H'); }},
    {'N', [] { dfsPlotCommand('N'); }},
    {'F', plotFadePoints},
    {'G', [] { cursorLocator(); }},
    {'R', rangeRings},
    {'P', phgPlotCommand},
};
const Menu kPlotsMenu{
    "PLOTS", "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, Ovrlay, PwrHtGn, RngRngs",
    kPlotsItems};

const MenuItem kMapItems[] = {
    {'A', altMapCommand},  {'B', bordersCommand}, {'H', hierarchyCommand},
    {'F', featuresMenu},   {'P', [] { runMenu(kPlotsMenu); }},
    {'O', overlayCommand}, {'L', lockCommand},    {'S', saveViewCommand},
};
const Menu kMapMenu{"MAP",
                    "MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save",
                    kMapItems};

// ---- OPERATIONS and COMM ----

// COMM: T or Enter the TNC terminal, G in single-port mode the GPS behind the TNC port, any other
// answer the second-port terminal. Left unanswered for 20 s, it does nothing.
void commMenu() {
  // menuPrompt returns an empty answer both for Enter and for its time-out, so the time spent
  // tells them apart: Enter after 3 s opens the TNC terminal, an empty answer after 20.1 s
  // returns.
  const float asked = clockSeconds();
  const std::string answer = menuPrompt("COMMunicate with GPS, WX, DF or TNC port");
  if (answer.empty() && clockSeconds() - asked > 20) return;
  if (answer.empty() || answer == "T") tncTerminal("T", "Entering CMD: mode...");
  else if (answer == "G" && app.spmMode) tncTerminal("G", "Entering HSP: mode...");
  else auxTerminal();
}

// Query sends nothing itself: it sets the count to 2, and the housekeeping pass sends one query
// per run while a TNC is present, so the two go out about 5 s apart.
const MenuItem kOperationsItems[] = {
    {'C', commMenu},
    {'D', pathTableMenu},
    {'F', findStation},
    {'P', [] { sendPing(); }},
    {'Q', [] { app.queriesToSend = 2; }},
    {'R', [] {
       replayTracks();
       // The main loop stands still during a replay, so its housekeeping is caught up at once. The
       // pass also restarts the 5 s count.
       housekeepingPass();
     }},
    {'U', [] { changeUnprotoPath(); }},
};
const Menu kOperationsMenu{
    "OPERATIONS", "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA",
    kOperationsItems};

// ---- WX ----

// The stations plotted again once the NWS sites or their weather came in, while the map is up.
void replotStations() {
  if (app.currentScreen == "MAP") plotAllStations();
}

// EnterWX, then the own weather on the top line and the own station plotted as it now stands.
void enterWeatherItem() {
  // The entry comes first, so that the top line and the plot are drawn from the record as it
  // stands afterwards.
  enterWeather();
  showWeather(0);
  if (app.currentScreen == "MAP") plotStation(app.plist[0], false, app.specialMark[0] != 0, 0, 0, 0);
}

const MenuItem kWxItems[] = {
    {'A', weatherAlarmsMenu},
    {'G', [] {
       loadNwsSites();
       replotStations();
     }},
    {'L', [] {
       loadNwsData();
       replotStations();
     }},
    {'Q', [] {
       announceTransmission();
       sendToTnc("?WX?");
     }},
    {'S', [] {
       openPromptBox();
       printText("Not yet implemented..");
     }},
    {'E', enterWeatherItem},
};
const Menu kWxMenu{"WX", "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites",
                   kWxItems};

// A menu left out of this table still runs from its key or parent menu, but allMenus and findMenu
// do not see it.
const Menu* const kMenus[] = {&kFileMenu,  &kInputsMenu, &kMapMenu, &kPlotsMenu,
                              &kOperationsMenu, &kWxMenu, &kControlsMenu, &kCwMenu,
                              &kSetupMenu, &kGpsMenu, &kFeedMenu};

}  // namespace

// The letter is matched exactly, and the table letters are capitals. A submenu runs inside the
// action and its own answer is dropped: CONTROLS W followed by F returns "W", so controlsMenu does
// not take that F for Fade.
std::string runMenu(const Menu& menu) {
  const std::string answer = menuPrompt(menu.prompt);
  if (answer.empty()) return answer;
  for (const auto& item : menu.items) {
    if (item.letter == answer[0]) {
      item.action();
      break;
    }
  }
  return answer;
}

std::span<const Menu> allMenus() {
  // kMenus holds pointers, but a span needs the menus side by side, so the first call copies them
  // into one vector. It is static and not changed later, so spans handed out stay valid.
  static const std::vector<Menu> menus = [] {
    std::vector<Menu> v;
    for (const Menu* m : kMenus) v.push_back(*m);
    return v;
  }();
  return menus;
}

// The name must match in full, as in "CW COMMANDS"; an unknown name gives nullptr.
const Menu* findMenu(std::string_view name) {
  for (const Menu* m : kMenus)
    if (m->name == name) return m;
  return nullptr;
}

void fileMenu() { runMenu(kFileMenu); }
void inputsMenu() { runMenu(kInputsMenu); }
void mapMenu() { runMenu(kMapMenu); }
void operationsMenu() { runMenu(kOperationsMenu); }
void wxMenu() { runMenu(kWxMenu); }

void controlsMenu() {
  drawFlagLine();
  const std::string answer = runMenu(kControlsMenu);
  // Afterwards R or F redraws the map and P shows the POSITS list. The status and flag lines show
  // what the item changed (the TNC's alias, the Morse speed asked in the prompt box, a flag).
  if (answer == "R" || answer == "F") showMapScreen();
  // This runs for every answer, Enter and time-out included. The POSITS list comes after it, so
  // that screen is drawn last.
  drawStatusLine();
  if (answer == "P") showPositScreen();
}

void setupMenu() {
  runMenu(kSetupMenu);
  blankAt(25, 1, 80);
  drawStatusLine();
}
