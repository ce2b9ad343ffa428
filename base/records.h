// Named columns of the station records: LATEST and ALL records (120 columns), P-list entries and
// track-history copies (80 columns), raw headers (80 columns) and heard-log cells. Every reader and
// writer of these records goes through these accessors; the column numbers live only here.
#pragma once

#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/fixed_text.h"
#include "base/text.h"

// ---- the station key, columns 1-10 of every LATEST, ALL and P-list record ----

constexpr int kKeyLength = 10;

// A callsign or object name cut or padded with spaces to the 10-character station key, appended
// to `out` (the form that builds a key or a record in a buffer that is kept).
inline void appendStationKey(std::string& out, std::string_view call) {
  const std::string_view cut = call.substr(0, kKeyLength);
  const size_t at = out.size();
  out.resize(at + kKeyLength, ' ');
  cut.copy(out.data() + at, cut.size());
}

// The same as a text of its own.
inline std::string stationKey(std::string_view call) {
  std::string key;
  appendStationKey(key, call);
  return key;
}

template <int N>
std::string_view recordKey(const FixedText<N>& r) { return col(r, 1, 10); }
// The key without its padding (the callsign as written).
template <int N>
std::string recordCall(const FixedText<N>& r) {
  return trimRight(col(r, 1, 10));
}
template <int N>
void setRecordKey(FixedText<N>& r, std::string_view key) { setField(r, 1, 10, key); }

// DDHHMM received, columns 11-16 (column 17 is a space); "latest last" sorts on it as text.
template <int N>
std::string_view recordStamp(const FixedText<N>& r) { return col(r, 11, 16); }
template <int N>
void setRecordStamp(FixedText<N>& r, std::string_view stampDigits) { setField(r, 11, 16, stampDigits); }
// Columns 11-17: the receive stamp (DDHHMM + space).
template <int N>
void setReceiveStamp(FixedText<N>& r, std::string_view receiveStamp) { setField(r, 11, 17, receiveStamp); }

// A record that holds nothing (all spaces).
template <int N>
bool recordEmpty(const FixedText<N>& r) {
  return r.view().find_first_not_of(' ') == std::string_view::npos;
}

// ---- LATEST and ALL records: key 1-10, DDHHMM 11-16, space 17, text 18-120 ----

constexpr int kListTextColumn = 18;
constexpr std::string_view kNewStationText = "NEW";           // creation mark until a text arrives
constexpr std::string_view kDxUserText = "DXcluster user";    // creation mark in DX mode

inline std::string_view latestText(const Record120& r) { return col(r, 18, 120); }
// The text without trailing spaces.
inline std::string latestTextTrimmed(const Record120& r) {
  return trimRight(col(r, 18, 120));
}
inline void setLatestText(Record120& r, std::string_view text) { setField(r, 18, 120, text); }
// Whether the text is still the creation mark "NEW".
inline bool latestIsNew(const Record120& r) {
  const std::string_view text = latestText(r);
  return text.substr(0, trimmedLength(text)) == kNewStationText;
}
// key + receive stamp + text, cut or padded to 120 columns.
inline Record120 makeListRecord(std::string_view key, std::string_view receiveStamp,
                                std::string_view text) {
  Record120 r;
  setRecordKey(r, key);
  setReceiveStamp(r, receiveStamp);
  setLatestText(r, text);
  return r;
}
// The symbol override of a LATEST text "{c}..." (column 18 "{", 20 "}"): c, or 0 when absent.
inline char latestSymbolOverride(const Record120& r) {
  return (colChar(r, 18) == '{' && colChar(r, 20) == '}') ? colChar(r, 19) : 0;
}

// ---- raw headers: FROM>TO,PATH: of LATEST station i ----

inline std::string rawHeaderText(const Record80& r) { return r.trimmed(); }
inline void setRawHeader(Record80& r, std::string_view header) { r.assign(header); }

// ---- P-list entries (and track-history copies), 80 columns ----
//  1-10 key | 11-16 DDHHMM received | 17 space | 18 report type | 19-24 DDHHMM carried by the report
//  25 zone mark | 26-33 latitude | 34 symbol table | 35-43 longitude | 44 symbol | 45-47 course
//  48 "/" | 49-51 speed | 52-80 comment (76-80 "<ORG>" for a received object)

constexpr std::string_view kNewPositTemplate = "@******/0000.00N/00000.00W/000/000";

inline char plistReportType(const Record80& r) { return colChar(r, 18); }
inline void setPlistReportType(Record80& r, char c) { setField(r, 18, 18, std::string_view(&c, 1)); }
inline std::string_view plistReportStamp(const Record80& r) { return col(r, 19, 24); }
inline char plistZoneMark(const Record80& r) { return colChar(r, 25); }
// Columns 18-25: report type, DDHHMM, zone mark (the 8-character stamp of reportAgeHours).
inline std::string_view plistTypeStamp(const Record80& r) { return col(r, 18, 25); }
inline void setPlistTypeStamp(Record80& r, std::string_view text) { setField(r, 18, 25, text); }
// Columns 11-25: receive stamp and the report's type/time stamp.
inline void setPlistStamps(Record80& r, std::string_view receiveStamp, std::string_view typeStamp) {
  setField(r, 11, 17, receiveStamp);
  setField(r, 18, 25, typeStamp);
}
inline std::string_view plistLatitudeText(const Record80& r) { return col(r, 26, 33); }
inline char plistLatitudeHemisphere(const Record80& r) { return colChar(r, 33); }
inline char plistSymbolTable(const Record80& r) { return colChar(r, 34); }
inline std::string_view plistLongitudeText(const Record80& r) { return col(r, 35, 43); }
inline char plistLongitudeHemisphere(const Record80& r) { return colChar(r, 43); }
// Columns 26-43: the 18-character position text.
inline std::string_view plistPositionText(const Record80& r) { return col(r, 26, 43); }
inline void setPlistPositionText(Record80& r, std::string_view position) { setField(r, 26, 43, position); }
inline char plistSymbol(const Record80& r) { return colChar(r, 44); }
inline void setPlistSymbol(Record80& r, char c) { setField(r, 44, 44, std::string_view(&c, 1)); }
inline std::string_view plistCourse(const Record80& r) { return col(r, 45, 47); }
inline std::string_view plistSpeed(const Record80& r) { return col(r, 49, 51); }
// Columns 45-51: course "/" speed, or another data extension of 7 characters.
inline void setPlistCourseSpeed(Record80& r, std::string_view text) { setField(r, 45, 51, text); }
inline std::string_view plistComment(const Record80& r) { return col(r, 52, 80); }
inline void setPlistComment(Record80& r, std::string_view text) { setField(r, 52, 80, text); }
// Columns 44-80: a weather station's weather text (starting with its symbol "_").
inline std::string_view plistWeatherText(const Record80& r) { return col(r, 44, 80); }
inline void setPlistWeatherText(Record80& r, std::string_view text) { setField(r, 44, 80, text); }
// Columns 63-76: "remote)" marks weather relayed from a weather-station string.
inline void setPlistRemoteMark(Record80& r, std::string_view text) { setField(r, 63, 76, text); }
// Columns 76-80: "<" + last 3 characters of the originator + ">" on a received object.
inline std::string_view plistOriginator(const Record80& r) { return col(r, 76, 80); }
// Column 18 onward: what the own station transmits of its entry.
inline std::string_view plistFromType(const Record80& r) { return col(r, 18, 80); }

// Columns 45-51 as a data code: "PHG" (power-height-gain), "DFS" (DF signal strength) or "Pwr"
// (the older PHG form) and four digits; 45-47 hold the code's letters.
inline std::string_view plistDataCode(const Record80& r) { return col(r, 45, 51); }
inline std::string_view plistCodeLetters(const Record80& r) { return col(r, 45, 47); }
// The DF report of a DF station (symbol "\"): 52 "/", 53-55 bearing (degrees true, 001-360), 56
// "/", 57-59 hits, range and quality digits, 60 on the remark ("/DF-BRG/QAL", "/DSInc DF", ...).
inline std::string_view plistDfBearing(const Record80& r) { return col(r, 53, 55); }
inline std::string_view plistDfDigits(const Record80& r) { return col(r, 57, 59); }
// Columns 52-80: the DF report, blanks after it.
inline void setPlistDfReport(Record80& r, std::string_view text) { setField(r, 52, 80, text); }

// key + receive stamp + "@******/0000.00N/00000.00W/000/000", padded to 80.
inline Record80 makeNewPosit(std::string_view key, std::string_view receiveStamp) {
  Record80 r;
  setRecordKey(r, key);
  setReceiveStamp(r, receiveStamp);
  setCol(r, 18, kNewPositTemplate);
  return r;
}

// ---- heard log: packets per station per hour column, held at 99; row 0 holds each column's hour ----

constexpr int kHeardCountLimit = 99;

inline int heardCount(int station, int hour) { return app.heardLog.rows[station][hour]; }
inline void setHeardCount(int station, int hour, int count) {
  app.heardLog.rows[station][hour] = static_cast<int16_t>(count);
}
// The hour of day (0-23) at which hour column `hour` began.
inline int heardHourLabel(int hour) { return app.heardLog.rows[0][hour]; }
inline void setHeardHourLabel(int hour, int label) { app.heardLog.rows[0][hour] = static_cast<int16_t>(label); }
