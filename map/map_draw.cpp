// The map redraw, map labels, the feature switches and their menu, and the zoom keys. Writes the
// feature switches (app.mapFeatures), the plots flag, the screen, the slot use counts and
// app.pixelsPerDegreeY (through the projection). Called by showMap, the key dispatcher (zoom keys,
// FEATURES) and the border display (labels).
#include "map/map_draw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/map_file.h"
#include "map/projection.h"
#include "map/symbols.h"
#include "platform/console.h"

namespace {

// One map's centre cross and, while the borders are shown, its frame and name.
void drawMarker(const MapListEntry& e, bool filled) {
  // A cross appears when the map's range lies strictly between half and twice that of the view: at
  // a view range of 64, maps above 32 and below 128 get one, in colour 14 from 64 up and 15 below.
  const float r = app.mapView.range;
  const float range = e.range;
  const float x = lonToX(e.lon), y = latToY(e.lat);
  const int ix = mapPixel(x), iy = mapPixel(y);
  if (r / 2 < range && range < 2 * r) {
    const int colour = range >= r ? 14 : 15;
    drawLine(ix - 3, iy, ix + 3, iy, colour);
    drawLine(ix, iy - 3, ix, iy + 3, colour);
  }
  if (!app.bordersShown) return;
  // The limits are stored back in app.borderRange, so repeated F3 or F4 presses cannot run away.
  // The upper limit is applied last and wins when the two cross: at a range of 0.125 the result is
  // 0.0625, not 0.25.
  app.borderRange = std::max(app.borderRange, 0.25f);
  app.borderRange = std::min(app.borderRange, r / 2);
  const float vs = app.verticalScale;
  // Sixty units of range make one degree, so a range of 120 gives a half-height of two degrees.
  // The width is derived from it by taking the vertical scale out again and applying the 640 to
  // 400 screen ratio and the cosine of the latitude.
  const float h = range * mapPixelsPerDegree() * vs / 60;
  const float w = h / (vs * 400) * 640 * mapCosLat();
  // Later tests overwrite earlier ones, so the order must stay ascending: a range of 100 passes 8,
  // 16, 32 and 64 and ends as 12.
  int colour = 15;
  if (range > 8) colour = 9;
  if (range > 16) colour = 10;
  if (range > 32) colour = 14;
  if (range > 64) colour = 12;
  if (range > 128) colour = 11;
  if (range > 256) colour = 13;
  if (!(range > app.borderRange)) return;
  drawLine(mapPixel(x - w), mapPixel(y - h), mapPixel(x + w), mapPixel(y + h), colour,
           filled && range < 4096 ? LineShape::FilledBox : LineShape::Box);
  // The name ends at the lower right corner, one row up so that it sits inside the frame. Frames
  // of a quarter of the view range or less stay unnamed.
  if (range > r / 4) drawMapLabel(x + w, y + h, e.name.trimmed(), 1);
}


// The vectors of a slot, each record mapped with one multiply-add per axis.
void drawVectors(const MapSlot& slot) {
  // The vertical scale is left out here because parseMapFile already multiplied it into each
  // record's y; applying it again would stretch the map.
  const float ky = mapPixelsPerDegree() / slot.unitsPerDegree;
  const float kx = ky * mapXFactor();
  const float x0 = lonToX(slot.originLon);
  const float y0 = latToY(slot.originLat);
  LineStyle style{true, 15, false};
  bool penUp = true;  // a control record starts a new polyline
  int lastX = 0, lastY = 0;
  for (int i = 1; i <= slot.count; ++i) {
    const MapRecord& r = slot.records[i];
    // A control record has x 0 and carries the line code in y, so it is never plotted as a point.
    if (isControlRecord(r)) {
      style = filterLineCode(r.y, app.bordersShown);
      penUp = true;
      continue;
    }
    const int x = mapPixel(r.x * kx + x0);
    const int y = mapPixel(r.y * ky + y0);
    if (!penUp && style.visible)
      drawLine(lastX, lastY, x, y, style.colour, LineShape::Line, style.dashed ? 0x00FF : 0xFFFF);
    // The position is kept for hidden lines too, and the first point after a control record only
    // sets it, so n points give n - 1 lines.
    lastX = x;
    lastY = y;
    penUp = false;
  }
}

// Row 25, column 16: the length 200 pixels stand for, and the 200-pixel bar under it.
void drawScaleBar() {
  // The padding to 24 characters puts the closing mark in column 40, pixels 312 to 319, right at
  // the end of the bar that runs from 120 to 320.
  const float vs = app.verticalScale;
  std::string text = "|<--" + formatNumber(app.mapView.range) + "Statute Mi -->";
  if (text.size() < 24) text.resize(24, ' ');
  printAt(25, 16, text + "|");
  drawLine(120, mapPixel(348 * vs), 320, mapPixel(349 * vs), 14, LineShape::Box);
}

// Dim and Tint are not listed, as they change colours and hide nothing. With all seven letters the
// text is 30 characters, pixels 136 to 375, which the box just holds.
void drawFeaturesLegend() {
  const MapFeatures& f = app.mapFeatures;
  if (f.all && f.borders && f.calls && f.headings && f.labels && f.roads && f.water) return;
  std::string text = " Features OFF = ";
  const struct {
    bool on;
    const char* letter;
  } items[] = {{f.all, "A "},    {f.borders, "B "}, {f.calls, "C "}, {f.headings, "H "},
               {f.labels, "L "}, {f.roads, "R "},   {f.water, "W "}};
  for (const auto& item : items)
    if (!item.on) text += item.letter;
  printAt(1, 18, text);
  drawLine(136, 0, 384, mapPixel(14 * app.verticalScale) - 1, 14, LineShape::Box);
}

void drawTrackMemoryNote() {
  printAt(25, 54, "Track Memory is" + formatNumber(std::floor(app.trackCount / 2.0)) + "% full.");
  drawLine(416, rowTop(25), 639, rowBottom(25), 4, LineShape::Box);
}

}  // namespace

int mapTextColour() { return app.mapFeatures.tint ? 8 : 15; }

// Visibility is decided on the code as read and the dash on the lowered colour. With Dim on, code
// 12 still obeys the Roads switch but is drawn in 4, and code 16 becomes 8 and so dashed.
LineStyle filterLineCode(int code, bool bordersAreShown) {
  LineStyle s{true, code, false};
  if ((code == 12 || code == 4 || code == 7) && !app.mapFeatures.roads) s.visible = false;
  if (code == 3 && !app.mapFeatures.water) s.visible = false;
  if (code == 6 && !app.mapFeatures.borders) s.visible = false;
  if (code > 8 && (app.mapFeatures.dim || bordersAreShown)) s.colour = code - 8;
  s.dashed = s.colour == 8;
  return s;
}

void drawLockFrame(int colour) {
  drawLine(1, 1, 639, mapPixel(336 * app.verticalScale), colour, LineShape::Box);
}

// The order matters: the no-clear flag is read before it is reset, so it serves one redraw; a
// locked slot replaces the one showMap chose before the slot is fetched; and the scale is updated
// before anything is placed on the map.
void redrawMap() {
  if (!noClearOnce()) clearScreen();
  if (lockedSlot() != -1) setSlotInUse(lockedSlot());
  setNoClearOnce(false);
  updateMapScale();
  MapSlot& slot = mutableMapSlot(slotInUse());

  printAt(1, 54, " ReDrawing " + slot.name.str());
  drawMapLabels();
  // With 10 units per degree the vectors need a range of at least 32. The first test also keeps a
  // slot without a valid scale away from the division.
  const bool tooCoarse = !(slot.unitsPerDegree > 0) || 320 / slot.unitsPerDegree > app.mapView.range;
  if (app.mapFeatures.all && !tooCoarse && !app.plotsHideVectors) drawVectors(slot);
  // Counted even when no vectors were drawn; loadMap replaces the unlocked slot with the lowest
  // count.
  slot.useCount += 1;

  drawScaleBar();
  drawFeaturesLegend();
  drawMapBorders();
  drawTrackMemoryNote();
  if (lockedSlot() != -1) drawLockFrame(15);
}

void drawMapLabels() {
  if (!app.mapFeatures.labels) return;
  const MapSlot& slot = mapSlot(slotInUse());
  for (int k = 1; k <= slot.labelCount; ++k) {
    const MapLabel& label = slot.labels[k];
    if (label.maxRange >= app.mapView.range)
      drawMapLabel(lonToX(label.longitude), latToY(label.latitude), label.name.trimmed(), 0);
  }
}

// The symbol is drawn before the text is checked, so a label with nothing after its three "$"
// characters still shows its mark. Colour digits stand for themselves and capitals go on from 10,
// so "E" is 14.
void drawMapLabel(float x, float y, std::string_view text, int rowShift) {
  if (!text.empty() && text[0] == '$') {
    const char code = text.size() > 1 ? text[1] : ' ';
    const char c = text.size() > 2 ? text[2] : '0';
    const int colour = (c >= '0' && c <= '9') ? c - '0' : static_cast<unsigned char>(c) - 55;
    drawSymbol(code, 0, 0, mapPixel(x), mapPixel(y), colour);
    text = text.size() > 3 ? text.substr(3) : std::string_view();
  }
  const float vs = app.verticalScale;
  const float length = static_cast<float>(text.size());
  // Text that would not fit is dropped whole, not cut: five letters need x above 48.
  if (text.empty() || !(28 * vs < y && y < 349 * vs && 8 * length + 8 < x && x < 632)) return;
  const int row = mapPixel(y / (14 * vs) - rowShift);
  // For x = 160 and five letters this is column 15, so the text fills pixels 112 to 151.
  const int column = mapPixel(x / 8 - length);
  if (row < 1 || row > kTextRows || column < 1) return;
  printAt(row, column, text);
}

// The filled boxes go first and the outlines in a second pass, otherwise a later box could cover
// the frames, crosses and names of earlier maps.
void drawMapBorders() {
  if (app.hierarchyShown)
    for (int i = 1; i <= app.mapListCount; ++i) drawMarker(app.mapList[i], true);
  for (int i = 1; i <= app.mapListCount; ++i) drawMarker(app.mapList[i], false);
  if (app.bordersShown) {
    printAt(24, 1,
            " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
                formatNumber(app.borderRange));
    printAt(25, 1, " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
    boxRows(24, 25, 0, 639, 14);
  }
}
