// NMEA sentences of the own receiver and of other stations' trackers turned into P-list records:
// GGA and GLL fixes set aside until a VTG brings the course and speed, RMC fixes stored at once,
// the GPS time in the record (and, once asked for, the program clock set from it).
#include "nav/gps_input.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/app_state.h"
#include "base/position_store.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"

namespace {

constexpr float kSentencePause = 0.2f;   // s after a GGA or GLL
constexpr float kVtgWindow = 3;          // s within which a VTG completes a set-aside fix
constexpr float kGpsListenSeconds = 2;   // the shared port stays with the GPS this long
constexpr std::string_view kNoTime = "*******/";

// One sentence being read: the line, its field cursor and error flag, and whose it is.
struct Sentence {
  std::string_view line;
  int colonPos = 0;
  int cursor = 0;
  bool error = false;
  std::string key;
  std::string_view mark;
};

// The field under the cursor, up to its comma (or the checksum, or the line end).
std::string_view fieldAt(std::string_view line, int cursor) {
  const std::string_view rest = textFrom(line, cursor);
  return rest.substr(0, rest.find_first_of(",*"));
}

// The first three characters of the field under the cursor, as they stand; a shorter field is
// filled with leading zeros so that the course/speed keeps its seven columns.
std::string firstThree(std::string_view line, int cursor) {
  std::string text(fieldAt(line, cursor).substr(0, 3));
  return std::string(3 - text.size(), '0') + text;
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

// The program clock set to the GPS minutes and seconds, in the hour (this one or the next or last)
// that lies nearest the clock, so a clock a few seconds off across the hour stays in its hour.
void lockClockToGps(int minutes, int seconds) {
  const float now = clockSeconds();
  const int hour = static_cast<int>(now / 3600);
  int best = hour;
  float bestGap = 86400;
  for (int h = hour - 1; h <= hour + 1; ++h) {
    const float gap = std::fabs(static_cast<float>(h * 3600 + minutes * 60 + seconds) - now);
    if (gap < bestGap) {
      best = h;
      bestGap = gap;
    }
  }
  setClockTime(best, minutes, seconds);
  printAt(1, 17, " * PC now locked to GPS mins *");
  beep();
}

// The UTC time field: "@" + day + HHMM + "z", or "*******/" when the sentence has none.
std::string readGpsTime(Sentence& s) {
  nextNmeaField(s.line, s.cursor, s.error);
  if (s.error) return std::string(kNoTime);
  const std::string_view time = fieldAt(s.line, s.cursor);

  // The day of the PC's clock; a local clock behind UTC is a day behind the UTC date just after
  // midnight UTC. A stamp already kept in UTC (UTC clock, or HF) needs no correction.
  std::string day(midText(app.stampDigits, 1, 2));
  const int utcHour = static_cast<int>(leadingNumber(midText(time, 1, 2)));
  if (!app.clockIsUtc && !app.hfMode && utcHour + app.timeZoneHours < 0) {
    const std::string date = dateText();  // MM-DD-YYYY
    int next = static_cast<int>(leadingNumber(day)) + 1;
    if (next > daysInMonth(std::atoi(date.substr(0, 2).c_str()), std::atoi(date.substr(6).c_str())))
      next = 1;
    day = std::string(next < 10 ? "0" : "") + std::to_string(next);
  }

  if (app.gpsTimeSync) {
    const std::string_view mm = midText(time, 3, 2), ss = midText(time, 5, 2);
    auto digits = [](std::string_view t) {
      return t.size() == 2 && std::isdigit(static_cast<unsigned char>(t[0])) &&
             std::isdigit(static_cast<unsigned char>(t[1]));
    };
    if (digits(mm) && digits(ss)) {
      app.gpsTimeSync = false;
      lockClockToGps(std::atoi(std::string(mm).c_str()), std::atoi(std::string(ss).c_str()));
    }
  }
  return "@" + day + fitted(time.substr(0, 4), 4) + "z";
}

// The record of a fix: key, receive stamp, time, position, symbol, course/speed and the remarks.
Record80 fixRecord(const std::string& key, std::string_view time, std::string_view position,
                   std::string_view courseSpeed, std::string_view remarks) {
  Record80 r;
  setRecordKey(r, key);
  setReceiveStamp(r, app.receiveStamp);
  setPlistTypeStamp(r, time);
  setPlistPositionText(r, position);
  setPlistSymbol(r, stationSymbol(key));
  setPlistCourseSpeed(r, courseSpeed);
  setPlistComment(r, remarks);
  return r;
}

// The station's P-list entry, added when it has none.
int entryOf(const std::string& key) {
  const int index = findPosit(key);
  return index >= 0 ? index : addPosit(key);
}

// A GGA or GLL fix waits for the VTG that may follow with the course and speed.
void setAside(const Sentence& s, std::string_view time, std::string_view position,
              std::string_view courseSpeed, std::string_view remarks) {
  const int index = entryOf(s.key);
  app.pendingFix = fixRecord(s.key, time, position, courseSpeed, remarks);
  app.pendingIndex = index;
  app.gpsPendingTime = clockSeconds();
}

void handleGga(Sentence& s) {
  if (app.pendingIndex >= 0) storePendingFix();
  s.error = false;
  if (app.infoGga) {
    printAt(24, 1, fitted(" GGA DATA:  " + std::string(textFrom(s.line, s.cursor + 1)), 80));
    boxRows(24, 24, 0, 639, 15);
  }
  const std::string time = readGpsTime(s);
  const std::string position = readNmeaLatLon(s.line, s.cursor, s.error);
  if (s.error) return;  // "/Bad LL": no record

  std::string remark = charAt(s.line, s.cursor + 2) == '1' ? "/GGA FIX" : "/Last gps fix";
  // Past the fix quality, the satellites and the start of the dilution field.
  s.cursor += 7;
  if (s.cursor <= static_cast<int>(s.line.size())) {
    nextNmeaField(s.line, s.cursor, s.error);
    const std::string_view altitude = fieldAt(s.line, s.cursor);
    nextNmeaField(s.line, s.cursor, s.error);
    if (!altitude.empty() && !s.error) app.altitudeText = "/" + std::string(altitude) + " Altitude";
  } else {
    remark = "/PACCOMM 3.1 GGA ";  // a short GGA that ends after its fix quality
  }
  setAside(s, time, position, "GGA/NUL", app.altitudeText + std::string(s.mark) + remark);
}

void handleGll(Sentence& s) {
  if (app.pendingIndex >= 0) storePendingFix();
  s.error = false;
  const std::string position = readNmeaLatLon(s.line, s.cursor, s.error);
  if (s.error) return;
  const std::string remark =
      midText(s.line, s.colonPos + 2, 2) == "LC" ? "/Last LORAN fix" : "/Last NMEA fix";
  setAside(s, app.ownTimeStamp, position, "GLL/NUL", app.altitudeText + std::string(s.mark) + remark);
}

void handleRmc(Sentence& s) {
  const std::string time = readGpsTime(s);
  s.error = false;
  nextNmeaField(s.line, s.cursor, s.error);
  if (charAt(s.line, s.cursor) == 'V') s.error = true;  // the receiver has no valid fix
  const std::string position = readNmeaLatLon(s.line, s.cursor, s.error);

  bool missing = false;
  nextNmeaField(s.line, s.cursor, missing);
  const std::string speed = firstThree(s.line, s.cursor);
  nextNmeaField(s.line, s.cursor, missing);
  const std::string course = firstThree(s.line, s.cursor);
  if (s.error) return;

  const int index = entryOf(s.key);
  // The RMC is the newer, complete fix: a GGA or GLL of the same station set aside before it
  // would otherwise replace it (and its course and speed) two seconds later.
  if (app.pendingIndex >= 0 && recordKey(app.pendingFix) == stationKey(s.key)) app.pendingIndex = -1;
  storeFix(index, fixRecord(s.key, time, position, missing ? "NUL/NUL" : course + "/" + speed,
                            std::string(s.mark) + "/RMC Fix"));
}

// The VTG of the station of sentence s, fields from its cursor on.
void completeWithVtg(Sentence& s) {
  const int index = findPosit(s.key);
  if (index < 0) return;
  if (clockSeconds() - app.gpsPendingTime > kVtgWindow) return;
  // A VTG of another station leaves the set-aside fix to be stored with its placeholder.
  if (app.pendingIndex < 0 || recordKey(app.pendingFix) != stationKey(s.key)) return;

  bool missing = false;
  nextNmeaField(s.line, s.cursor, missing);
  const std::string course = firstThree(s.line, s.cursor);
  for (int skip = 0; skip < 4; ++skip) nextNmeaField(s.line, s.cursor, missing);  // T, magnetic, M
  const std::string speed = firstThree(s.line, s.cursor);                          // knots

  Record80 record = app.pendingFix;
  setPlistCourseSpeed(record, missing ? "VTG/ERR" : course + "/" + speed);
  app.pendingIndex = -1;
  storeFix(index, record);
}

// After an own sentence on the shared port: the TNC gets the port back once the fix is complete
// or the GPS had its two seconds, and what the GPS sent meanwhile is thrown away.
void returnSharedPort() {
  if (!(std::fabs(clockSeconds() - app.dtrDropTime) > kGpsListenSeconds || app.fixComplete)) return;
  writeModemControl(kTncChannel, readModemControl(kTncChannel) | 3);
  app.auxPollTime = clockSeconds();
  flushTncInput();
}

}  // namespace

bool nmeaChecksumOk(std::string_view sentence) {
  const size_t star = sentence.find('*');
  if (star == std::string_view::npos) return true;  // older receivers and trackers send none
  if (star + 3 > sentence.size()) return false;  // cut short after the "*"
  const char* hex = sentence.data() + star + 1;
  if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
      !std::isxdigit(static_cast<unsigned char>(hex[1])))
    return false;
  unsigned sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  // The two hex digits (checked above) in either case.
  const auto hexValue = [](char c) -> unsigned {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isdigit(u) ? u - '0' : static_cast<unsigned>(std::tolower(u) - 'a' + 10);
  };
  return sum == hexValue(hex[0]) * 16 + hexValue(hex[1]);
}

void handleNmeaSentence(std::string_view line, int colonPos, std::string_view sourceKey,
                        std::string_view sourceMark) {
  if (!nmeaChecksumOk(textFrom(line, colonPos + 1))) return;
  Sentence s{line, colonPos, colonPos + 7, false, stationKey(sourceKey), sourceMark};
  app.nmeaSourceKey = s.key;
  const bool own = sourceMark == kOwnReceiverMark;
  // The burst flags belong to the own receiver; a tracker's packet stands alone.
  bool trackerSeen = false, trackerComplete = false;
  bool& seen = own ? app.sentenceSeen : trackerSeen;
  bool& complete = own ? app.fixComplete : trackerComplete;

  const std::string_view type = midText(line, colonPos + 4, 3);
  if (type == "GGA") {
    handleGga(s);
    seen = true;
    waitSeconds(kSentencePause);
  } else if (type == "GLL") {
    handleGll(s);
    seen = true;
    waitSeconds(kSentencePause);
  } else if (type == "RMC") {
    handleRmc(s);
    seen = complete = true;
  } else if (type == "VTG") {
    completeWithVtg(s);
    if (seen) complete = true;
  }
  if (!own) return;
  if (seen) {
    app.newUser = false;
    app.auxPollTime = clockSeconds();
  }
  if (app.hspMode) returnSharedPort();
}

void handleSharedPortSentence(std::string_view line) {
  app.fixComplete = app.sentenceSeen = false;
  handleNmeaSentence(line, 0, recordKey(std::as_const(app.plist)[0]), kOwnReceiverMark);
}

bool isVtgLine(std::string_view line) { return charAt(line, 1) == '$' && midText(line, 4, 3) == "VTG"; }

void handleVtg(std::string_view line, int fieldCursor) {
  if (!nmeaChecksumOk(line)) return;
  Sentence s{line, fieldCursor - 7, fieldCursor, false, app.nmeaSourceKey, kOwnReceiverMark};
  completeWithVtg(s);
}

void storePendingFix() {
  app.gpsPendingTime = 0;
  if (app.pendingIndex < 0) return;
  app.pendingIndex = -1;
  // Entries may have moved since the fix was set aside: its station is looked up again.
  const int index = findPosit(recordKey(app.pendingFix));
  if (index >= 0) storeFix(index, app.pendingFix);
}

void storeFix(int index, const Record80& record) {
  app.gpsPendingTime = 0;
  storeRecord(index, record);
}
