// The position store: storePosit with the movement filter, and positionChanged. What is drawn
// after a change is the wiring's business (station hooks). Called by the report decoders and the
// readers of other subsystems that place stations.
#include "base/position_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/station_hooks.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

constexpr float kFineFilter = 0.005f;    // minutes of arc, about 30 feet (positionFilter on)
constexpr float kCoarseFilter = 0.04f;   // about 80 yards (off)
constexpr int kWeatherAlarmColour = 12;  // the weather alarm's colour marks the alarm station

// A minutes field as records write it (digits, a point, two digits: "3512.34"), read as a whole
// number of hundredths; false for any other text (blanks of a vague position, a garbled field).
bool hundredthsField(std::string_view text, long& hundredths) {
  if (text.size() < 4 || text[text.size() - 3] != '.') return false;
  const int whole = digitsValue(text.substr(0, text.size() - 3));
  const int fraction = digitsValue(text.substr(text.size() - 2));
  if (whole < 0 || fraction < 0) return false;
  hundredths = whole * 100L + fraction;
  return true;
}

// Whether two minutes fields differ by more than the threshold. Two fields of the records' own
// form are compared as whole hundredths: the lenient reader's difference of them lies within
// 1e-10 of the same number of hundredths, and no threshold is within 1e-9 of a whole hundredth,
// so both give the same answer. Any other text is read by the lenient reader.
bool fieldsDiffer(std::string_view a, std::string_view b, float threshold) {
  if (a == b) return false;  // a station that has not moved needs no reading
  long ha = 0, hb = 0;
  if (hundredthsField(a, ha) && hundredthsField(b, hb))
    return static_cast<double>(std::labs(ha - hb)) > threshold * 100.0;
  return std::fabs(leadingNumber(a) - leadingNumber(b)) > threshold;
}

// A "%" or "&" in a text: the marks of a garbled line.
bool garbled(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '%' || c == '&'; });
}

}  // namespace

float movementTest(const Record80& stored, const Record80& fresh) {
  const float threshold = app.positionFilter ? kFineFilter : kCoarseFilter;
  const char symbol = plistSymbol(fresh);
  if (app.positionFilter && (symbol == '_' || symbol == '\\')) return 2;
  const bool moved = fieldsDiffer(col(fresh, 26, 32), col(stored, 26, 32), threshold) ||
                     fieldsDiffer(col(fresh, 35, 42), col(stored, 35, 42), threshold);
  return moved ? 2 : threshold;
}

bool storeRecord(int index, const Record80& record) {
  if (index < 0 || index > app.plistCount) return false;
  if (garbled(col(record, 18, 43))) return false;
  Record80& entry = app.plist[static_cast<size_t>(index)];
  app.positionMoved = movementTest(entry, record);
  if (index == app.alarmIndex && app.positionMoved > 1) app.alarmPending = true;
  if (stationHooks().oldPositionReplaced) stationHooks().oldPositionReplaced(index, entry);
  entry = record;
  positionChanged(index);
  return true;
}

void storePosit(MonitorLine& m, char reportType, int commentStart, std::string_view commentPrefix,
                int weatherCode) {
  std::string& commentText = m.commentText;
  copyText(commentText, commentPrefix);
  commentText += textFrom(m.line, commentStart);
  const int commentLength = std::max(0, m.lineLength - commentStart + 1);
  app.lineTag = "Pos:";

  int index = findPosit(m.sourceKey);
  if (reportType == '-' && index < 0) {
    app.lineTag = "Kll:";
    return;
  }
  if (index < 0) index = addPosit(m.sourceKey);
  if (weatherCode == kWeatherAlarmColour) app.alarmIndex = index;
  if (m.destPrefix == "SP") app.specialMark[static_cast<size_t>(index)] = -1;

  storeRecord(index, Record80(app.pendingPosit));

  if (stationHooks().reportStored) stationHooks().reportStored(index);

  const int sender = app.latestIndex;
  if (sender > 0 && sender <= app.latestCount) {
    // Read only (std::as_const) until the stamp is written: an entry taken for writing has its key
    // read again at the next look-up.
    const Record120& latest = std::as_const(app.latestList)[static_cast<size_t>(sender)];
    if (latestIsNew(latest)) {
      copyText(m.infoText, commentText);
      app.pendingPosit.clear();
    } else if (lastChars(latest.trimmedView(), commentLength) == lastChars(commentText, commentLength)) {
      setRecordStamp(app.latestList[static_cast<size_t>(sender)], app.stampDigits);
    }
  }
}

void positionChanged(int index) {
  if (index < 0 || index > app.plistCount) return;
  if (app.positionMoved > 1) addTrackRecord(std::as_const(app.plist)[static_cast<size_t>(index)]);
  if (stationHooks().positionShown) stationHooks().positionShown(index);
}

char symbolFromSsid(std::string_view call) {
  const size_t dash = call.find('-');
  if (dash == std::string_view::npos) return '/';
  std::string ssid(call.substr(dash + 1, 2));
  ssid.resize(2, ' ');
  static constexpr struct {
    std::string_view ssid;
    char symbol;
  } kSymbols[] = {{"4 ", 'b'}, {"5 ", 'Y'}, {"6 ", 'X'}, {"7 ", '\''},
                  {"8 ", 's'}, {"9 ", '>'}, {"10", 'S'}, {"11", 'O'}};
  for (const auto& entry : kSymbols)
    if (entry.ssid == ssid) return entry.symbol;
  return '/';
}

char stationSymbol(std::string_view key) {
  const std::string padded = stationKey(key);
  const Record80& own = std::as_const(app.plist)[0];
  if (padded == recordKey(own)) return plistSymbol(own);
  // The station's LATEST entry (1..count) through the key table; only when the own entry 0 has
  // the key too are the entries after it searched one by one.
  const int last = std::min(app.latestCount, kListSlots - 1);
  int station = app.latestList.findKey(last, StationKey::ofText(padded));
  if (station == 0) {
    station = -1;
    for (int i = 1; i <= last && station < 0; ++i)
      if (recordKey(std::as_const(app.latestList)[static_cast<size_t>(i)]) == padded) station = i;
  }
  if (station > 0) {
    const char mark = latestSymbolOverride(std::as_const(app.latestList)[static_cast<size_t>(station)]);
    if (mark != 0) return mark;
  }
  return symbolFromSsid(key);
}
