// The transmit scheduler and the beacon text. Writes the beacon, position and object timers of
// AppState, the own LATEST record (the beacon text) and lastTransmitTime.
#include "xmit/transmit_scheduler.h"

#include "tnc/transmission_notice.h"

#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "nav/own_report.h"
#include "platform/console.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"
#include "xmit/messages.h"
#include "xmit/objects.h"

// The beacon text as transmitted: the own LATEST record from column 18, trailing spaces removed.
static std::string beaconText() { return trimRight(col(app.latestList[0], 18, 120)); }

bool sendBeaconText() {
  if (!(app.beaconDue < clockSeconds() || sendingAtOnce())) return false;
  if (app.amtorMode) {
    announceTransmission();
    sendAmtorStatus();
  } else {
    enterCommandMode();  // announces the transmission
    sendToTnc("D");  // ends any connection
    tncDelay(0.02f);
    readTncReply(1);
    if (!app.pendingBeaconCommand.empty()) {
      sendToTnc(app.pendingBeaconCommand);
      app.pendingBeaconCommand.clear();
      readTncReply(1);
    }
    sendToTnc("conv");
    tncDelay(0.1f);
    sendToTnc(beaconText());
  }
  if (!sendingAtOnce()) {
    app.beaconPeriod = std::min(2 * app.beaconPeriod + 2, app.maxBeaconPeriod);
    app.beaconDue = clockSeconds() + app.beaconPeriod;
  }
  return true;
}

void transmitStep() {
  const float now = clockSeconds();
  // Midnight: every timer counts again from the new day's 0.
  if (app.lastTransmitStepTime > now) {
    app.beaconDue = app.beaconPeriod;
    app.positDue = app.positPeriod;
    rebaseMessageTimes();
    for (int i = 1; i <= app.plistCount && i < kObjectSlots; ++i)
      app.nextSendTime[i] = app.sendInterval[i];
  }
  app.lastTransmitStepTime = now;

  if (sendingAtOnce() || app.transmitEnabled) {
    // The beacon's exchange announced this pass; a position report going out alone is announced.
    const bool beaconSent = sendBeaconText();
    if (!beaconSent && ownPositionGoesOut()) announceTransmission();
    sendOwnPosition();
    app.objectsDue = clockSeconds() + 600;
    app.ownObjectsExist = false;
    for (int i = 1; i <= app.plistCount; ++i) transmitObject(i, colChar(app.plist[i], 18));
    sendMessages();
  }
  app.lastKey.clear();
}

void transmitNow() {
  app.lastKey = "X";
  transmitStep();
}

void showBeaconText() {
  const Record120& beacon = app.latestList[0];
  printAt(24, 1, " Beacon Text is: " + std::string(col(beacon, 18, 80)));
  printAt(25, 1, std::string(col(beacon, 81, 126)) + std::string(26, ' '));
  boxRows(24, 25, 0, 639, 10);
}

void enterBeaconText() {
  showBeaconText();
  const std::string answer = askInPromptBox("Enter new Beacon Text... ");
  if (answer.empty()) return;
  Record120& beacon = app.latestList[0];
  std::string call = app.myCall.substr(0, 9);
  call.resize(9, ' ');
  setField(beacon, 1, 17, call + " " + app.receiveStamp);
  if (colChar(beacon, 25) != ']') setField(beacon, 18, 25, app.ownTimeStamp);
  setField(beacon, 26, 120, answer);
  if (app.gridReportMode) setField(app.plist[0], 45, 80, answer);
  showBeaconText();
  app.beaconPeriod = 8;
  app.beaconDue = clockSeconds();
  // The own station's latest beacon; the ALL list keeps it too outside DX mode.
  if (!app.dxClusterMode) {
    appendAll(beacon.view());
    announceNewBeacon();
  }
}

void sendPing() {
  announceTransmission();
  if (app.transmitEnabled) sendToTnc("Ping! (test pkt via " + app.unprotoPath + ")");
}

void scheduleQueryResponse(float multiplier) {
  const float now = clockSeconds();
  const float d = 5.0f * app.hfFactor +
                  std::floor(randomNumber() * 60 * app.hfFactor) * multiplier;
  app.beaconDue = now + d;
  app.positDue = now + d;
  for (int i = 1; i <= app.plistCount && i < kObjectSlots; ++i)
    if (app.nextSendTime[i] > now + d + 5) app.nextSendTime[i] = now + d + 5 + i;
  delayMessagesAfterQuery(now + d + 5);
}
