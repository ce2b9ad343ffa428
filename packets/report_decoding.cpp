// Position report decoding: builds app.pendingPosit from the plain, time-stamped, object and grid
// forms and stores it through the position store; the SSID symbols and report ages. Called by the
// dispatcher.
#include "packets/report_decoding.h"

#include <algorithm>
#include <cmath>

#include "base/station_lists.h"
#include "base/text.h"
#include "nav/gps_input.h"
#include "nav/locator.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "wx/weather_alarms.h"

namespace {

char infoChar(const MonitorLine& m, int p) { return charAt(m.line, m.colonPos + p); }

// A P-list record text begun in app.pendingPosit: key + receive stamp; the decoder appends the rest.
std::string& startPendingPosit(const MonitorLine& m) {
  std::string& posit = app.pendingPosit;
  copyText(posit, m.sourceKey);
  posit += app.receiveStamp;
  return posit;
}

}  // namespace


bool decodePlainReport(MonitorLine& m) {
  const int bang = findFrom(m.line, 7, '!');
  if (bang == 0) return false;
  const char table = charAt(m.line, bang + 9);
  if (table != '/' && table != '\\') return false;
  // Comment from information character 21, or the whole field when the "!" follows other text.
  const int commentStart = bang == m.colonPos + 1 ? m.colonPos + 21 : m.colonPos + 1;
  startPendingPosit(m).append("!******/").append(textFrom(m.line, bang + 1));
  storePosit(m, '!', commentStart, "", 0);
  return true;
}

bool decodeTimedReport(MonitorLine& m) {
  const char zone = infoChar(m, 8), table = infoChar(m, 17);
  const char hemisphere = upperChar(infoChar(m, 26));
  if ((zone != '/' && zone != 'z') || (table != '/' && table != '\\') ||
      (hemisphere != 'W' && hemisphere != 'E'))
    return false;
  const std::string_view info = textFrom(m.line, m.colonPos + 1);
  startPendingPosit(m).append(info);
  // The comment begins with the report's stamp (DDHHMM + zone mark) and "/".
  char stamp[8];
  const std::string_view stampText = midText(info, 1, 7);
  stampText.copy(stamp, stampText.size());
  stamp[stampText.size()] = '/';
  const std::string_view prefix(stamp, stampText.size() + 1);
  const int commentStart = m.colonPos + (infoChar(m, 31) == '/' ? 36 : 28);
  int weatherCode = 0;
  if (infoChar(m, 27) == '_') {
    // The weather text laid out as in a P-list record: symbol at column 44.
    std::string& laidOut = m.scratch;
    laidOut.assign(16, ' ');
    laidOut += textFrom(m.line, m.colonPos);
    weatherCode = checkWeatherAlarm(laidOut, weatherCode);
    if (weatherCode == kWeatherAlarmColour) app.alarmPending = true;
  }
  storePosit(m, m.typeChar, commentStart, prefix, weatherCode);
  return true;
}

bool decodeGridReport(MonitorLine& m) {
  int commentOffset = 0;
  if (infoChar(m, 8) == ']') commentOffset = 9;
  if (infoChar(m, 6) == ']') commentOffset = 7;
  if (commentOffset == 0) return false;
  const LocatorResult grid = decodeLocator(m.line, m.colonPos, m.sourceKey);
  if (grid.position.empty()) return false;
  startPendingPosit(m)
      .append(midText(m.line, m.colonPos + 1, 8))
      .append(textFrom(grid.position, 2))
      .append(grid.tail);
  storePosit(m, ' ', m.colonPos + commentOffset, "", 0);
  app.pendingPosit.clear();
  return true;
}

// The two-character field of a stamp at a 1-based position: two digits (almost always) read at
// once, as the same whole number the lenient reader gives; anything else through that reader.
static double stampField(std::string_view digits, int pos) {
  const std::string_view field = midText(digits, pos, 2);
  const int value = digitsValue(field);
  return value >= 0 ? value : leadingNumber(field);
}

// Hours since the start of the month of a DDHHMM text. Six digits (almost always) are read at
// once, the same three whole numbers in the same sum.
static double stampHours(std::string_view digits) {
  if (digits.size() == 6) {
    const int day = digitsValue(digits.substr(0, 2)), hour = digitsValue(digits.substr(2, 2)),
              minute = digitsValue(digits.substr(4, 2));
    if (day >= 0 && hour >= 0 && minute >= 0) return day * 24.0 + hour + minute / 60.0;
  }
  return stampField(digits, 1) * 24 + stampField(digits, 3) + stampField(digits, 5) / 60;
}

// Hours from `then` (hours into the month) to stampDigits, at most 48: 744 more across a month
// end; a stamp up to 0.1 hours ahead of the clock counts as that much old.
static float hoursSince(double then) {
  double age = stampHours(app.stampDigits) - then;
  if (age < -0.1) age += 744;
  else if (age < 0) age = std::fabs(age);
  return static_cast<float>(std::min(age, 48.0));
}

float reportAgeHours(std::string_view stamp) {
  double then = stampHours(midText(stamp, 2, 6));
  const char type = charAt(stamp, 1), zone = charAt(stamp, 8);
  const bool zulu = type == 'Z' || zone == 'z';
  const bool local = type == '@' || type == '*' || zone == '/';
  const bool displayZulu = app.clockIsUtc || app.hfMode;  // stampDigits then run on UTC
  if (displayZulu) {
    if (!zulu && local) then -= app.timeZoneHours;
  } else if (zulu) {
    then += app.timeZoneHours;
  }
  return hoursSince(then);
}

float receiveAgeHours(std::string_view stampDigits) { return hoursSince(stampHours(stampDigits)); }
