// Graphics primitives on the in-memory screen: points, styled lines, boxes, circles and arcs with
// aspect, and flood fill. Everything is clipped at the screen edge. Map, symbol and frame code call them.
#include "platform/console_state.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

static uint8_t paintColour(int colour) {
  colour &= 15;
  if (consoleState().mode == ScreenMode::Cga2 && colour != 0) return 15;
  return static_cast<uint8_t>(colour);
}

// One pixel of a figure known to lie on the screen; true when it changed (the caller then marks
// the screen dirty).
static inline bool paintPixel(ConsoleState& c, int x, int y, uint8_t value) {
  if (c.recording) [[unlikely]] c.recording->write(y * kScreenWidth + x, value);
  const int row = c.rowOfPixel[y];
  uint8_t& cell = c.cellPixels[row][x >> 3];
  if (cell == kCellPending) drawPendingCell(row, x >> 3);
  uint8_t& pixel = c.pixels[y * kScreenWidth + x];
  if (pixel == value) return false;
  pixel = value;
  cell = kCellDrawnOver;
  c.changedRows |= 1u << row;
  return true;
}
void setPoint(int x, int y, int colour) {
  ConsoleState& c = consoleState();
  if (c.recording) [[unlikely]] c.recording->reach(x, y, x, y);
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= c.height) return;
  if (paintPixel(c, x, y, paintColour(colour))) c.dirty = true;
}

int getPoint(int x, int y) {
  ConsoleState& c = consoleState();
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= c.height) return -1;
  preparePixel(c, x, y);
  return c.pixels[y * kScreenWidth + x];
}

// Bresenham from (x1, y1) to (x2, y2), one point at a time.
struct LineWalk {
  int x, y;    // the point reached
  int x2, y2;  // the last point
  int dx, dy;  // |x2 - x1| and -|y2 - y1|
  int sx, sy;  // the step in x and in y, 1 or -1
  int err;
  LineWalk(int x1, int y1, int toX, int toY)
      : x(x1), y(y1), x2(toX), y2(toY), dx(std::abs(toX - x1)), dy(-std::abs(toY - y1)),
        sx(x1 < toX ? 1 : -1), sy(y1 < toY ? 1 : -1), err(dx + dy) {}
  bool done() const { return x == x2 && y == y2; }
  // Along the longer of the two axes every step moves one pixel (the fast lines below rely on it).
  void step() {
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
};

// Each point of the line handed to plot(x, y, step). Far outside the screen a line is only walked
// until it can no longer come back.
template <typename Plot>
static void walkLine(int x1, int y1, int x2, int y2, Plot plot) {
  LineWalk w(x1, y1, x2, y2);
  for (int step = 0;; ++step) {
    plot(w.x, w.y, step);
    if (w.done()) break;
    w.step();
    if ((w.x < -4096 && w.sx < 0) || (w.x > 4096 && w.sx > 0) || (w.y < -4096 && w.sy < 0) ||
        (w.y > 4096 && w.sy > 0))
      break;
  }
}

static bool onScreen(const ConsoleState& c, int x, int y) {
  return x >= 0 && y >= 0 && x < kScreenWidth && y < c.height;
}

// The cell a solid line is drawing in. A line that steps one pixel at a time never comes back to a
// cell it has left, so a pending cell is drawn as the line enters it, and the cell is marked drawn
// over as the line leaves it when one of its pixels changed: what paintPixel does pixel by pixel.
struct LineCell {
  ConsoleState& c;
  int row = 0;
  uint8_t* state = nullptr;
  bool changed = false;  // a pixel of this cell changed
  uint32_t rows = 0;     // bit r: a pixel of text row r + 1 changed
  void enter(int x, int y) {
    row = c.rowOfPixel[y];
    enterColumn(x);
  }
  void enterColumn(int x) {  // the next cell in the same text row
    state = &c.cellPixels[row][x >> 3];
    if (*state == kCellPending) drawPendingCell(row, x >> 3);
  }
  void leave() {
    if (!changed) return;
    *state = kCellDrawnOver;
    rows |= 1u << row;
    changed = false;
  }
};

// The rest of a solid line whose point reached is on the screen, stepping a pixel in x at every
// point (|dx| >= |dy|), until it ends or leaves the screen (it does not come back). The steps' signs
// are fixed so that the loop keeps everything in registers.
template <int kSx, int kSy>
static void solidLineAlongX(ConsoleState& c, const LineWalk& w, uint8_t value, LineCell& cell) {
  constexpr int kCellStart = kSx > 0 ? 0 : 7;  // x & 7 where the line enters the next cell in x
  const int height = c.height, dx = w.dx, dy = w.dy;
  int x = w.x, y = w.y, err = w.err;
  int remaining = kSx > 0 ? std::min(w.x2, kScreenWidth - 1) - x : x - std::max(w.x2, 0);  // steps
  uint8_t* p = &c.pixels[y * kScreenWidth + x];
  for (;;) {
    if (*p != value) {
      *p = value;
      cell.changed = true;
    }
    if (remaining-- == 0) return;
    const int e2 = 2 * err;
    err += dy;
    x += kSx;
    p += kSx;
    if (e2 <= dx) {
      err += dx;
      y += kSy;
      if (kSy > 0 ? y >= height : y < 0) return;
      p += kSy * kScreenWidth;
      if (c.rowOfPixel[y] != cell.row) {
        cell.leave();
        cell.enter(x, y);
        continue;
      }
    }
    if ((x & 7) == kCellStart) {
      cell.leave();
      cell.enterColumn(x);
    }
  }
}

// The same stepping a pixel in y at every point (|dy| > |dx|).
template <int kSx, int kSy>
static void solidLineAlongY(ConsoleState& c, const LineWalk& w, uint8_t value, LineCell& cell) {
  constexpr int kCellStart = kSx > 0 ? 0 : 7;
  const int height = c.height, dx = w.dx, dy = w.dy;
  int x = w.x, y = w.y, err = w.err;
  int remaining = kSy > 0 ? std::min(w.y2, height - 1) - y : y - std::max(w.y2, 0);
  uint8_t* p = &c.pixels[y * kScreenWidth + x];
  for (;;) {
    if (*p != value) {
      *p = value;
      cell.changed = true;
    }
    if (remaining-- == 0) return;
    const int e2 = 2 * err;
    err += dx;
    y += kSy;
    p += kSy * kScreenWidth;
    if (e2 >= dy) {
      err += dy;
      x += kSx;
      if (kSx > 0 ? x >= kScreenWidth : x < 0) return;
      p += kSx;
      if ((x & 7) == kCellStart) {
        cell.leave();
        cell.enter(x, y);
        continue;
      }
    }
    if (c.rowOfPixel[y] != cell.row) {
      cell.leave();
      cell.enter(x, y);
    }
  }
}

// A solid line's points on the screen, each painted as paintPixel paints it. They are one stretch
// of the walk (the line moves one way in x and in y): the points before it are passed over.
static void solidLine(ConsoleState& c, int x1, int y1, int x2, int y2, uint8_t value) {
  LineWalk w(x1, y1, x2, y2);
  while (!onScreen(c, w.x, w.y)) {
    if (w.done()) return;
    w.step();
  }
  LineCell cell{c};
  cell.enter(w.x, w.y);
  using Walk = void (*)(ConsoleState&, const LineWalk&, uint8_t, LineCell&);
  static constexpr Walk kWalks[2][2][2] = {
      {{solidLineAlongY<-1, -1>, solidLineAlongY<-1, 1>}, {solidLineAlongY<1, -1>, solidLineAlongY<1, 1>}},
      {{solidLineAlongX<-1, -1>, solidLineAlongX<-1, 1>}, {solidLineAlongX<1, -1>, solidLineAlongX<1, 1>}}};
  kWalks[w.dx >= -w.dy][w.sx > 0][w.sy > 0](c, w, value, cell);
  cell.leave();
  if (cell.rows == 0) return;
  c.changedRows |= cell.rows;
  c.dirty = true;
}

// The style mask's bit 15 is the first pixel and the pattern repeats every 16 pixels; points off
// the screen are skipped. A styled line, or one drawn while a drawing is recorded (every write
// noted), goes pixel by pixel.
static void plainLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  ConsoleState& c = consoleState();
  const uint8_t value = paintColour(colour);
  if (style == 0xFFFF && !c.recording) {
    solidLine(c, x1, y1, x2, y2, value);
    return;
  }
  bool changed = false;
  walkLine(x1, y1, x2, y2, [&](int x, int y, int step) {
    if ((style & (0x8000 >> (step & 15))) && onScreen(c, x, y)) changed |= paintPixel(c, x, y, value);
  });
  if (changed) c.dirty = true;
}

// Cuts a line to a rectangle a little larger than the screen (Liang-Barsky), so huge map coordinates
// cost nothing. Returns false when nothing is left.
static bool clipLine(double& x1, double& y1, double& x2, double& y2) {
  const double xmin = -1, ymin = -1, xmax = kScreenWidth, ymax = consoleState().height;
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// A solid horizontal or vertical line, cut at the screen edge: drawn as spans, and over text not
// drawn yet it waits for it (boxes, frames, row rules).
static void solidStraightLine(int x1, int y1, int x2, int y2, int colour) {
  const int height = consoleState().height;
  if (y1 == y2) {
    if (y1 < 0 || y1 >= height) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidth - 1);
    if (left <= right) drawStraightLine(left, y1, right, y1, paintColour(colour), true);
    return;
  }
  if (x1 < 0 || x1 >= kScreenWidth) return;
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
  if (top <= bottom) drawStraightLine(x1, top, x1, bottom, paintColour(colour), true);
}

void drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape, uint16_t style) {
  if (DrawingLog* log = consoleState().recording) [[unlikely]] log->reach(x1, y1, x2, y2);
  if (shape == LineShape::FilledBox) {
    const ConsoleState& c = consoleState();
    int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidth - 1);
    int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), c.height - 1);
    if (left > right) return;
    for (int y = top; y <= bottom; ++y) drawStraightLine(left, y, right, y, paintColour(colour), false);
    return;
  }
  if (shape == LineShape::Box && style == 0xFFFF) {
    // The four edges in the order of the lines below, each a straight line.
    solidStraightLine(x1, y1, x2, y1, colour);
    solidStraightLine(x2, y1, x2, y2, colour);
    solidStraightLine(x2, y2, x1, y2, colour);
    solidStraightLine(x1, y2, x1, y1, colour);
    return;
  }
  if (shape == LineShape::Box) {
    drawLine(x1, y1, x2, y1, colour, LineShape::Line, style);
    drawLine(x2, y1, x2, y2, colour, LineShape::Line, style);
    drawLine(x2, y2, x1, y2, colour, LineShape::Line, style);
    drawLine(x1, y2, x1, y1, colour, LineShape::Line, style);
    return;
  }
  if ((y1 == y2 || x1 == x2) && style == 0xFFFF) {
    solidStraightLine(x1, y1, x2, y2, colour);
    return;
  }
  // A line with both ends on or beside the screen needs no cutting.
  const int height = consoleState().height;
  if (x1 >= -1 && x1 <= kScreenWidth && x2 >= -1 && x2 <= kScreenWidth && y1 >= -1 &&
      y1 <= height && y2 >= -1 && y2 <= height) {
    plainLine(x1, y1, x2, y2, colour, style);
    return;
  }
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (!clipLine(fx1, fy1, fx2, fy2)) return;
  plainLine(static_cast<int>(std::lround(fx1)), static_cast<int>(std::lround(fy1)),
            static_cast<int>(std::lround(fx2)), static_cast<int>(std::lround(fy2)), colour, style);
}

double defaultAspect() {
  // Square pixels would give 1; the 640 x 350 screen shows 4:3, so y pixels are taller.
  return (4.0 / 3.0) * screenHeight() / kScreenWidth;
}

namespace {

// The outline of a circle or arc around (0, 0): its points in order (each step's point, rounded),
// and every pixel the lines joining them cover.
struct CircleOutline {
  int radius = 0;
  double aspect = 0, startAngle = 0, endAngle = 0;
  std::vector<std::pair<int, int>> points;
  std::pair<int, int> end;                          // the point at the end angle itself
  std::vector<std::pair<int16_t, int16_t>> pixels;  // each once
  int left = 0, right = 0, top = 0, bottom = 0;     // the extent of the pixels and the centre
};

CircleOutline makeOutline(int radius, double aspect, double startAngle, double endAngle) {
  constexpr double kTwoPi = 6.283185307179586;
  CircleOutline o;
  o.radius = radius;
  o.aspect = aspect;
  o.startAngle = startAngle;
  o.endAngle = endAngle;
  // Radius is along x when aspect < 1, along y otherwise.
  double rx = radius, ry = radius * aspect;
  if (aspect > 1) {
    ry = radius;
    rx = radius / aspect;
  }
  const bool fullCircle = startAngle == 0 && endAngle == 0;
  double a0 = std::fabs(startAngle), a1 = std::fabs(endAngle);
  if (fullCircle) {
    a0 = 0;
    a1 = kTwoPi;
  }
  if (a1 < a0) a1 += kTwoPi;
  // Enough steps that neighbouring points touch.
  const int steps = std::max(16, static_cast<int>(std::ceil((a1 - a0) * std::max(rx, ry) * 1.5)));
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    o.points.emplace_back(static_cast<int>(std::lround(rx * std::cos(a))),
                          -static_cast<int>(std::lround(ry * std::sin(a))));
  }
  o.end = {static_cast<int>(std::lround(rx * std::cos(a1))), -static_cast<int>(std::lround(ry * std::sin(a1)))};
  // The first point, then the line from each point to the next one that differs.
  o.pixels.emplace_back(o.points[0].first, o.points[0].second);
  for (size_t i = 1; i < o.points.size(); ++i) {
    const auto [fromX, fromY] = o.points[i - 1];
    const auto [toX, toY] = o.points[i];
    if (fromX == toX && fromY == toY) continue;
    walkLine(fromX, fromY, toX, toY, [&](int px, int py, int) {
      o.pixels.emplace_back(static_cast<int16_t>(px), static_cast<int16_t>(py));
    });
  }
  std::sort(o.pixels.begin(), o.pixels.end());
  o.pixels.erase(std::unique(o.pixels.begin(), o.pixels.end()), o.pixels.end());
  for (const auto& [px, py] : o.pixels) {
    o.left = std::min<int>(o.left, px);
    o.right = std::max<int>(o.right, px);
    o.top = std::min<int>(o.top, py);
    o.bottom = std::max<int>(o.bottom, py);
  }
  return o;
}

// Outlines computed once per radius, aspect and angles; the few a program draws are kept.
const CircleOutline& circleOutline(int radius, double aspect, double startAngle, double endAngle) {
  constexpr size_t kKept = 64;
  static std::vector<CircleOutline> kept;
  static size_t next = 0;  // the slot the next new outline replaces once all are in use
  for (const CircleOutline& o : kept)
    if (o.radius == radius && o.aspect == aspect && o.startAngle == startAngle && o.endAngle == endAngle)
      return o;
  if (kept.size() < kKept) {
    kept.push_back(makeOutline(radius, aspect, startAngle, endAngle));
    return kept.back();
  }
  CircleOutline& slot = kept[next];
  next = (next + 1) % kKept;
  slot = makeOutline(radius, aspect, startAngle, endAngle);
  return slot;
}

}  // namespace

// The outline's pixels around (x, y), all on the screen, each painted as paintPixel paints it.
static void paintOutline(ConsoleState& c, const CircleOutline& o, int x, int y, uint8_t value) {
  uint32_t rows = 0;  // bit r: a pixel of text row r + 1 changed
  for (const auto& [dx, dy] : o.pixels) {
    const int px = x + dx, py = y + dy;
    const int row = c.rowOfPixel[py];
    uint8_t& cell = c.cellPixels[row][px >> 3];
    if (cell == kCellPending) drawPendingCell(row, px >> 3);
    uint8_t& pixel = c.pixels[py * kScreenWidth + px];
    if (pixel == value) continue;
    pixel = value;
    cell = kCellDrawnOver;
    rows |= 1u << row;
  }
  if (rows == 0) return;
  c.changedRows |= rows;
  c.dirty = true;
}

void drawCircle(int x, int y, int radius, int colour, double startAngle, double endAngle,
                double aspect) {
  if (aspect < 0) aspect = defaultAspect();
  const CircleOutline& o = circleOutline(radius, aspect, startAngle, endAngle);
  ConsoleState& c = consoleState();
  if (c.recording) [[unlikely]] c.recording->reach(x + o.left, y + o.top, x + o.right, y + o.bottom);
  auto besideScreen = [&](int left, int top, int right, int bottom) {
    return right < 0 || left >= kScreenWidth || bottom < 0 || top >= c.height;
  };
  if (x + o.left >= 0 && x + o.right < kScreenWidth && y + o.top >= 0 && y + o.bottom < c.height) {
    // On the screen the outline is its pixels (a recording notes each write, in their order).
    if (c.recording) [[unlikely]] {
      const uint8_t value = paintColour(colour);
      bool changed = false;
      for (const auto& [dx, dy] : o.pixels) changed |= paintPixel(c, x + dx, y + dy, value);
      if (changed) c.dirty = true;
    } else {
      paintOutline(c, o, x, y, paintColour(colour));
    }
  } else if (!besideScreen(x + o.left, y + o.top, x + o.right, y + o.bottom)) {
    // At the edge the lines are cut to the screen as every line is; a line wholly beside the
    // screen draws nothing.
    const auto& points = o.points;
    setPoint(x + points[0].first, y + points[0].second, colour);
    for (size_t i = 1; i < points.size(); ++i) {
      const int x1 = x + points[i - 1].first, y1 = y + points[i - 1].second;
      const int x2 = x + points[i].first, y2 = y + points[i].second;
      if ((x1 != x2 || y1 != y2) &&
          !besideScreen(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)))
        drawLine(x1, y1, x2, y2, colour);
    }
  }
  // A negative angle also draws the radius to that end of the arc.
  const bool fullCircle = startAngle == 0 && endAngle == 0;
  if (!fullCircle && startAngle < 0)
    drawLine(x, y, x + o.points.front().first, y + o.points.front().second, colour);
  if (!fullCircle && endAngle < 0)
    drawLine(x, y, x + o.end.first, y + o.end.second, colour);
}

// Scanline fill of the region around (x, y) bounded by pixels of borderColour.
void floodFill(int x, int y, int fillColour, int borderColour) {
  ConsoleState& c = consoleState();
  const uint8_t fill = paintColour(fillColour), border = paintColour(borderColour);
  if (c.recording) [[unlikely]] {
    c.recording->reach(x, y, x, y);
    const size_t filled = c.recording->filled.size();
    c.recording->fills.push_back(
        {c.recording->writes.size(), x, y, fillColour, borderColour, fill, border, filled, filled});
  }
  auto openValue = [&](uint8_t v) { return v != border && v != fill; };
  // Text not drawn yet is drawn before its pixels are looked at: a cell is made ready as the
  // first of its pixels is looked at.
  auto prepareCell = [&](int px, int py) {
    const int row = c.rowOfPixel[py];
    if (c.cellPixels[row][px >> 3] == kCellPending) drawPendingCell(row, px >> 3);
  };
  auto open = [&](int px, int py) {
    prepareCell(px, py);
    return openValue(c.pixels[py * kScreenWidth + px]);
  };
  if (getPoint(x, y) < 0 || !open(x, y)) return;
  // The spans still to look at; the buffer stays from fill to fill.
  static std::vector<std::pair<int, int>> stack;
  stack.clear();
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    uint8_t* const line = &c.pixels[sy * kScreenWidth];
    int left = sx, right = sx;
    for (; left > 0; --left) {
      if (((left - 1) & 7) == 7) prepareCell(left - 1, sy);
      if (!openValue(line[left - 1])) break;
    }
    for (; right < kScreenWidth - 1; ++right) {
      if (((right + 1) & 7) == 0) prepareCell(right + 1, sy);
      if (!openValue(line[right + 1])) break;
    }
    if (c.recording) [[unlikely]] {
      // The span, and the pixels around it that were looked at.
      c.recording->reach(left - 1, sy - 1, right + 1, sy + 1);
      for (int px = left; px <= right; ++px)
        c.recording->filled.push_back({static_cast<uint32_t>(sy * kScreenWidth + px), line[px] == kBlankPixel});
      c.recording->fills.back().filledEnd = c.recording->filled.size();
    }
    std::memset(line + left, fill, static_cast<size_t>(right - left + 1));
    const int row = c.rowOfPixel[sy];
    std::memset(&c.cellPixels[row][left >> 3], kCellDrawnOver, static_cast<size_t>((right >> 3) - (left >> 3) + 1));
    rowChanged(c, row);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= c.height) continue;
      const uint8_t* const next = &c.pixels[ny * kScreenWidth];
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        if (px == left || (px & 7) == 0) prepareCell(px, ny);
        const bool o = openValue(next[px]);
        if (o && !inRun) stack.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  c.dirty = true;
}
