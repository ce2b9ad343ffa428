// The position store: storePosit with the movement filter, and positionChanged. What is drawn
// after a change is the wiring's business (station hooks). Called by the report decoders and the
// readers of other subsystems that place stations.
#include "base/position_store.h"

#include <algorithm>
#include <cmath>

#include "base/station_hooks.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

constexpr float kFineFilter = 0.005f;    // minutes of arc, about 30 feet (positionFilter on)
constexpr float kCoarseFilter = 0.04f;   // about 80 yards (off)
constexpr int kWeatherAlarmColour = 12;  // the weather alarm's colour marks the alarm station

}  // namespace

float movementTest(const Record80& stored, const Record80& fresh) {
  const float threshold = app.positionFilter ? kFineFilter : kCoarseFilter;
  const char symbol = plistSymbol(fresh);
  if (app.positionFilter && (symbol == '_' || symbol == '\\')) return 2;
  const double latDiff = leadingNumber(col(fresh, 26, 32)) - leadingNumber(col(stored, 26, 32));
  const double lonDiff = leadingNumber(col(fresh, 35, 42)) - leadingNumber(col(stored, 35, 42));
  return (std::fabs(latDiff) > threshold || std::fabs(lonDiff) > threshold) ? 2 : threshold;
}

void storePosit(MonitorLine& m, char reportType, int commentStart, std::string_view commentPrefix,
                int weatherCode) {
  const std::string commentText = std::string(commentPrefix) + std::string(textFrom(m.line, commentStart));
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

  const Record80 fresh(app.pendingPosit);
  const std::string_view positionPart = col(fresh, 18, 43);
  if (positionPart.find_first_of("%&") == std::string_view::npos) {
    Record80& entry = app.plist[static_cast<size_t>(index)];
    app.positionMoved = movementTest(entry, fresh);
    if (index == app.alarmIndex && app.positionMoved > 1) app.alarmPending = true;
    if (stationHooks().oldPositionReplaced) stationHooks().oldPositionReplaced(index, entry);
    entry = fresh;
    positionChanged(index);
  }

  if (stationHooks().reportStored) stationHooks().reportStored(index);

  const int sender = app.latestIndex;
  if (sender > 0 && sender <= app.latestCount) {
    Record120& latest = app.latestList[static_cast<size_t>(sender)];
    if (latestIsNew(latest)) {
      m.infoText = commentText;
      app.pendingPosit.clear();
    } else if (lastChars(latest.trimmed(), commentLength) == lastChars(commentText, commentLength)) {
      setRecordStamp(latest, app.stampDigits);
    }
  }
}

void positionChanged(int index) {
  if (index < 0 || index > app.plistCount) return;
  if (app.positionMoved > 1) addTrackRecord(app.plist[static_cast<size_t>(index)]);
  if (stationHooks().positionShown) stationHooks().positionShown(index);
}
