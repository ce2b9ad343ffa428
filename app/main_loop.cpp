// The main polling loop. Each pass, in this order:
//   1. clear lastErrorCode;
//   2. housekeeping pass when more than 5 s (absolute) have passed since the last one;
//   3. a GPS fix set aside more than 2 s (plain) ago is processed;
//   4. with a TNC, more than 9 bytes waiting (or a whole line already buffered) on the TNC port and
//      the port given to the TNC, or a line from the feed beside the radio: the monitor-line dispatcher;
//   5. the key handler;
//   6. one second-port device: GPS read, street-map output, HSP switch, or weather/DF read.
// After a pass with nothing left to do, the platform waits for the next byte, key or timer. Before
// every pass a stop signal (SIGTERM, SIGINT, SIGHUP) is served: the quit sequence without questions.
#include "app/main_loop.h"

#include <algorithm>
#include <cmath>

#include "app/key_dispatcher.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "df/df_bearing.h"
#include "df/df_unit.h"
#include "dx/dx_cluster.h"
#include "files/track_logs.h"
#include "map/tracking.h"
#include "nav/gps_input.h"
#include "nav/time_stamp.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "tnc/line_sources.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"
#include "wx/weather_station.h"
#include "xmit/bulletins.h"
#include "xmit/objects.h"
#include "xmit/transmit_scheduler.h"

float plainElapsed(float since) { return clockSeconds() - since; }
float absoluteElapsed(float since) { return std::fabs(clockSeconds() - since); }

static bool tncLinesWaiting() { return monitorLinesWaiting(); }

void mainLoopPass() {
  app.lastErrorCode = 0;
  if (absoluteElapsed(app.housekeepingTime) > 5) housekeepingPass();
  if (app.gpsPendingTime != 0 && plainElapsed(app.gpsPendingTime) > 2) storePendingFix();
  if (tncLinesWaiting()) receiveMonitorLines();
  keyHandler();

  // The second-port device: only the first branch whose condition holds runs.
  if (app.gpsOnAux) {
    if (bytesWaiting(kAuxChannel) > 40 && absoluteElapsed(app.auxPollTime) > app.auxRefreshPeriod)
      readGps();
  } else if (app.streetsOutput) {
    if (absoluteElapsed(app.auxPollTime) > app.auxRefreshPeriod) {
      writeStreetsFile();
      app.auxPollTime = clockSeconds();
    }
  } else if (app.hspMode) {
    hspSwitchStep();
  } else if (app.wxOnAux || app.dfOnAux != 0) {
    const float elapsed = absoluteElapsed(app.auxReadTime);
    if (bytesWaiting(kAuxChannel) > 1 && elapsed > app.auxRefreshPeriod) {
      app.auxReadTime = clockSeconds();
      if (app.wxOnAux) readWxStation();
      else readDfUnit(elapsed);
      applyOwnReading();
    }
  }
}

void housekeepingPass() {
  app.housekeepingTime = clockSeconds();
  buildTimeStamp();
  reseedRandom(clockSeconds());

  if (app.dxClusterMode && plainElapsed(app.lastLineTime) > 6 && dxIdleStep() &&
      app.currentScreen == "DXmsgs")
    showDxMailScreen();

  // NETCON: the start index moves on by one per period; the first live object from it is sent.
  if (app.netconMode != 0 && plainElapsed(app.netconTime) > app.netconPeriod) {
    app.netconMode += 1;
    if (app.netconMode > app.plistCount) app.netconMode = 1;
    for (int i = app.netconMode; i <= app.plistCount; ++i) {
      if (colChar(app.plist[i], 18) == '*') {
        if (app.uplinksEnabled) transmitObjectNow(i);
        break;
      }
    }
    app.netconTime = clockSeconds();
  }

  // Hourly tick: row 0 of the heard log holds the hour at which each column began.
  const int hour = static_cast<int>(clockSeconds() / 3600) % 24;
  if (hour != heardHourLabel(app.heardHour)) {
    advanceHeardHour();
    mailTimeTick();
    cancelOldBeamHeading();
  }

  if (app.alarmPending) {
    for (int i = 0; i < 10; ++i) {
      playTone(2000, 1);
      waitSeconds(0.1f);
    }
    if (!app.alarmShown) {
      app.alarmShown = true;
      bringStationOnScreen(app.alarmIndex);
    }
  }

  if (app.screenSaverEnabled && absoluteElapsed(app.lastKeyTime) > 300) {
    clearScreen();
    printText("ScrnSaved...");
    app.screenSaved = true;
  }

  transmitStep();
  drawTopStatus();
  newBulletinAlert(false);

  if (app.queriesToSend > 0 && app.tncPresent) {
    announceTransmission();
    sendToTnc("?VEXA?");
    app.queriesToSend -= 1;
  }

  app.hfFactor = app.hfMode ? 2 : 1;

  if (!app.pendingTncLine.empty() && absoluteElapsed(app.pendingTncLineTime) > 30) {
    announceTransmission();
    sendToTnc(app.pendingTncLine);
    app.pendingTncLine.clear();
  }

  if (app.allLogDue) writeBeaconLog();
  writeGatheredLogs(false);

  if (absoluteElapsed(app.channelLoadTime) > 15) measureChannelLoad();
  if (absoluteElapsed(app.fadeTime) > 3600) app.fadeEnabled = true;
}

bool passHasWork() {
  if (keyWaiting() || closeRequestPending()) return true;
  if (tncLinesWaiting()) return true;
  if (app.gpsOnAux)
    return bytesWaiting(kAuxChannel) > 40 && absoluteElapsed(app.auxPollTime) > app.auxRefreshPeriod;
  if (app.wxOnAux || app.dfOnAux != 0)
    return bytesWaiting(kAuxChannel) > 1 && absoluteElapsed(app.auxReadTime) > app.auxRefreshPeriod;
  return false;
}

double secondsToNextTimer() {
  // The housekeeping pass is the longest sleep; every other timer is checked against it or is
  // bounded below.
  double next = 5.0 - absoluteElapsed(app.housekeepingTime) + 0.06;
  if (app.gpsPendingTime != 0) next = std::min<double>(next, 2.06 - plainElapsed(app.gpsPendingTime));
  if (app.cursorReadoutPending) next = std::min(next, 0.12);
  if (app.streetsOutput || app.hspMode) next = std::min(next, 0.5);
  if (app.gpsOnAux) next = std::min<double>(next, app.auxRefreshPeriod - absoluteElapsed(app.auxPollTime) + 0.06);
  if (app.wxOnAux || app.dfOnAux != 0)
    next = std::min<double>(next, app.auxRefreshPeriod - absoluteElapsed(app.auxReadTime) + 0.06);
  return std::clamp(next, 0.01, 5.1);
}

void mainLoop() {
  for (;;) {
    serveStopRequest();  // a stop signal ends the run even while every pass finds work
    mainLoopPass();
    if (!passHasWork()) waitForWork(secondsToNextTimer(), passHasWork);
  }
}
