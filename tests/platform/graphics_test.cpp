// Lines and circles drawn the quick way (walked along their longer axis, the screen state kept at
// hand, cells looked up once per cell) against the same figures drawn pixel by pixel as the
// reference below draws them: every pixel, every cell's state (text not drawn yet drawn first,
// cells marked drawn over), the rows changed, the dirty mark and every write of a recording must
// be the same. Random lines of every slant and length on and off the screen, solid and styled,
// over printed text, deferred lines and row boxes, on both screen heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

namespace {

using GraphicsTest = HeadlessTest;

// ---- the reference: every point of a figure painted on its own ----

uint8_t referenceColour(int colour) {
  colour &= 15;
  return consoleState().mode == ScreenMode::Cga2 && colour != 0 ? 15 : static_cast<uint8_t>(colour);
}

bool referencePixel(ConsoleState& c, int x, int y, uint8_t value) {
  if (c.recording) c.recording->write(y * kScreenWidth + x, value);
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

void referenceSetPoint(int x, int y, int colour) {
  ConsoleState& c = consoleState();
  if (c.recording) c.recording->reach(x, y, x, y);
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= c.height) return;
  if (referencePixel(c, x, y, referenceColour(colour))) c.dirty = true;
}

template <typename Plot>
void referenceWalk(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int step = 0;; ++step) {
    plot(x1, y1, step);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
    if ((x1 < -4096 && sx < 0) || (x1 > 4096 && sx > 0) || (y1 < -4096 && sy < 0) || (y1 > 4096 && sy > 0))
      break;
  }
}

void referencePlainLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  ConsoleState& c = consoleState();
  const uint8_t value = referenceColour(colour);
  bool changed = false;
  referenceWalk(x1, y1, x2, y2, [&](int x, int y, int step) {
    if ((style & (0x8000 >> (step & 15))) && x >= 0 && y >= 0 && x < kScreenWidth && y < c.height)
      changed |= referencePixel(c, x, y, value);
  });
  if (changed) c.dirty = true;
}

bool referenceClip(double& x1, double& y1, double& x2, double& y2) {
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
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// A line (LineShape::Line). Solid straight lines go their own way (spans and deferred lines),
// the same on both sides.
void referenceLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  ConsoleState& c = consoleState();
  if ((x1 == x2 || y1 == y2) && style == 0xFFFF) {
    drawLine(x1, y1, x2, y2, colour);
    return;
  }
  if (c.recording) c.recording->reach(x1, y1, x2, y2);
  if (x1 >= -1 && x1 <= kScreenWidth && x2 >= -1 && x2 <= kScreenWidth && y1 >= -1 && y1 <= c.height &&
      y2 >= -1 && y2 <= c.height) {
    referencePlainLine(x1, y1, x2, y2, colour, style);
    return;
  }
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (!referenceClip(fx1, fy1, fx2, fy2)) return;
  referencePlainLine(static_cast<int>(std::lround(fx1)), static_cast<int>(std::lround(fy1)),
                     static_cast<int>(std::lround(fx2)), static_cast<int>(std::lround(fy2)), colour, style);
}

// A circle or arc: its steps' points, rounded, and the lines joining them; on the screen each
// pixel of those lines once, in the order of (x, y); at the edge the lines themselves.
void referenceCircle(int x, int y, int radius, int colour, double start, double end, double aspect) {
  constexpr double kTwoPi = 6.283185307179586;
  ConsoleState& c = consoleState();
  if (aspect < 0) aspect = defaultAspect();
  double rx = radius, ry = radius * aspect;
  if (aspect > 1) {
    ry = radius;
    rx = radius / aspect;
  }
  const bool fullCircle = start == 0 && end == 0;
  double a0 = std::fabs(start), a1 = std::fabs(end);
  if (fullCircle) {
    a0 = 0;
    a1 = kTwoPi;
  }
  if (a1 < a0) a1 += kTwoPi;
  const int steps = std::max(16, static_cast<int>(std::ceil((a1 - a0) * std::max(rx, ry) * 1.5)));
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    points.emplace_back(static_cast<int>(std::lround(rx * std::cos(a))),
                        -static_cast<int>(std::lround(ry * std::sin(a))));
  }
  const std::pair<int, int> last{static_cast<int>(std::lround(rx * std::cos(a1))),
                                 -static_cast<int>(std::lround(ry * std::sin(a1)))};
  std::vector<std::pair<int, int>> pixels{points[0]};
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i] != points[i - 1])
      referenceWalk(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second,
                    [&](int px, int py, int) { pixels.emplace_back(px, py); });
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  int left = 0, right = 0, top = 0, bottom = 0;
  for (const auto& [px, py] : pixels) {
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  if (c.recording) c.recording->reach(x + left, y + top, x + right, y + bottom);
  if (x + left >= 0 && x + right < kScreenWidth && y + top >= 0 && y + bottom < c.height) {
    bool changed = false;
    for (const auto& [px, py] : pixels) changed |= referencePixel(c, x + px, y + py, referenceColour(colour));
    if (changed) c.dirty = true;
  } else {
    referenceSetPoint(x + points[0].first, y + points[0].second, colour);
    for (size_t i = 1; i < points.size(); ++i)
      if (points[i] != points[i - 1])
        referenceLine(x + points[i - 1].first, y + points[i - 1].second, x + points[i].first,
                      y + points[i].second, colour, 0xFFFF);
  }
  if (!fullCircle && start < 0) referenceLine(x, y, x + points.front().first, y + points.front().second, colour, 0xFFFF);
  if (!fullCircle && end < 0) referenceLine(x, y, x + last.first, y + last.second, colour, 0xFFFF);
}

// ---- two screens, the reference drawing on one and the program on the other ----

struct Screens {
  std::unique_ptr<ConsoleState> reference = std::make_unique<ConsoleState>();
  std::unique_ptr<ConsoleState> drawn = std::make_unique<ConsoleState>();
  DrawingLog referenceLog, drawnLog;
  ~Screens() { gActiveConsole = &gConsole; }
  // Runs the reference on one screen and the program on the other.
  template <typename Reference, typename Program>
  void draw(bool recording, Reference reference, Program program) {
    referenceLog = drawnLog = DrawingLog{};
    for (ConsoleState* s : {this->reference.get(), drawn.get()}) {
      s->recording = recording ? (s == drawn.get() ? &drawnLog : &referenceLog) : nullptr;
      s->changedRows = 0;
      s->dirty = false;
    }
    gActiveConsole = this->reference.get();
    reference();
    gActiveConsole = drawn.get();
    program();
    gActiveConsole = &gConsole;
  }
  // The same text or figure on both.
  template <typename Both>
  void onBoth(Both both) {
    for (ConsoleState* s : {reference.get(), drawn.get()}) {
      gActiveConsole = s;
      both();
    }
    gActiveConsole = &gConsole;
  }
};

// What differs between the two screens ("" when nothing does).
std::string difference(const Screens& s) {
  const ConsoleState& a = *s.reference;
  const ConsoleState& b = *s.drawn;
  const size_t pixels = static_cast<size_t>(a.height) * kScreenWidth;
  if (std::memcmp(a.pixels, b.pixels, pixels) != 0) {
    const size_t i = static_cast<size_t>(std::mismatch(a.pixels, a.pixels + pixels, b.pixels).first - a.pixels);
    return "pixel " + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth) + ": " +
             std::to_string(a.pixels[i]) + " wanted, " + std::to_string(b.pixels[i]) + " drawn";
  }
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < kTextColumns; ++column)
      if (a.cellPixels[row][column] != b.cellPixels[row][column])
        return "cell " + std::to_string(row) + "," + std::to_string(column) + " state " +
               std::to_string(a.cellPixels[row][column]) + " wanted, " + std::to_string(b.cellPixels[row][column]);
  if (std::memcmp(a.pendingCells, b.pendingCells, sizeof a.pendingCells) != 0 || a.pendingRows != b.pendingRows)
    return "pending cells";
  if (std::memcmp(a.rowBoxCells, b.rowBoxCells, sizeof a.rowBoxCells) != 0) return "row box cells";
  for (int k = 0; k < kDeferredLines; ++k)
    if (std::memcmp(a.deferred[k].cells, b.deferred[k].cells, sizeof a.deferred[k].cells) != 0)
      return "deferred line " + std::to_string(k);
  if (a.changedRows != b.changedRows) return "changed rows";
  if (a.dirty != b.dirty) return "dirty";
  const DrawingLog &la = s.referenceLog, &lb = s.drawnLog;
  if (la.writes.size() != lb.writes.size()) return "recorded writes: " + std::to_string(la.writes.size()) +
                                                   " wanted, " + std::to_string(lb.writes.size());
  for (size_t i = 0; i < la.writes.size(); ++i)
    if (la.writes[i].index != lb.writes[i].index || la.writes[i].value != lb.writes[i].value)
      return "recorded write " + std::to_string(i);
  if (la.left != lb.left || la.top != lb.top || la.right != lb.right || la.bottom != lb.bottom)
    return "recorded reach";
  return "";
}

// A screen of text, some not drawn yet, with lines deferred over it and boxed rows.
void textScreen(Screens& screens, std::mt19937& random, int printed) {
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < printed; ++i) places.emplace_back(pick(1, kTextRows), pick(1, 70));
  const int colours = pick(0, 255);
  const int boxed = pick(1, kTextRows), lineY = pick(0, screenHeight() - 1);
  screens.onBoth([&] {
    for (const auto& [row, column] : places) {
      setTextColours(colours & 15, colours >> 4 & 7);
      moveTextCursor(row, column);
      printText("W5XYZ-9 >status");
    }
    boxTextRow(boxed, 14);
    drawLine(0, lineY, 639, lineY, 11);  // deferred over the cells not drawn yet
  });
}

TEST_F(GraphicsTest, LinesAndCirclesEqualThemDrawnPixelByPixel) {
  auto screens = std::make_unique<Screens>();
  for (const ScreenMode mode : {ScreenMode::Ega16, ScreenMode::Cga16}) {
    setScreenMode(mode);
    *screens->reference = consoleState();
    *screens->drawn = consoleState();
    const int height = screenHeight();
    std::mt19937 random(mode == ScreenMode::Ega16 ? 7 : 8);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int figure = 0; figure < 10000; ++figure) {
      if (figure % 40 == 0) textScreen(*screens, random, pick(0, 60));
      const bool recording = pick(0, 9) == 0;
      const int colour = pick(0, 15);
      std::string what;
      if (pick(0, 4) > 0) {
        // A line from anywhere around the screen, of any slant and length, now and then far out.
        const int x1 = pick(-40, kScreenWidth + 40), y1 = pick(-40, height + 40);
        const double angle = pick(0, 3599) * 3.14159265358979 / 1800;
        const int length = pick(0, 3) == 0 ? pick(0, 8) : pick(0, 700);
        int x2 = x1 + static_cast<int>(std::lround(length * std::cos(angle)));
        int y2 = y1 + static_cast<int>(std::lround(length * std::sin(angle)));
        if (pick(0, 19) == 0) {
          x2 = pick(-100000, 100000);
          y2 = pick(-100000, 100000);
        }
        const uint16_t style = pick(0, 3) == 0 ? static_cast<uint16_t>(pick(0, 0xFFFF)) : 0xFFFF;
        what = "line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
               std::to_string(y2) + " style " + std::to_string(style);
        screens->draw(
            recording, [&] { referenceLine(x1, y1, x2, y2, colour, style); },
            [&] { drawLine(x1, y1, x2, y2, colour, LineShape::Line, style); });
      } else {
        // A circle or arc, on the screen, at its edge or beside it.
        const int x = pick(-80, kScreenWidth + 80), y = pick(-80, height + 80), radius = pick(0, 60);
        static const double kAspects[] = {-1, 0.3, 0.6, 1, 2.4};
        const double aspect = kAspects[pick(0, 4)];
        double start = 0, end = 0;
        if (pick(0, 2) == 0) {
          start = (pick(0, 1) ? -1 : 1) * pick(1, 628) / 100.0;
          end = (pick(0, 1) ? -1 : 1) * pick(1, 628) / 100.0;
        }
        what = "circle " + std::to_string(x) + "," + std::to_string(y) + " radius " + std::to_string(radius);
        screens->draw(
            recording, [&] { referenceCircle(x, y, radius, colour, start, end, aspect); },
            [&] { drawCircle(x, y, radius, colour, start, end, aspect); });
      }
      const std::string differs = difference(*screens);
      ASSERT_EQ(differs, "") << what << (recording ? " recorded" : "") << " (figure " << figure << ")";
    }
  }
}

}  // namespace
