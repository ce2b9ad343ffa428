// The figures of every symbol code: filled bars, circles and diamonds, the side-view vehicles, the
// aircraft turned to its course, buildings, boats and weather figures, the numbered and lettered
// figures with their black glyphs, the range-scaled marks and the area objects. Draws with the
// platform's primitives and the drawing-string pen; keeps no state of its own.
#include "map/symbols.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/app_state.h"
#include "map/draw_string.h"
#include "map/glyphs.h"
#include "map/map_draw.h"
#include "platform/console.h"

namespace {

using Point = std::pair<int, int>;

void fillBox(int x1, int y1, int x2, int y2, int colour) {
  drawLine(x1, y1, x2, y2, colour, LineShape::FilledBox);
}
void outlineBox(int x1, int y1, int x2, int y2, int colour) {
  drawLine(x1, y1, x2, y2, colour, LineShape::Box);
}
void line(int x1, int y1, int x2, int y2, int colour) { drawLine(x1, y1, x2, y2, colour); }
void circle(int x, int y, int radius, int colour) { drawCircle(x, y, radius, colour); }
// The angles go to drawCircle as they are, and from may be larger than to: antenna asks for 5.8 to
// 0.5, an arc through zero.
void arc(int x, int y, int radius, int colour, double from, double to) {
  drawCircle(x, y, radius, colour, from, to);
}
// Flood fill bounded by the fill colour itself.
void paint(int x, int y, int colour) { floodFill(x, y, colour, colour); }
// A drawing string started from (x, y) in a colour.
void stringAt(int x, int y, int colour, std::string_view commands) {
  // The pen is placed first because the commands open with a relative move: after "bm-8,-1" it
  // stands 8 left of and 1 above (x, y), with nothing drawn yet.
  penMoveTo(x, y, colour);
  drawString(commands);
}
// A closed outline through points given as offsets from (x, y).
template <size_t N>
void polygon(int x, int y, const std::array<Point, N>& points, int colour) {
  for (size_t i = 0; i < N; ++i) {
    const Point& a = points[i];
    // The index wraps so that the last point joins the first. A paint inside the outline relies on
    // this, as a gap would let the fill run out over the map.
    const Point& b = points[(i + 1) % N];
    line(x + a.first, y + a.second, x + b.first, y + b.second, colour);
  }
}

// Clouds: the small one of the sky figures and the wide rain cloud under which the streaks fall.
constexpr std::array<Point, 13> kSmallCloud = {{{-11, 5}, {12, 5}, {13, 2}, {11, -1}, {8, -1},
                                                {6, -5}, {2, -7}, {-2, -6}, {-4, -3}, {-7, -4},
                                                {-10, -2}, {-11, 1}, {-13, 3}}};
constexpr std::array<Point, 22> kRainCloud = {
    {{-30, 6}, {44, 6},  {46, 2},  {45, -2},  {41, -5},  {36, -5},  {34, -9},  {29, -12},
     {23, -12}, {19, -9}, {16, -14}, {10, -17}, {3, -17}, {-2, -14}, {-4, -10}, {-9, -12},
     {-15, -11}, {-19, -7}, {-20, -4}, {-25, -4}, {-29, -2}, {-32, 2}}};

void solidCloud(int x, int y, int colour) {
  // Outline and fill must share a colour, since paint stops at pixels of the colour it lays down.
  // The seed, 2 below the centre, lies inside the outline.
  polygon(x, y, kSmallCloud, colour);
  paint(x, y + 2, colour);
}
// A cloud in front of what is already drawn: filled, then edged in black so it stands apart.
void frontCloud(int x, int y, int colour) {
  solidCloud(x, y, colour);
  // The black edge has to come last: drawn before the fill, it would replace the coloured boundary
  // that holds the fill in.
  polygon(x, y, kSmallCloud, 0);
}

// The streaks under the rain cloud.
void streaks(int x, int y, int colour) {
  // k takes the values -30, -16, -2, 12, 26 and 40: six slanting strokes that begin 2 pixels under
  // the cloud's flat base at y + 6.
  for (int k = -30; k <= 40; k += 14) line(x + k, y + 8, x + k + 5, y + 15, colour);
}

void rainCloud(int x, int y, int colour) {
  polygon(x, y, kRainCloud, colour);
  paint(x - 10, y, colour);
}

// Sun: a filled disc with rays; `lowerOnly` keeps the rays below the centre.
void sun(int x, int y, int radius, bool lowerOnly) {
  constexpr int kSun = 14;
  circle(x, y, radius, kSun);
  paint(x, y - 1, kSun);
  const double aspect = defaultAspect();
  for (int i = 0; i < 8; ++i) {
    const double a = i * 0.7853981633974483;
    // The sine is subtracted from y below, so a positive one points up. The rays at 45, 90 and 135
    // degrees are dropped; the two level ones stay, and the margin of 0.1 absorbs rounding in the
    // sine at 180 degrees.
    if (lowerOnly && std::sin(a) > 0.1) continue;
    const double c = std::cos(a), s = std::sin(a) * aspect;
    line(x + static_cast<int>(std::lround(c * (radius + 2))),
         y - static_cast<int>(std::lround(s * (radius + 2))),
         x + static_cast<int>(std::lround(c * (radius + 5))),
         y - static_cast<int>(std::lround(s * (radius + 5))), kSun);
  }
}

// A flag pole with `count` red pennants.
void pennants(int x, int y, int colour, int count) {
  constexpr int kFlag = 12;
  line(x, y + 10, x, y - 11, colour);
  for (int i = 0; i < count; ++i) {
    // Tops lie 8 apart and a pennant is 6 tall. Two start at y - 11 and y - 3 and fit the pole; a
    // third would end at y + 11, past the foot at y + 10.
    const int top = y - 11 + 8 * i;
    line(x + 1, top, x + 13, top + 3, kFlag);
    line(x + 13, top + 3, x + 1, top + 6, kFlag);
    line(x + 1, top + 6, x + 1, top, kFlag);
    paint(x + 3, top + 3, kFlag);
  }
}

// The solid house of the QTH figures, its roof peak at y - 9.
void house(int x, int y, int colour) {
  fillBox(x - 6, y - 1, x + 6, y + 7, colour);
  // From (-8, -1), e8 climbs to the peak at (0, -9), f8 falls to (8, -1) and l16 runs back to the
  // start, so the roof is closed before it is painted.
  stringAt(x, y, colour, "bm-8,-1 e8 f8 l16");
  paint(x, y - 4, colour);
  fillBox(x - 1, y + 3, x + 1, y + 7, 0);
}

void diamond(int x, int y, int colour) {
  line(x, y - 6, x - 8, y, colour);
  line(x, y - 6, x + 8, y, colour);
  line(x, y + 6, x - 8, y, colour);
  line(x, y + 6, x + 8, y, colour);
}

void crossLines(int x, int y, int colour) {
  line(x - 5, y - 5, x + 5, y + 5, colour);
  line(x - 5, y + 5, x + 5, y - 5, colour);
}

void dot(int x, int y, int colour) {
  circle(x, y, 4, colour);
  paint(x, y - 1, colour);
}

// ---- vehicles, seen from the side ----

void carWheels(int x, int y, int colour) {
  circle(x - 5, y + 4, 3, colour);
  circle(x + 5, y + 4, 3, colour);
}

void vehicle(char code, int x, int y, int colour) {
  // The wheels come first and the body box then overlaps their tops; 'b' returns before that box,
  // so its wheels stay open.
  carWheels(x, y, colour);
  if (code == 'b') {
    // The frame is tied to carWheels: it starts at the left hub (-5, 4) and goes by (-2, 0) and
    // (4, 0) to the right hub (5, 4). If the wheels move, this string has to change too.
    stringAt(x, y, colour, "bm-5,+4 m+3,-4 m+6,+0 m+1,+4 bm-5,+0 l5 bm+5,+0 m-2,-4 bm+6,+0 m-4,+4 "
                           "bm+4,-4 u2 r2 bm-9,+1 r2");
    return;
  }
  fillBox(x - 9, y - 1, x + 9, y + 2, colour);
  constexpr std::string_view kCarRoof = "bm-6,-1 e3 r6 f3 bm-6,-3 d2";
  // This outline ends at (7, -1) without a lower side. The body box, whose top edge is at y - 1,
  // closes it, so the box must be drawn before the paint.
  constexpr std::string_view kVanBody = "bm-9,-1 u6 r13 f3 d3";
  constexpr std::string_view kCab = "bm+10,+2 u7 r4 f3 d4 l7";
  switch (code) {
    case 'P':
      fillBox(x - 7, y, x + 7, y + 1, 9);
      stringAt(x, y, colour, kCarRoof);
      break;
    case '>':
      stringAt(x, y, colour, kCarRoof);
      break;
    case 'v':
    case 'a':
      stringAt(x, y, colour, kVanBody);
      paint(x - 4, y - 4, colour);
      fillBox(x + 2, y - 5, x + 4, y - 3, 0);
      if (code == 'a') stringAt(x, y, 12, "bm-7,-4 r6 bm-3,-2 d4 bm-1,+0 u4 bm+2,+0 d4");
      break;
    case '=':
      stringAt(x, y, colour, "bm-9,-1 u7 r18 d7 bm-11,+0 u6 bm+4,+0 d6");
      line(x - 11, y + 1, x - 9, y + 1, colour);
      line(x + 9, y + 1, x + 11, y + 1, colour);
      line(x - 12, y + 7, x + 12, y + 7, colour);
      break;
    case 'j':
      stringAt(x, y, colour, "bm-7,-1 u4 r4 d4 bm+6,+0 e4");
      circle(x - 11, y, 2, colour);
      break;
    case 'k':
    case 'f':
      stringAt(x, y, colour, kCab);
      // kCab returns to (10, 2), where it began, so the fill stays inside the cab. The window is
      // cut out in black afterwards.
      paint(x + 12, y - 1, colour);
      fillBox(x + 12, y - 4, x + 14, y - 2, 0);
      circle(x + 15, y + 4, 3, colour);
      if (code == 'f') fillBox(x - 14, y - 1, x + 4, y - 2, 12);
      break;
    default:
      break;
  }
}

void busOrRv(char code, int x, int y, int colour) {
  circle(x - 10, y + 4, 3, colour);
  circle(x + 10, y + 4, 3, colour);
  fillBox(x - 16, y - 1, x + 15, y + 3, colour);
  stringAt(x, y, colour, "bm-16,-1 u6 r31 d6 bm-27,-5 d4 bm+5,-4 d4 bm+5,-4 d4 bm+5,-4 d4 bm+5,-4 d4");
  if (code == 'R') {
    // This panel covers the window posts at x - 2, x + 3 and x + 8, and the door in colour 2 then
    // goes on top of it, so the order matters.
    fillBox(x - 6, y - 5, x + 8, y - 2, colour);
    fillBox(x, y - 4, x + 3, y + 2, 2);
  }
}

// The aircraft, seen from above with its nose on the course: an outline turned by the rotation
// text and filled.
void aircraft(float course, int x, int y, int colour) {
  const std::string turn = rotationText(course);
  penMoveTo(x, y, colour);
  // The turn must reach the pen before the outline does, because it acts on the moves that follow
  // it. Unturned, the nose is at (0, -11).
  drawString(turn);
  drawString("bm+0,-11 m+3,+4 d4 m+9,+4 d2 m-9,-1 d4 m+3,+3 d1 m-6,-1 m-6,+1 u1 m+3,-3 u4 m-9,+1 "
             "u2 m+9,-4 u4 m+3,-4");
  // The seed is one pixel from the point the figure turns about, and the body reaches 3 pixels to
  // either side, so it stays inside at any course.
  paint(x, y - 1, colour);
  // Sets the pen's turn back to 0; otherwise it would carry over into the next drawing string.
  drawString("TA0");
}

void island(int x, int y, int colour) {
  if (!(app.mapView.range > 8)) return;
  drawCircle(x, y, 18, colour, 0, 0, 0.3);
  stringAt(x, y, colour, "bm+3,-2 u3 e u3 e u2 ng3 nf3 nl5 nr5 nh2 ne2");
  stringAt(x, y, colour, "bm-4,-2 u2 h u3 h u2 ng2 nf2 nl4 nr4 nh2 ne2");
  // Both trunks start at y - 2 and rise from there, so the fill, seeded left of them, can pass
  // beneath and reach the rest of the ellipse.
  paint(x - 8, y - 2, colour);
}

void fire(int x, int y) {
  constexpr std::array<Point, 10> kFlame = {
      {{-7, 4}, {-8, -2}, {-5, 0}, {-4, -7}, {-1, -3}, {1, -11}, {3, -4}, {5, -7}, {7, -1}, {7, 4}}};
  constexpr std::array<Point, 7> kInner = {{{-3, 4}, {-3, 0}, {-1, 1}, {1, -5}, {2, 0}, {4, -1}, {3, 4}}};
  polygon(x, y, kFlame, 12);
  paint(x, y + 1, 12);
  // The yellow outline is laid over the finished red, and the next paint replaces red until it
  // meets yellow. The colours are fixed here, so the symbol's own colour plays no part.
  polygon(x, y, kInner, 14);
  paint(x, y + 2, 14);
  fillBox(x - 7, y + 5, x + 7, y + 6, 4);
  for (int d = 0; d < 2; ++d) {
    line(x - 9, y + 9 + d, x + 9, y + 6 + d, 6);
    line(x - 9, y + 6 + d, x + 9, y + 9 + d, 6);
  }
}

void hurricane(int x, int y, int colour) {
  // Three arcs of about 2.1 radians, a third of a turn, with shifted centres so that they stand
  // apart as arms and do not close into one circle.
  arc(x - 7, y, 18, colour, 0, 2.1);
  arc(x + 5, y - 4, 18, colour, 4.2, 6.2);
  arc(x + 5, y + 4, 18, colour, 2.1, 4.2);
  dot(x, y, colour);
}

void thunderstorm(int x, int y, int colour) {
  constexpr int kBolt = 15;
  polygon(x, y, kRainCloud, kBolt);
  // Calls floodFill directly because edge and fill differ: paint would look for an edge in the
  // fill colour and pass over the white outline. The bolt follows, since its white strokes would
  // block the fill.
  floodFill(x - 10, y, colour, kBolt);
  constexpr std::array<Point, 4> kZigzag = {{{10, -10}, {3, 1}, {9, 1}, {1, 16}}};
  for (int d = 0; d < 2; ++d)
    for (size_t i = 0; i + 1 < kZigzag.size(); ++i)
      line(x + d + kZigzag[i].first, y + kZigzag[i].second, x + d + kZigzag[i + 1].first,
           y + kZigzag[i + 1].second, kBolt);
  streaks(x, y, colour);
}

// Six arms, each with a pair of small branches, laid out in true proportions.
void snowflake(int x, int y, int colour) {
  const double aspect = defaultAspect();
  auto at = [&](double r, double a, int& px, int& py) {
    px = x + static_cast<int>(std::lround(r * std::cos(a)));
    py = y - static_cast<int>(std::lround(r * std::sin(a) * aspect));
  };
  for (int i = 0; i < 6; ++i) {
    const double a = i * 1.0471975511965976;
    int ex, ey, bx, by, lx, ly, rx, ry;
    at(9, a, ex, ey);
    line(x, y, ex, ey, colour);
    at(5.5, a, bx, by);
    // A branch tip lies 2.2 further along the arm than its root at 5.5, and 2.6 to the side. In
    // polar form that is a radius of about 8.1 and an angle of 0.33 radians, which lets the same
    // helper place it on any arm.
    const double rBranch = std::hypot(5.5 + 2.2, 2.6);
    const double spread = std::atan2(2.6, 5.5 + 2.2);
    at(rBranch, a + spread, lx, ly);
    at(rBranch, a - spread, rx, ry);
    line(bx, by, lx, ly, colour);
    line(bx, by, rx, ry, colour);
  }
}

void tornado(int x, int y, int colour) {
  line(x - 10, y - 9, x + 10, y - 9, colour);
  line(x - 8, y - 6, x + 8, y - 6, colour);
  line(x - 6, y - 3, x + 6, y - 3, colour);
  line(x - 4, y, x + 4, y, colour);
  line(x - 2, y + 3, x + 3, y + 3, colour);
  line(x, y + 6, x + 2, y + 6, colour);
  line(x + 1, y + 7, x - 1, y + 10, colour);
  stringAt(x, y, colour, "bm-10,-9 f3 f3 f3 f3 f2 f1 d1");
  stringAt(x, y, colour, "bm+10,-9 g2 g2 g2 g2 g2 g1");
}

void floods(int x, int y, int colour) {
  // One e2f2 is a wave 4 pixels wide, so the six in a row run from x - 12 to x + 12.
  for (int row = -5; row <= 5; row += 5)
    stringAt(x, y, colour, row == -5 ? "bm-12,-5 e2f2e2f2e2f2e2f2e2f2e2f2"
                           : row == 0 ? "bm-12,+0 e2f2e2f2e2f2e2f2e2f2e2f2"
                                      : "bm-12,+5 e2f2e2f2e2f2e2f2e2f2e2f2");
}

void fog(int x, int y, int colour) {
  drawLine(x - 10, y - 5, x + 10, y - 5, colour);
  // The pattern has two gaps of two clear bits, which breaks up this bar and the lowest one while
  // the other two stay solid.
  drawLine(x - 12, y - 1, x + 12, y - 1, colour, LineShape::Line, 0xF3CF);
  drawLine(x - 10, y + 3, x + 10, y + 3, colour);
  drawLine(x - 12, y + 7, x + 12, y + 7, colour, LineShape::Line, 0xF3CF);
}

void mShape(int x, int y, int colour) {
  fillBox(x - 7, y - 5, x - 5, y + 5, colour);
  fillBox(x + 5, y - 5, x + 7, y + 5, colour);
  for (int d = 0; d < 2; ++d) {
    line(x - 5 + d, y - 5, x, y + 1 - d, colour);
    line(x + 5 - d, y - 5, x, y + 1 - d, colour);
  }
  line(x - 4, y - 5, x, y, colour);
  line(x + 4, y - 5, x, y, colour);
}

void school(int x, int y, int colour) {
  fillBox(x - 8, y - 2, x + 8, y + 6, colour);
  fillBox(x - 2, y - 8, x + 2, y - 2, colour);
  line(x, y - 8, x, y - 13, colour);
  fillBox(x + 1, y - 13, x + 4, y - 11, colour);
  // The black windows and door are laid over the finished walls and tower, so they must stay after
  // the coloured boxes.
  fillBox(x - 6, y, x - 4, y + 2, 0);
  fillBox(x + 4, y, x + 6, y + 2, 0);
  fillBox(x - 1, y + 2, x + 1, y + 6, 0);
  fillBox(x - 1, y - 6, x + 1, y - 5, 0);
}

void fireDepartment(int x, int y, int colour) {
  fillBox(x - 9, y - 3, x + 9, y + 6, colour);
  // The path runs (-10, -3), (-5, -8), (5, -8), (10, -3) and back, a closed roof that the paint
  // below can fill.
  stringAt(x, y, colour, "bm-10,-3 e5 r10 f5 l20");
  paint(x, y - 5, colour);
  fillBox(x - 7, y, x - 1, y + 6, 0);
  fillBox(x + 1, y, x + 7, y + 6, 0);
  for (int row = y + 2; row <= y + 6; row += 2) {
    line(x - 7, row, x - 1, row, colour);
    line(x + 1, row, x + 7, row, colour);
  }
}

void hospital(int x, int y, int colour) {
  fillBox(x - 7, y - 6, x + 7, y + 6, colour);
  // Two uprights and a crossbar in black form an H on the solid block.
  fillBox(x - 4, y - 4, x - 3, y + 4, 0);
  fillBox(x + 3, y - 4, x + 4, y + 4, 0);
  fillBox(x - 3, y - 1, x + 3, y, 0);
}

void antenna(int x, int y, int colour) {
  line(x, y - 12, x - 6, y + 6, colour);
  line(x, y - 12, x + 6, y + 6, colour);
  line(x - 4, y, x + 4, y, colour);
  line(x - 2, y - 6, x + 2, y - 6, colour);
  line(x - 4, y, x + 2, y - 6, colour);
  line(x + 4, y, x - 5, y + 3, colour);
  line(x - 5, y + 3, x + 6, y + 6, colour);
  circle(x, y - 13, 2, colour);
  // This arc spans about half a radian either side of 0 and the next one the same either side of
  // pi, so the waves open right and left of the mast top; the last two repeat them at radius 11.
  arc(x, y - 13, 7, colour, 5.8, 0.5);
  arc(x, y - 13, 7, colour, 2.64, 3.64);
  arc(x, y - 13, 11, colour, 5.8, 0.5);
  arc(x, y - 13, 11, colour, 2.64, 3.64);
}

void yagiHouse(int x, int y, int colour) {
  // Moving the house 3 left and 2 down makes room for the mast: the eaves end at x + 5, one pixel
  // short of it.
  house(x - 3, y + 2, colour);
  line(x + 6, y + 9, x + 6, y - 15, colour);
  line(x - 3, y - 13, x + 13, y - 13, colour);
  for (int k = -3; k <= 13; k += 4) line(x + k, y - 16, x + k, y - 10, colour);
}

void vortac(int x, int y, int colour) {
  stringAt(x, y, colour, "bm-4,-6 r8 m+4,+6 m-4,+6 l8 m-4,-6 m+4,-6");
  // The three lobes beside alternate edges: top, lower left, lower right.
  fillBox(x - 4, y - 9, x + 4, y - 6, colour);
  // The points (-8, 0) and (-4, 6) are also corners of the hexagon, so the lobe shares that side
  // with it. Closed by its own outline, the lobe is filled while the hexagon stays open.
  constexpr std::array<Point, 4> kLeftLobe = {{{-8, 0}, {-4, 6}, {-7, 8}, {-11, 2}}};
  constexpr std::array<Point, 4> kRightLobe = {{{8, 0}, {4, 6}, {7, 8}, {11, 2}}};
  polygon(x, y, kLeftLobe, colour);
  paint(x - 7, y + 4, colour);
  polygon(x, y, kRightLobe, colour);
  paint(x + 7, y + 4, colour);
  circle(x, y, 1, colour);
}

void helicopter(int x, int y, int colour) {
  drawCircle(x - 2, y, 7, colour, 0, 0, 0.6);
  paint(x - 3, y, colour);
  line(x + 4, y - 1, x + 15, y - 3, colour);
  line(x + 4, y + 1, x + 15, y - 2, colour);
  line(x + 15, y - 7, x + 15, y + 1, colour);
  line(x - 14, y - 7, x + 10, y - 7, colour);
  line(x - 2, y - 7, x - 2, y - 4, colour);
  line(x - 9, y + 7, x + 4, y + 7, colour);
  line(x - 6, y + 4, x - 6, y + 7, colour);
  line(x + 1, y + 4, x + 1, y + 7, colour);
}

void balloon(int x, int y, int colour) {
  circle(x, y - 5, 9, colour);
  paint(x, y - 5, colour);
  drawCircle(x, y - 5, 3, 0, 0, 0, 2.4);
  line(x - 6, y + 1, x - 2, y + 8, colour);
  line(x + 6, y + 1, x + 2, y + 8, colour);
  fillBox(x - 2, y + 8, x + 2, y + 11, colour);
}

void sailboat(int x, int y, int colour) {
  stringAt(x, y, colour, "bm-10,+3 r20 g3 l14 h3");
  paint(x, y + 4, colour);
  line(x, y + 3, x, y - 12, colour);
  // This sail has no left side: it stops at (1, -1) and relies on the mast at x to close it, so
  // the mast has to be drawn earlier and in the same colour.
  stringAt(x, y, colour, "bm+1,-12 f9 d2 l9");
  paint(x + 3, y - 2, colour);
  stringAt(x, y, colour, "bm-1,-10 g6 d5 r6");
}

void powerBoat(int x, int y, int colour) {
  constexpr std::array<Point, 5> kHull = {{{-10, -1}, {6, -1}, {11, -4}, {8, 4}, {-9, 4}}};
  polygon(x, y, kHull, colour);
  paint(x - 2, y + 1, colour);
  fillBox(x - 5, y - 5, x + 1, y - 2, colour);
  line(x + 2, y - 5, x + 4, y - 2, colour);
  line(x - 15, y + 1, x - 12, y + 1, colour);
  line(x - 16, y + 3, x - 12, y + 3, colour);
}

void satellite(int x, int y, int colour) {
  fillBox(x - 3, y - 3, x + 3, y + 3, colour);
  outlineBox(x - 13, y - 3, x - 5, y + 3, colour);
  outlineBox(x + 5, y - 3, x + 13, y + 3, colour);
  line(x - 9, y - 3, x - 9, y + 3, colour);
  line(x + 9, y - 3, x + 9, y + 3, colour);
  line(x - 5, y, x - 3, y, colour);
  line(x + 3, y, x + 5, y, colour);
  line(x, y - 3, x, y - 6, colour);
  arc(x, y - 9, 3, colour, 3.6, 5.8);
}

void tent(int x, int y, int colour) {
  line(x, y - 8, x - 9, y + 5, colour);
  line(x, y - 8, x + 9, y + 5, colour);
  line(x - 9, y + 5, x + 9, y + 5, colour);
  paint(x, y - 2, colour);
  for (int d = -3; d <= 3; ++d) line(x, y - 1, x + d, y + 5, 0);
  // Draws the base again, 2 pixels longer at both ends, because the black fan of the opening has
  // just cut through it at y + 5.
  line(x - 11, y + 5, x + 11, y + 5, colour);
}

void digipeaterStar(int x, int y, int colour) {
  line(x - 9, y, x + 9, y, colour);
  line(x, y - 7, x, y + 7, colour);
  line(x - 6, y - 5, x + 6, y + 5, colour);
  line(x - 6, y + 5, x + 6, y - 5, colour);
  circle(x, y, 3, colour);
  paint(x + 1, y - 1, colour);
  paint(x - 1, y + 1, colour);
  paint(x - 1, y - 1, colour);
  paint(x + 1, y + 1, colour);
}

// The area object: type T is the colour argument modulo 10, the colour the tens.
void areaObject(float courseOrY2, float speedOrX2, int x, int y, int colourArg) {
  if (courseOrY2 == 0 && speedOrX2 == 0) return;  // no second corner: nothing to outline
  // Adding 10 keeps the type within 0 to 9 for a negative argument too. An argument of 144 gives
  // type 4 in colour 14.
  const int type = ((colourArg % 10) + 10) % 10;
  const int colour = (colourArg - type) / 10;
  // Clamping before rounding keeps the result within an int's range. Mind the parameter order: the
  // second one carries x and the first one y.
  const int x2 = static_cast<int>(std::lround(std::fmax(-32768.0f, std::fmin(32767.0f, speedOrX2))));
  const int y2 = static_cast<int>(std::lround(std::fmax(-32768.0f, std::fmin(32767.0f, courseOrY2))));
  switch (type) {
    case 0:
    case 5:
      // The radius is the horizontal distance alone, so y2 does not affect types 0 and 5.
      circle(x, y, std::abs(x2 - x), colour);
      if (type == 5) paint(x, y, colour);
      break;
    case 1:
    case 6:
      line(x2, y2, x, y, colour);
      break;
    case 3:
    case 8:
      line(x2, y2, x, y, colour);
      // The third corner mirrors (x, y) about x2: with x = 100 and x2 = 120 it is at 140. Type 8
      // then starts its fill on the line through the tip, halfway to the base, whether the tip
      // points up or down.
      line(x2, y2, 2 * x2 - x, y, colour);
      line(2 * x2 - x, y, x, y, colour);
      if (type == 8) paint(x2, y - (y - y2) / 2, colour);
      break;
    case 4:
      outlineBox(x2, y2, x, y, colour);
      break;
    case 9:
      fillBox(x2, y2, x, y, colour);
      break;
    // Types 2 and 7 end here and draw nothing.
    default:
      break;
  }
}

// The marks of the range symbols, sized by the range so they shrink as the map zooms out.
void rangeMark(char code, int x, int y, int colour) {
  const float range = app.mapView.range;
  const int g = mapTextColour() != 15 ? 4 : colour;
  auto px = [](double v) { return static_cast<int>(std::lround(v)); };
  // The range limits hold r below 128 in all three marks, as 32768 / 256, 8192 / 64 and 512 / 4
  // all equal 128, and they keep a zero range out of the divisions. At range 512 this circle has a
  // radius of 64.
  if (code == 'c' && range > 256) {
    const double r = 32768.0 / range;
    circle(px(x + 0.6 * r), px(y - 0.2 * r), px(r), g);
  } else if (code == 'q' && range > 64) {
    const double r = 8192.0 / range;
    outlineBox(px(x - 2 * r), px(y - 0.6 * r), px(x + r), px(y + 0.55 * r), g);
  } else if (code == '?' && range > 4) {
    const double r = 512.0 / range;
    outlineBox(px(x - r), px(y - 0.6 * r), px(x + r), px(y + 0.55 * r), g);
  }
}

void figure(char code, float course, int x, int y, int colour) {
  switch (code) {
    case '!':
      fillBox(x - 7, y - 5, x - 5, y + 5, colour);
      fillBox(x - 2, y - 5, x + 2, y + 5, colour);
      fillBox(x + 5, y - 5, x + 7, y + 5, colour);
      break;
    case '+':
      fillBox(x - 3, y - 5, x + 3, y + 5, colour);
      fillBox(x - 7, y - 2, x + 7, y + 2, colour);
      break;
    case ',':
      fillBox(x - 7, y + 1, x + 7, y + 5, colour);
      fillBox(x + 1, y - 5, x + 7, y + 5, colour);
      break;
    case 'z':
      fillBox(x - 7, y - 5, x + 7, y - 4, colour);
      fillBox(x - 7, y - 1, x + 7, y + 1, colour);
      fillBox(x - 7, y + 4, x + 7, y + 5, colour);
      break;
    case 'o': circle(x, y, 8, colour); break;
    // 3.2 is just over pi, so this is half a circle; 'u' takes the other half, from 3.2 on to 0.
    case ')': arc(x, y, 8, colour, 0, 3.2); break;
    case 'u': arc(x, y, 8, colour, 3.2, 0); break;
    case '/': dot(x, y, colour); break;
    case '_':
    case 'W':
      circle(x, y, 8, colour);
      paint(x, y - 1, colour);
      break;
    case '.': crossLines(x, y, colour); break;
    case '[':
      outlineBox(x - 6, y - 6, x + 6, y + 6, colour);
      paint(x, y - 1, colour);
      break;
    case ']':
      outlineBox(x - 6, y - 6, x + 6, y + 6, colour);
      crossLines(x, y, colour);
      break;
    case 'x': diamond(x, y, colour); break;
    case '&':
      diamond(x, y, colour);
      paint(x, y - 1, colour);
      break;
    case '}':
      diamond(x, y, colour);
      line(x - 7, y, x + 7, y, colour);
      line(x, y - 6, x, y + 6, colour);
      break;
    case '\\':
      line(x, y - 5, x - 7, y + 5, colour);
      line(x - 7, y + 5, x + 7, y + 5, colour);
      line(x + 7, y + 5, x, y - 5, colour);
      paint(x, y + 1, colour);
      break;
    case '%':
      circle(x, y - 3, 4, colour);
      circle(x - 4, y + 3, 4, colour);
      circle(x + 4, y + 3, 4, colour);
      break;
    case 'Q':
      for (int r = 1; r <= 64; r *= 2) circle(x, y, r, colour);
      break;
    case '@': hurricane(x, y, colour); break;
    case '\'': aircraft(course, x, y, colour); break;
    case '=': case '>': case 'a': case 'b': case 'f': case 'j': case 'k': case 'v': case 'P':
      vehicle(code, x, y, colour);
      break;
    case 'U':
    case 'R':
      busOrRv(code, x, y, colour);
      break;
    case 'i': island(x, y, colour); break;
    case '-': house(x, y, colour); break;
    case 'y': yagiHouse(x, y, colour); break;
    case 'r': antenna(x, y, colour); break;
    case 'K': school(x, y, colour); break;
    case 'd': fireDepartment(x, y, colour); break;
    case 'h': hospital(x, y, colour); break;
    case 'V': vortac(x, y, colour); break;
    case 'X': helicopter(x, y, colour); break;
    case 'O': balloon(x, y, colour); break;
    case 'Y': sailboat(x, y, colour); break;
    case 's': powerBoat(x, y, colour); break;
    case 'S': satellite(x, y, colour); break;
    case ';': tent(x, y, colour); break;
    case '#': digipeaterStar(x, y, colour); break;
    case ':': fire(x, y); break;
    case '$': sun(x, y, 5, false); break;
    case '`': solidCloud(x, y, colour); break;
    case '(':
      // The back cloud ends at y and the front one's seed is at y + 3, so the fill starts clear of
      // it although both clouds have the same colour.
      solidCloud(x + 6, y - 5, colour);
      frontCloud(x - 2, y + 1, colour);
      break;
    case 'p':
      // The sun goes first so that the cloud can cover part of it, and the rays that would point
      // up are left out.
      sun(x + 6, y + 3, 5, true);
      frontCloud(x - 3, y - 3, colour);
      break;
    case '"':
      rainCloud(x, y, colour);
      streaks(x, y, colour);
      break;
    case 'e':
      rainCloud(x, y, colour);
      streaks(x, y, colour);
      for (int k = -30; k <= 40; k += 14) fillBox(x + k - 6, y + 11, x + k - 5, y + 12, colour);
      break;
    case 'T': thunderstorm(x, y, colour); break;
    case 't': tornado(x, y, colour); break;
    case '<': pennants(x, y, colour, 1); break;
    case 'g': pennants(x, y, colour, 2); break;
    case '*': snowflake(x, y, colour); break;
    case '{': fog(x, y, colour); break;
    case 'w': floods(x, y, colour); break;
    case 'M': mShape(x, y, colour); break;
    default:
      break;  // codes without a figure: the point alone
  }
}

}  // namespace

int figureTurn(char code, float course) {
  // For the aircraft a course of 90.5 gives -90 and 360 gives -360, but 361 gives 0, because
  // courses are not wrapped round.
  if (code != '\'') return 0;
  const float a = -course;
  // Minus the course, cut to whole degrees as the pen reads the text; out of range (or not a
  // number) the figure is not turned.
  return a <= 0 && a >= -360 ? static_cast<int>(std::trunc(a)) : 0;
}

std::string rotationText(float course) { return "TA" + numberText(figureTurn('\'', course)); }

// The first three codes are sized by the current range in rangeMark, and the area object has a
// second corner given as a screen position, so neither kind is fixed by its own place alone.
bool figureMovesWithPlace(char code) { return code != 'c' && code != 'q' && code != '?' && code != 'l'; }

// Tries three routes in turn: the area object, the glyph figures, then the plain figures. The two
// float arguments hold a screen corner for 'l'; otherwise the first is the course and the second
// is not used.
void drawSymbol(char code, float courseOrY2, float speedOrX2, int x, int y, int colour) {
  if (code == 'l') {
    areaObject(courseOrY2, speedOrX2, x, y, colour);
    return;
  }
  const int glyph = glyphIndex(code);
  if (glyph >= 0) {
    // Glyph numbers from 11 up get a disc and 0 to 10 a box with a separate frame; a negative
    // number means the code has no glyph and falls through to figure.
    if (glyph >= 11) {
      drawCircle(x, y, 8, colour, 0, 0, 0.75 / app.verticalScale);
    } else {
      fillBox(x - 5, y - 5, x + 6, y + 4, colour);
      outlineBox(x - 7, y - 7, x + 8, y + 6, colour);
    }
    // Fills the disc, and must come before the black strokes of the glyph are laid over it.
    paint(x, y - 1, colour);
    // Three passes a pixel apart make a bold black character; the pen starts without a mark.
    for (int dx = 2; dx >= 0; --dx) {
      // The pen is placed anew for each pass, since a drawing string leaves it where its last move
      // ended.
      penMoveTo(x + dx, y, 0);
      drawString(glyphString(glyph));
    }
    return;
  }
  // Marks the place itself first, so a code that neither figure nor rangeMark handles still shows
  // as a point.
  penPlot(x, y, colour);
  figure(code, courseOrY2, x, y, colour);
  rangeMark(code, x, y, colour);
}
