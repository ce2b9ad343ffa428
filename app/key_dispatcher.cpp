// The key tables and menus. keyHandler reads one key, runs its entry and then the steps every key
// shares (NETCON caution, leaving the map, help scrolling, the new-bulletin alert).
#include "app/key_dispatcher.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <span>

#include "app/help_screens.h"
#include "app/menus.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "base/station_lists.h"
#include "df/fade_points.h"
#include "dx/dx_cluster.h"
#include "files/backup_file.h"
#include "map/locator_grid.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/prefix_map.h"
#include "map/symbol_menus.h"
#include "map/tracking.h"
#include "nav/own_report.h"
#include "packets/list_screens.h"
#include "platform/console.h"
#include "tnc/tnc_control.h"
#include "wx/weather_station.h"
#include "xmit/bulletins.h"
#include "xmit/digi_paths.h"
#include "xmit/messages.h"
#include "xmit/transmit_scheduler.h"

namespace {

struct KeyEntry {
  int code;  // the character of a plain key, or the scan code of an extended key
  void (*action)();
};

// ---- key actions ----

// Ctrl-N: NETCON on (asking its cycle period; the search starts at entry 1) or off.
void netconKey() {
  if (app.netconMode == 0) {
    const std::string answer = askInPromptBox("Enter cycle period");
    app.netconPeriod = static_cast<float>(leadingNumber(answer));
    app.netconMode = 1;
  } else {
    app.netconMode = 0;
    blankAt(24, 1, 80);
  }
}

// Alt-G: the own position reported as a grid locator, or back to latitude and longitude.
void gridReportKey() {
  app.gridReportMode = !app.gridReportMode;
  if (app.gridReportMode) {
    cursorLocator();      // the grid squares and the cursor's locator, which the report takes
    app.hookedIndex = 0;  // the own station shows as hooked
    app.beaconsShown = false;
  } else {
    app.beaconsShown = true;
  }
  setGridReport();
  showPositScreen();
  drawFlagLine();
}

// Alt-I: the special mode (SPCL destination) on or off; the TNC is set up again either way.
void specialModeKey() {
  app.specialMode = !app.specialMode;
  if (app.specialMode) {
    setDxClusterMode(false);
    app.beaconsShown = true;
  }
  initTnc();
  drawStatusLine();  // the flag line, and the TNC's alias on the status line
}

// Alt-A: in DX cluster mode the DX calls list on the map; otherwise the AMTOR form of the own
// reports on or off (shown on the top status line).
void dxCallsKey() {
  if (app.dxClusterMode) {
    showPrefixMap();
  } else {
    app.amtorMode = !app.amtorMode;
    drawTopStatus();
  }
}

// ? and F1: the help pages, then the screen that was up before; "O" on the map opens the small
// help window.
void helpKey() {
  const std::string was = app.currentScreen;
  const std::string key = showHelpScreens();
  if (was == "MAP") showMapScreen();
  else if (was == "LSL") showLatestScreen(app.fullLines);
  else if (was == "LSH") showHeardScreen();
  else if (was == "LSD" || was == "DXmsgs") showDigiScreen();
  else if (was == "POSITS") showPositScreen();
  else if (was == "ALL") showAllScreen();
  else if (was == "VIEW") showViewScreen();
  else {
    clearScreen();
    app.currentScreen = was;
  }
  drawTopStatus();
  drawStatusLine();
  if (key == "O" && was == "MAP") openHelpWindow();
}

// E and K act on the message window while it is shown; Alt-E on the BULLETINS screen.
void eraseOutgoingKey() {
  if (app.messageScreenShown) eraseOutgoing(false);
}
void killIncomingKey() {
  if (app.messageScreenShown) killIncoming();
}
void eraseBulletinsKey() {
  if (app.currentScreen == "BLTNS") eraseBulletins();
}

// ---- the key tables ----

const KeyEntry kPlainKeys[] = {
    {'\t', [] { drawStatusLine(); }},
    {'Q', [] { quitCommand(); }},
    {'C', controlsMenu},
    {'F', fileMenu},
    {'I', inputsMenu},
    {'M', mapMenu},
    {'O', operationsMenu},
    {'W', wxMenu},
    {'A', [] { showAllScreen(); }},
    {'L', [] { showLatestScreen(false); }},
    {'>', [] { showLatestScreen(true); }},
    {'P', [] { showPositScreen(); }},
    {'H', [] { showHeardScreen(); }},
    {'D', deleteKey},
    {'V', [] { showViewScreen(); }},
    {'U', [] {
       showPathAdvice();
       changeUnprotoPath();
     }},
    {'X', [] { transmitNow(); }},
    {' ', clearMapOverlaysKey},
    {'?', helpKey},
    {14, netconKey},  // Ctrl-N
    {19, saveBackup},  // Ctrl-S: the system save, as FILE Save
    {'\r', enterKey},
    {'G', goToTrackedKey},
    {'+', nextStationKey},
    {'-', previousStationKey},
    {27, escapeKey},
    {'4', farLeftKey},
    {'6', farRightKey},
    {'8', farUpKey},
    {'2', farDownKey},
    {'J', justSymbolsKey},
    {'#', redrawKeepingOverlaysKey},
    {'*', redrawKeepingOverlaysKey},
    {'N', [] {
       if (showNextWxStation()) app.hookedIndex = -1;  // the hooked station is let go
     }},
    {'S', enterMessage},
    {'T', transmitMessagesNow},
    {'E', eraseOutgoingKey},
    {'K', killIncomingKey},
    {'R', showMail},
    {'B', showBulletins},
};

const KeyEntry kExtendedKeys[] = {
    {scan::kAlt['S' - 'A'], setupMenu},
    {scan::kAlt['A' - 'A'], dxCallsKey},
    {scan::kAlt['F' - 'A'], [] {
       chooseDxSpotFilter();
       showAllScreen();
     }},
    {scan::kF5, recordFadePoint},
    {scan::kAlt['B' - 'A'], [] { enterBeaconText(); }},
    {scan::kAlt['G' - 'A'], gridReportKey},
    {scan::kAlt['I' - 'A'], specialModeKey},
    {scan::kAlt['E' - 'A'], eraseBulletinsKey},
    {scan::kPgUp, [] { if (!pageKey(-1)) zoomOutKey(); }},
    {scan::kPgDn, [] { if (!pageKey(+1)) zoomInKey(); }},
    {scan::kCtrlPgUp, zoomOutFarKey},
    {'V', zoomInFarKey},  // Ctrl-PgDn: scan code 118 ("v") matched after upper-casing
    {scan::kHome, recentreKey},
    {scan::kEnd, endKey},
    {scan::kF3, halveBorderRangeKey},
    {scan::kF4, doubleBorderRangeKey},
    {scan::kF9, fitAllStations},
    {scan::kF1, helpKey},
    {scan::kIns, insertKey},
    {scan::kLeft, cursorLeftKey},
    {scan::kRight, cursorRightKey},
    {scan::kUp, upKey},
    {scan::kDown, downKey},
};

bool runEntry(std::span<const KeyEntry> table, int code) {
  for (const auto& entry : table) {
    if (entry.code == code) {
      entry.action();
      return true;
    }
  }
  return false;
}

}  // namespace

void quitCommand() {
  if (!quitWithBackup()) showResumed();
}

void dispatchKey(const std::string& rawKey) {
  const std::string key = upperCase(rawKey);
  app.lastKey = key;
  if (key.size() == 1) {
    const char ch = key[0];
    if (ch == '1' || ch == '3' || ch == '5' || ch == '7' || ch == '9') recallPresetView(ch - '0');
    runEntry(kPlainKeys, static_cast<unsigned char>(ch));
    app.lastKey.clear();
  } else if (key.size() == 2 && key[0] == '\0') {
    runEntry(kExtendedKeys, static_cast<unsigned char>(key[1]));
  }
}

void keyHandler() {
  std::string key = readKey();
  if (key.empty() && takeCloseRequest()) {
    quitCommand();
    return;
  }
  if (app.cursorReadoutPending && std::fabs(clockSeconds() - app.lastKeyTime) > 0.1f)
    refreshCursorReadout();
  if (key.empty()) return;

  dispatchKey(key);
  app.lastKeyTime = clockSeconds();
  app.screenSaved = false;

  if (app.netconMode != 0) {
    printAt(24, 1, "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
    boxRows(24, 24, 0, 639, 12);
  }
  if (app.currentScreen != "MAP") {
    clearSelectedStation();
    if (app.currentScreen == "VIEW") showViewBanner();
  }
  const bool scrollKey = key.size() == 2 && key[0] == '\0' &&
                         (key[1] == scan::kUp || key[1] == scan::kDown || key[1] == scan::kF1);
  if (!scrollKey) app.helpScrolling = false;

  // A command not built yet says so last, over whatever its menu or screen drew on row 25.
  if (!app.heldNotice.empty()) {
    showRow25(app.heldNotice, 14);
    app.heldNotice.clear();
  }

  newBulletinAlert(true);
}
