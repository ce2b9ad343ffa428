// The start-up sequence, in order: version and lists, screen probe with fallbacks, the error handler,
// defaults and the title screen, the configuration (or the first-run questions), the ports and the
// TNC, then the main loop.
#include "app/startup.h"

#include "app/main_loop.h"
#include "app/station_display.h"
#include "base/app_state.h"
#include "base/error_trap.h"
#include "base/screen_frame.h"
#include "dx/dx_cluster.h"
#include "files/backup_file.h"
#include "files/config_file.h"
#include "files/data_files.h"
#include "map/draw_string.h"
#include "map/map_list.h"
#include "map/tracking.h"
#include "nav/range_filter.h"
#include "nav/time_stamp.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "tnc/internet_feed.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"
#include "xmit/bulletins.h"

bool configFilePresent(const std::string& commandLine) {
  chooseConfigFileName(commandLine);
  return fileExists(app.configFileName);
}

void probeDisplay() {
  app.displayAdapter = "EGA";
  app.screenCentreY = 175;
  app.verticalScale = 1;
  app.twoColour = false;
  if (setScreenMode(ScreenMode::Ega16) == 5) app.displayAdapter = "CGA";
  if (app.displayAdapter == "CGA") {
    app.screenCentreY = 100;
    app.verticalScale = 0.571429f;
    if (setScreenMode(ScreenMode::Cga16) == 5) {
      setScreenMode(ScreenMode::Cga2);
      app.twoColour = true;
    }
  }
  app.rowHeight = static_cast<int>(14 * app.verticalScale + 0.5f);
}

// The title screen and the notice that prompts stop the packet processing.
static void showTitleScreen() {
  clearScreen();
  setTextColours(14, 0);
  printAt(8, 30, "V E X A   S T A T I O N");
  setTextColours(15, 0);
  printAt(10, 27, "packet station program  " + app.programVersion);
  printAt(12, 22, "positions - status - weather - DF - messages");
  printAt(25, 1, " ***|  Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible |***");
  boxRows(25, 25, 0, 639, 11);
}

void startUpSequence(const std::string& commandLine) {
  // AppState starts with its defaults (app_state.h); start-up only adds what it finds.
  clearScreen();
  probeDisplay();
  setErrorHandler(errorTrap);
  setStopHandler(stopWithBackup);

  chooseConfigFileName(commandLine);
  buildTimeStamp();
  showTitleScreen();

  app.lastErrorCode = 0;
  readConfig();
  if (app.lastErrorCode != 0) {
    app.lastErrorCode = 0;
    firstRunQuestions(app.programVersion);
  }
  app.mapPositionUnknown = app.mapView.latitude == 0 && app.mapView.longitude == 0;
  loadMapListAtStartUp();
  makeDataFolders();
  clearSelectedStation();
  openPorts();
  flushTncInput();
  app.currentFileName = "COMM";
  app.lastKeyTime = clockSeconds();  // the screen saver counts the idle time from here
}

void startUp(const std::string& commandLine) {
  installStationHooks();
  dxHooks().logTalk = logMail;  // cluster talk joins the MAIL ring
  setFeedDefaultFilter([] { return rangeFilterText(); });
  startUpSequence(commandLine);
  mainLoop();
}
