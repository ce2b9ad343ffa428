// DF bearing lines, range circles, the DFS plot and the fade-point geometry on the map.
#include "map/df_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/text.h"
#include "df/df_bearing.h"
#include "df/fade_points.h"
#include "df/phg.h"
#include "map/map_file.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "map/plot_station.h"
#include "nav/position_text.h"
#include "platform/console.h"

namespace {

constexpr int kBearingColour = 14;
constexpr float kLongestBearingMiles = 512;
constexpr int kFadeColour = 15, kFadeLineColour = 9, kFadeMiddleColour = 10;
// Eight of the sixteen bits are set, so the bisector shows as dashes as long as the gaps between
// them.
constexpr uint16_t kBisectorStyle = 0x0FF0;
constexpr float kBisectorReach = 200;
// A circle larger than this many pixels is not drawn: the drawing primitives take 16-bit
// coordinates, and its outline would be all but straight across the screen.
constexpr float kLargestRadius = 32767;

// Kept in fractions so that midpoints and the bisector are worked out before mapPixel rounds them.
struct Pixel {
  float x = 0, y = 0;
};
Pixel project(float lat, float lon) { return {lonToX(lon), latToY(lat)}; }

}  // namespace

void drawBearingLine(const Record80& record, float lat, float lon) {
  if (!app.mapFeatures.headings) return;
  const double bearing = leadingNumber(plistDfBearing(record));
  const double digits = leadingNumber(plistDfDigits(record));
  // Written as negated tests so that a NaN is turned away too.
  if (!(bearing > 0) || !(digits >= 1) || digits > 999) return;
  const int nrq = static_cast<int>(digits);
  const int rq = nrq - 100 * (nrq / 100);  // range and quality as one number
  // Each step of rq sets two more bits of the 16-bit pattern: digits 302 give rq 2 and 0x000F, 4
  // dots in 16. The cut at 8 also keeps the shift below 32 bits, as rq can reach 99.
  const uint16_t style = rq >= 8 ? 0xFFFF : static_cast<uint16_t>((1u << (2 * rq)) - 1);
  const float miles = std::min(4 * app.mapView.range, kLongestBearingMiles);
  const LatLon end = offsetPosition(lat, lon, static_cast<float>(bearing), miles);
  const Pixel from = project(lat, lon), to = project(end.lat, end.lon);
  drawLine(mapPixel(from.x), mapPixel(from.y), mapPixel(to.x), mapPixel(to.y), kBearingColour,
           LineShape::Line, style);
}

void drawRangeCircle(const Record80& record, float lat, float lon, int colour) {
  const int mode = app.phgPlotMode;
  if (mode == kPlotOff) return;
  const bool dfsCode = plistCodeLetters(record) == "DFS";
  if (mode == kPlotAfterDfs && dfsCode) return;
  // The DFS pass draws the signal report itself, whatever the station's symbol.
  const std::string code =
      mode == kPlotDfsPass && dfsCode ? std::string(plistDataCode(record)) : stationPhgCode(record);
  const PhgRange range = phgRange(code, mode);
  LatLon centre{lat, lon};
  // A third of the range leaves the station inside its circle: a 30-mile circle moved 10 miles
  // reaches 40 miles in the best direction and 20 behind. Direction 0 means no offset.
  if (range.direction != 0) centre = offsetPosition(lat, lon, range.direction, range.miles / 3);
  const Pixel c = project(centre.lat, centre.lon);
  const float radius = range.miles * mapPixelsPerDegree() / 51;
  // Radius 0 passes, while a negative, NaN or oversized one is dropped before it is rounded to
  // int.
  if (!(radius >= 0 && radius < kLargestRadius)) return;
  const int x = mapPixel(c.x), y = mapPixel(c.y), r = mapPixel(radius);
  if (mode == kPlotDfsPass) {
    // The strength is the fourth character of the code; a shorter code or a non-digit there counts
    // as 0.
    const int fill = dfsColour(code.size() > 3 && code[3] >= '0' && code[3] <= '9' ? code[3] - '0' : 0);
    // The outline comes first, in the fill's own colour, because it is the border that stops the
    // flood fill.
    drawCircle(x, y, r, fill);
    floodFill(x, y, fill, fill);
  } else {
    drawCircle(x, y, r, colour);
  }
}

void plotDfDrawings(const Record80& record, float lat, float lon, int colour) {
  // Report type '-' loses only the bearing line; the circle is still tried.
  if (plistSymbol(record) == '\\' && plistReportType(record) != '-') drawBearingLine(record, lat, lon);
  drawRangeCircle(record, lat, lon, colour);
}

void plotDfsStations(char item) {
  static constexpr int kAll[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  static constexpr int kHeard[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  static constexpr int kNotHeard[] = {0};
  const int* order = kAll;
  size_t count = std::size(kAll);
  if (item == 'H') {
    order = kHeard;
    count = std::size(kHeard);
  } else if (item == 'N') {
    order = kNotHeard;
    count = std::size(kNotHeard);
  }
  // The mode has to be set before plotStation runs, since drawRangeCircle reads it from app to
  // choose the filled form.
  app.phgPlotMode = kPlotDfsPass;
  // The list is walked once per strength, so what is drawn later covers what came earlier,
  // whatever the list order.
  for (size_t k = 0; k < count; ++k) {
    const char strength = static_cast<char>('0' + order[k]);
    for (int i = 0; i <= app.plistCount && i < kListSlots; ++i) {
      const Record80& entry = app.plist[static_cast<size_t>(i)];
      if (plistCodeLetters(entry) != "DFS" || colChar(entry, 48) != strength) continue;
      plotStation(entry, false, app.specialMark[static_cast<size_t>(i)] != 0, app.displayRestriction,
                  0, 0);
    }
  }
  app.phgPlotMode = kPlotAfterDfs;
}

void dfsPlotCommand(char item) {
  app.dfPlotMode = item;
  app.plotsHideVectors = true;
  if (item == 'O') setNoClearOnce(true);
  selectMap();
}

void phgPlotCommand() {
  // Cleared before the redraw, because a DFS plot run by it would leave phgPlotMode at
  // kPlotAfterDfs instead of kPlotPhg.
  app.dfPlotMode = 0;
  app.phgPlotMode = kPlotPhg;
  app.plotsHideVectors = true;
  selectMap();
}

void plotFadePoints() {
  if (app.currentScreen != "MAP") selectMap();
  const float cosLat = mapCosLat() != 0 ? mapCosLat() : 1;
  const int last = std::min(app.plistCount, kListSlots - 1);
  for (int i = 1; i <= last; ++i) {
    const Record80& a = app.plist[static_cast<size_t>(i)];
    if (!isFadePointKey(recordKey(a))) continue;
    char type = ' ', symbol = ' ';
    float latA = 0, lonA = 0;
    parsePosition(a, type, latA, lonA, symbol);
    const Pixel pa = project(latA, lonA);
    drawCircle(mapPixel(pa.x), mapPixel(pa.y), 8, kFadeColour);
    // Starting at i + 1 takes each pair once: three points of one pass give three lines and three
    // bisectors.
    for (int j = i + 1; j <= last; ++j) {
      const Record80& b = app.plist[static_cast<size_t>(j)];
      if (col(b, 1, 6) != col(a, 1, 6)) continue;  // the same call and pass
      float latB = 0, lonB = 0;
      parsePosition(b, type, latB, lonB, symbol);
      const Pixel pb = project(latB, lonB);
      drawLine(mapPixel(pa.x), mapPixel(pa.y), mapPixel(pb.x), mapPixel(pb.y), kFadeLineColour);
      const float mx = (pa.x + pb.x) / 2, my = (pa.y + pb.y) / 2;
      drawCircle(mapPixel(mx), mapPixel(my), 4, kFadeMiddleColour);
      float dx = pb.x - pa.x;
      const float dy = pb.y - pa.y;
      // Keeps the slope finite for points one above the other, and avoids 0/0 when both fall on
      // the same spot.
      if (dx == 0) dx = 0.001f;
      // The x step is scaled by cosLat before the quarter turn and ex divided by it afterwards, so
      // the right angle holds in true proportions, not in raw pixels. With dx 100, dy 0 and cosLat
      // 1 the angle is -1.5707, ex about 0 and ey about -200: an upright line of 400 pixels
      // through the middle.
      const float angle = std::atan(dy / (dx * cosLat)) - 1.5707f;
      const float ex = std::cos(angle) * kBisectorReach / cosLat, ey = std::sin(angle) * kBisectorReach;
      drawLine(mapPixel(mx - ex), mapPixel(my - ey), mapPixel(mx + ex), mapPixel(my + ey), kFadeColour,
               LineShape::Line, kBisectorStyle);
    }
  }
}
