// The own receiver on the second port, read in bursts by the main loop, and a new weather or DF
// reading of the second port applied to the own station.
#include "nav/gps_input.h"

#include <cmath>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

constexpr long kDiscardAbove = 500;  // older bytes beyond this are thrown away, 250 at a time
constexpr long kDiscardChunk = 250;
constexpr long kBurstBytes = 40;     // a burst goes on while more than this many bytes wait
constexpr float kBurstSeconds = 3;

}  // namespace

void readGps() {
  printAt(1, 60, " Getting NMEA fix... ");
  boxRows(1, 1, 404, 639, 10);
  while (bytesWaiting(kAuxChannel) > kDiscardAbove) readBytes(kAuxChannel, kDiscardChunk);

  app.fixComplete = app.sentenceSeen = false;
  const float start = clockSeconds();
  bool timedOut = false;
  const std::string ownKey(recordKey(app.plist[0]));
  while (!app.fixComplete) {
    if (std::fabs(clockSeconds() - start) > kBurstSeconds) {
      timedOut = true;
      break;
    }
    if (bytesWaiting(kAuxChannel) < kBurstBytes) break;
    // The line feed of the previous line end (or noise) stands before the "$".
    const std::string line = readAuxLine();
    const size_t dollar = line.find('$');
    if (dollar == std::string::npos) continue;
    handleNmeaSentence(line, static_cast<int>(dollar), ownKey, kOwnReceiverMark);
  }
  // A port that gave nothing but noise for the whole burst waits its refresh period, so a
  // device that is not a GPS does not keep the program reading.
  if (timedOut && !app.sentenceSeen) app.auxPollTime = clockSeconds();
}

void applyOwnReading() {
  if (app.ownReading.empty()) return;
  const Record80 record(app.ownReading);
  app.ownReading.clear();
  findPosit(recordKey(app.plist[0]));
  storeFix(0, record);
}
