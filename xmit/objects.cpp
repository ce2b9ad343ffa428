// The object transmitter: own objects ("+") and objects being killed ("_") kept in the P-list go
// out on their own growing interval; the NETCON cycle sends a live object at once. Writes the
// objects' nextSendTime/sendInterval, objectsDue and ownObjectsExist.
#include "xmit/objects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/station_hooks.h"
#include "base/text.h"
#include "df/phg.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"
#include "xmit/transmit_scheduler.h"

void transmitObject(int index, char type) {
  if ((type != '+' && type != '_') || !app.uplinksEnabled) return;
  if (index < 1 || index >= kObjectSlots) return;
  app.ownObjectsExist = true;
  const float now = clockSeconds();
  float& next = app.nextSendTime[index];
  if (next - now > 0 && next - now < app.objectsDue - now) app.objectsDue = next;
  if (!((next < now && app.transmitEnabled) || sendingAtOnce())) return;

  const Record80& record = app.plist[index];
  if (app.currentScreen == "MAP" && app.phgPlotMode != kPlotDfsPass && stationHooks().plotEntry)
    stationHooks().plotEntry(index);
  announceTransmission();
  waitSeconds(0.4f * app.hfFactor);
  // Name, type, then the record from column 19 without its trailing blanks.
  std::string packet(col(record, 1, 9));
  packet += type == '+' ? '*' : '_';
  packet += trimRight(col(record, 19, 80));
  sendToTnc(packet);

  if (!sendingAtOnce()) {
    float& interval = app.sendInterval[index];
    interval = std::min(interval * 1.5f + 2, app.maxBeaconPeriod);
    next = clockSeconds() + interval;
    app.objectsDue = clockSeconds() + interval;
  }
}

void transmitObjectNow(int index) {
  // Sent as the X key sends: at once, its own schedule untouched.
  const std::string key = app.lastKey;
  app.lastKey = "X";
  transmitObject(index, '+');
  app.lastKey = key;
}

int areaOffsetCode(float degrees) {
  const float k = std::floor(std::sqrt(std::fabs(degrees) * 6000)) + 1;
  return k < 99 ? static_cast<int>(k) : 99;
}

std::string areaFields(int type, int latCode, int colour, int lonCode) {
  const std::string colourText = colour < 10 ? "/" + std::to_string(colour) : std::to_string(colour);
  return std::to_string(type) + zeroPadded(latCode, 2) + colourText + zeroPadded(lonCode, 2);
}
