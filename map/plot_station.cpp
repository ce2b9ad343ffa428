// Plotting P-list entries on the map: colour rules, dead reckoning, area-object corners, figure,
// course line and callsign label, and the two calls of the position store. The course line of the
// last replayed plot (erased before the next one) is app.replayLine.
#include "map/plot_station.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "df/phg.h"
#include "map/df_plots.h"
#include "map/figure_cache.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "map/symbols.h"
#include "map/tracking.h"
#include "nav/position_text.h"
#include "packets/report_decoding.h"
#include "platform/console.h"
#include "wx/weather_alarms.h"

namespace {

int toPixel(double v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

// A fixed field read as a number; "%" (unknown) and other non-numbers read 0. Digits alone (the
// usual "045") are read at once.
float fieldValue(std::string_view field) {
  const int digits = digitsValue(field);
  if (digits >= 0) return static_cast<float>(digits);
  if (field.find('%') != std::string_view::npos) return 0;
  return static_cast<float>(leadingNumber(field));
}

// Hours since the record was received (columns 11-16).
float receiveAge(const Record80& record) { return receiveAgeHours(recordStamp(record)); }

// The age in hours of a record's report time (columns 18-25); a report without a time of its own
// ("!******/" and the like) counts from its receive time, already read.
float reportAgeOf(const Record80& record, float receivedAge) {
  if (!allDigits(plistReportStamp(record))) return receivedAge;
  return reportAgeHours(plistTypeStamp(record));
}

// stationColour, the report type, symbol and receive age already read.
int colourOf(const Record80& record, char type, char symbol, float receivedAge, bool replay, int variant) {
  int colour = 12;
  if (type == '@' || type == '!' || type == 'z') colour = 15;
  if (type == '*') colour = 13;
  if (type == '[' || type == '/') colour = 7;
  if (type == '_') colour = 6;
  if (variant == 1 && app.dxClusterMode) colour = 12;
  if (variant == 2) colour = 1;
  if (symbol == '_') colour = 9;
  if (upperCaseEquals(col(record, 45, 48), "WIDE") || upperCaseEquals(col(record, 53, 56), "WIDE")) colour = 10;
  if (symbol == '_') colour = checkWeatherAlarm(record.view(), colour);
  if (receivedAge > 2 && app.fadeEnabled) colour = 8;
  if (type == '+') colour = 14;
  if (replay) colour = 11;
  return colour;
}

// A record's report type, symbol and position, as parsePosition reads them.
struct Place {
  char type = ' ', symbol = ' ';
  float lat = 0, lon = 0;
};

Place placeOf(const Record80& record) {
  Place at;
  parsePosition(record, at.type, at.lat, at.lon, at.symbol);
  return at;
}

}  // namespace

CourseSpeed readCourseSpeed(const Record80& record) {
  CourseSpeed cs;
  const char separator = colChar(record, 48);
  if (separator == '/' || separator == '@' || separator == '1') {
    cs.course = fieldValue(plistCourse(record));
    cs.speed = fieldValue(plistSpeed(record));
    if (separator == '1') cs.speed += 1000;
    cs.commentColumn = 53;
    return cs;
  }
  const std::string_view code = col(record, 45, 47);
  if (plistSymbol(record) == '\\' || code == "PHG" || code == "DFS" || code == "Pwr")
    cs.commentColumn = 53;
  return cs;
}

int stationColour(const Record80& record, bool replay, int variant) {
  return colourOf(record, plistReportType(record), plistSymbol(record), receiveAge(record), replay, variant);
}

void drawCallLabel(int x, int y, char symbol, float age, bool marked, const Record80& record) {
  const float vs = app.verticalScale;
  if (!(x < 616 && 14 * vs < y && y < 349 * vs && x > 8)) return;
  const float range = app.mapView.range;
  if (symbol == 'q' && range < 128) return;
  if (symbol == '?' && range < 8) return;
  if ((symbol == 'i' || symbol == 'c') && range < 512) return;
  if (symbol == ' ') return;
  if (app.lastKey == "J" && age > 2) return;
  if (!(marked || app.lastKey != "*")) return;
  std::string_view call = col(record, 1, 9);
  call = call.substr(0, trimmedLength(call));
  const int room = static_cast<int>(std::nearbyint((616.0 - x) / 8));
  if (room <= 0) return;
  if (static_cast<int>(call.size()) > room) call = call.substr(0, static_cast<size_t>(room));
  const int row = static_cast<int>(std::nearbyint(y / (14.0 * vs)));
  const int column = static_cast<int>(std::nearbyint(x / 8.0 + 3));
  if (call.empty() || row < 1 || row > kTextRows || column > kTextColumns) return;
  printAt(row, column, call.substr(0, static_cast<size_t>(kTextColumns - column + 1)));
}

namespace {

// plotStation after the replayed course line is erased, the record's place already read; every
// field is read once.
void plotAt(const Record80& record, const Place& at, bool replay, bool marked, char filterCode, int variant) {
  const float lat = at.lat, lon = at.lon;
  const char symbol = at.type == '-' ? ' ' : at.symbol;  // a killed object keeps its place but shows no figure
  if (lat == 0 && lon == 0) return;  // no position yet (a new entry's old record)
  const CourseSpeed cs = readCourseSpeed(record);
  const float receivedAge = receiveAge(record);
  int colour = colourOf(record, at.type, at.symbol, receivedAge, replay, variant);
  const bool shown = filterCode == 0 || marked || symbol == filterCode || app.lastKey == "*" ||
                     (filterCode == 'L' && colour != 8);
  if (!shown) return;

  double x = lonToX(lon), y = latToY(lat);
  const int stationShade = colour;  // the colour of its range circle (an area's digits replace colour)
  float courseOrY2 = cs.course, speedOrX2 = cs.speed;
  // The report age counts only for dead reckoning and for the J key's label rule.
  const bool reckoned = cs.course != 0 && cs.speed != 0 && symbol != '_' && symbol != 'l' && app.drEnabled;
  const float age = reckoned || app.lastKey == "J" ? reportAgeOf(record, receivedAge) : 0;
  if (cs.course != 0 && cs.speed != 0 && symbol != '_') {
    if (symbol == 'l') {
      const int t = static_cast<int>(cs.course / 100), c = static_cast<int>(cs.speed / 100);
      const float a = cs.course - 100.0f * t, b = cs.speed - 100.0f * c;
      colour = 10 * c + t;
      courseOrY2 = latToY(lat + a * a / 6000);
      speedOrX2 = lonToX(t == 6 ? lon - b * b / 6000 : lon + b * b / 6000);
    } else if (reckoned) {
      const float distance = std::min(cs.speed * age, 4 * app.mapView.range);
      const float angle = (90 - cs.course) / 57.3f;
      const float dLat = std::sin(angle) * distance / 60;
      const float dLon = std::cos(angle) * distance / (mapCosLat() * 60);
      drawCircle(toPixel(x), toPixel(y), 3, 15);
      const double drX = lonToX(lon - dLon), drY = latToY(lat + dLat);
      drawLine(toPixel(x), toPixel(y), toPixel(drX), toPixel(drY), 7);
      x = drX;
      y = drY;
      if (colour != 6 && colour != 8) colour = 11;
    }
  }

  const int px = toPixel(x), py = toPixel(y);
  StationFigure figure{app.phgPlotMode != kPlotDfsPass, symbol, courseOrY2, speedOrX2, px, py, colour};
  if (app.mapFeatures.headings && cs.course != 0 && cs.speed >= 0 && symbol != ' ' && symbol != 'l') {
    // The course line, after the figure.
    const double length = 9 * std::log(cs.speed + 2.0);
    const double angle = (90 - cs.course) / 57.3;
    figure.courseLine = true;
    figure.lineX = toPixel(x + std::cos(angle) * length / mapCosLat());
    figure.lineY = toPixel(y - std::sin(angle) * length * app.verticalScale);
    if (replay) app.replayLine = CourseLine{true, px, py, figure.lineX, figure.lineY};
  }
  drawStationFigure(figure);

  if (app.mapFeatures.calls) drawCallLabel(px, py, symbol, age, marked, record);
  plotDfDrawings(record, lat, lon, symbol == 'l' ? stationShade : colour);
}

}  // namespace

void plotStation(const Record80& record, bool replay, bool marked, char filterCode, int colourIndex,
                 int variant) {
  (void)colourIndex;  // the power-height-gain and DF drawings choose their colours with it
  if (replay && app.replayLine.drawn) {
    drawLine(app.replayLine.x1, app.replayLine.y1, app.replayLine.x2, app.replayLine.y2, 0);
    app.replayLine.drawn = false;
  }
  plotAt(record, placeOf(record), replay, marked, filterCode, variant);
}

void plotOldPosition(int index, const Record80& oldRecord) {
  if (app.currentScreen != "MAP" || index < 0 || index >= kListSlots) return;
  plotStation(oldRecord, false, app.specialMark[static_cast<size_t>(index)] != 0,
              displayRestriction(), 0, 2);
}

void plotPositionChange(int index) {
  if (app.currentScreen != "MAP" || index < 0 || index > app.plistCount) return;
  // Plotted as plotStation plots it (no replayed line to erase), the place read once for both.
  const Record80& entry = app.plist[static_cast<size_t>(index)];
  const Place at = placeOf(entry);
  plotAt(entry, at, false, app.specialMark[static_cast<size_t>(index)] != 0, displayRestriction(), 1);
  if (index != app.trackedIndex) return;
  if (at.lat == 0 && at.lon == 0) return;
  if (!autoTrack(true, at.lat, at.lon)) return;
  // The redraw may hook at the cursor; the packet being stored keeps its current entries.
  const int savedPosit = app.plistIndex, savedLatest = app.latestIndex;
  selectMap();
  app.plistIndex = savedPosit;
  app.latestIndex = savedLatest;
}
