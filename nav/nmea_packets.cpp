// Navigation data that other stations send as packets: GGA bodies whose "$GPGGA," header was lost
// on the way, and ARNAV receiver packets, whose records follow the packet line as lines of their
// own. Called by the dispatcher, which then handles the rewritten packet.
#include "nav/gps_input.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/position_store.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"

bool repairGgaPacket(MonitorLine& m) {
  const std::string_view line = m.line;
  const int c = m.colonPos;
  // The comma (or decimal point) after the UTC time, with up to three more time digits.
  const char afterTime = charAt(line, c + 7);
  if (afterTime != ',' && afterTime != '.') return false;
  const int timeEnd = findFrom(line, c + 7, ',');
  const int shift = timeEnd > 0 && timeEnd < c + 11 ? timeEnd - (c + 7) : 0;
  // The latitude and its hemisphere, the longitude and its hemisphere.
  const int latEnd = findFrom(line, c + 12, ',');
  if (latEnd == 0 || latEnd > c + 17 + shift) return false;
  const std::string_view ns = midText(line, latEnd + 1, 2);
  if (ns != "N," && ns != "S,") return false;
  const int lonEnd = findFrom(line, latEnd + 8, ',');
  if (lonEnd == 0 || lonEnd > c + 30 + shift) return false;
  const std::string_view ew = midText(line, lonEnd + 1, 2);
  if (ew != "W," && ew != "E,") return false;

  m.line = std::string(midText(line, 1, c)) + "$GPGGA," + std::string(textFrom(line, c + 1));
  m.lineLength = static_cast<int>(m.line.size());
  return true;
}

namespace {

constexpr char kStx = 2;
constexpr float kRecordPause = 0.2f;  // s before the records are read
constexpr float kTailPause = 0.3f;    // s before the rest of the packet is thrown away
constexpr long kTailBytes = 200;

// The ARNAV data gathered from the records of one packet.
struct ArnavData {
  std::string latitude = "0000.00N";
  std::string longitude = "00000.00W";
  std::string course = "000";
  std::string speed = "000";
  std::string altitude;
  std::string ids;  // the identifier of every record read
};

// n characters of a record from a 1-based position, filled with spaces past its end.
std::string part(std::string_view record, int from, int n) {
  return fitted(midText(record, from, n), static_cast<size_t>(n));
}

// One record, identified by its first character.
void readArnavRecord(std::string_view r, ArnavData& data, std::string& pendingLine) {
  if (r.empty()) return;
  data.ids += r[0];
  switch (r[0]) {
    case 'A':
      data.latitude = part(r, 4, 2) + part(r, 7, 2) + "." + part(r, 9, 2) + part(r, 2, 1);
      break;
    case 'B':
      data.longitude = part(r, 4, 3) + part(r, 8, 2) + "." + part(r, 10, 2) + part(r, 2, 1);
      break;
    case 'C':
      data.course = part(r, 2, 3);
      if (data.course.find('-') != std::string::npos) data.course = "000";
      break;
    case 'D': data.speed = part(r, 2, 3); break;
    case 'W':  // a waypoint: a packet of its own
      pendingLine = part(r, 2, 5) + ">VEXA:!" + part(r, 10, 2) + part(r, 13, 2) + "." + part(r, 15, 2) +
                    part(r, 8, 1) + "/" + part(r, 20, 3) + part(r, 24, 2) + "." + part(r, 26, 2) +
                    part(r, 18, 1) + "oWayPoint";
      break;
    case '@':
      if (charAt(r, 2) == 'b') data.altitude = part(r, 4, 5);
      break;
    default: break;
  }
}

// Bytes the TNC port holds for the line reader, read or not yet.
long tncBytesHeld() {
  const size_t buffered = app.tncLineBuffer.size() + app.heldTncLines.size();
  return bytesWaiting(kTncChannel) + static_cast<long>(buffered);
}

}  // namespace

void parseArnav(MonitorLine& m, std::string& pendingLine) {
  if (!app.arnavMode || charAt(m.line, m.colonPos + 1) != kStx) return;
  printAt(1, 60, " PARSING ARNAV DATA");
  boxRows(1, 1, 404, 639, 11);
  char symbol = stationSymbol(m.sourceKey);
  if (symbol == '/') symbol = '\'';

  waitSeconds(kRecordPause);
  ArnavData data;
  readArnavRecord(textFrom(m.line, m.colonPos + 2), data, pendingLine);  // the record after STX
  while (tncBytesHeld() >= 4) {
    std::string record = readTncLine(1);
    // Another station's packet ends the records; it is left for the dispatcher.
    if (isMonitorLine(record)) {
      app.heldTncLines.insert(0, record + "\r");
      break;
    }
    readArnavRecord(record, data, pendingLine);
  }
  printAt(24, 1, fitted("Parsing these ARNAV ID's: " + data.ids, 80));

  waitSeconds(kTailPause);
  const long tail = bytesWaiting(kTncChannel);
  if (tail > 0) readBytes(kTncChannel, std::min(tail, kTailBytes));

  m.line = std::string(midText(m.line, 1, m.colonPos)) + app.ownTimeStamp + data.latitude + "/" +
           data.longitude + symbol + data.course + "/" + data.speed + "/ALT=" + data.altitude +
           "/ARNAV data";
  m.lineLength = static_cast<int>(m.line.size());
}
