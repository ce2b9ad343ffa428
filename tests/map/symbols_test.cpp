// The symbol figures: exact pixels of the figures given in full (bars, cross, J, Z, X mark, boxes,
// triangle, circles, digits and letters), the aircraft's turn, the area objects, the range marks
// and their Tint colour, the fixed colours, and every code staying near its point without a fill
// escaping. Also writes the symbol chart as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "base/app_state.h"
#include "map/draw_string.h"
#include "map/glyphs.h"
#include "map/map_draw.h"
#include "map/symbol_menus.h"
#include "map/symbols.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int kX = 320, kY = 175;

Pixels lit(int colour = -1, int half = 140, int cy = kY) {
  Pixels p;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = kX - half; x <= kX + half; ++x) {
      const int v = getPoint(x, y);
      if (v > 0 && (colour < 0 || v == colour)) p.insert({x - kX, y - cy});
    }
  return p;
}

Pixels box(int x1, int y1, int x2, int y2) {
  Pixels p;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) p.insert({x, y});
  return p;
}

Pixels outline(int x1, int y1, int x2, int y2) {
  Pixels p;
  for (const auto& q : box(x1, y1, x2, y2))
    if (q.first == x1 || q.first == x2 || q.second == y1 || q.second == y2) p.insert(q);
  return p;
}

Pixels operator+(Pixels a, const Pixels& b) {
  a.insert(b.begin(), b.end());
  return a;
}

Pixels diagonal(int x1, int y1, int x2, int y2) {
  Pixels p;
  const int n = std::abs(x2 - x1);
  for (int k = 0; k <= n; ++k)
    p.insert({x1 + k * (x2 > x1 ? 1 : -1), y1 + k * (y2 > y1 ? 1 : -1)});
  return p;
}

int colourCount(int colour, int half = 140) { return static_cast<int>(lit(colour, half).size()); }

class SymbolsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.mapView = MapView{35, 106, 64};
  }
  void draw(char code, float course = 0, int colour = 13) {
    clearScreen();
    drawSymbol(code, course, 0, kX, kY, colour);
  }
};

TEST_F(SymbolsTest, BarFiguresFillTheirRectanglesExactly) {
  struct Case {
    char code;
    Pixels expected;
  };
  const Case cases[] = {
      {'!', box(-7, -5, -5, 5) + box(-2, -5, 2, 5) + box(5, -5, 7, 5)},
      {'+', box(-3, -5, 3, 5) + box(-7, -2, 7, 2)},
      {',', Pixels{{0, 0}} + box(-7, 1, 7, 5) + box(1, -5, 7, 5)},  // with the symbol's own point
      {'z', box(-7, -5, 7, -4) + box(-7, -1, 7, 1) + box(-7, 4, 7, 5)},
      {'.', Pixels{{0, 0}} + diagonal(-5, -5, 5, 5) + diagonal(-5, 5, 5, -5)},
      {'[', box(-6, -6, 6, 6)},
      {']', outline(-6, -6, 6, 6) + diagonal(-5, -5, 5, 5) + diagonal(-5, 5, 5, -5)},
  };
  for (const Case& c : cases) {
    draw(c.code);
    EXPECT_EQ(lit(13), c.expected) << c.code;
    EXPECT_EQ(lit(), lit(13)) << c.code << " uses only the symbol colour";
  }
}

TEST_F(SymbolsTest, DiamondsTriangleAndDots) {
  draw('x');
  Pixels x = lit(13);
  for (auto corner : {std::pair{0, -6}, {0, 6}, {-8, 0}, {8, 0}}) EXPECT_TRUE(x.count(corner));
  EXPECT_FALSE(x.count({0, -2}));  // an outline only
  EXPECT_EQ(x.size(), lit(13, 9).size());

  draw('&');
  EXPECT_TRUE(lit(13).count({0, -2}));  // filled
  EXPECT_TRUE(lit(13).count({-5, 1}));
  EXPECT_FALSE(lit(13).count({-7, 3}));  // nothing outside the diamond

  draw('}');
  EXPECT_FALSE(lit(13).count({-3, -3}));
  for (int k = -7; k <= 7; ++k) EXPECT_TRUE(lit(13).count({k, 0})) << k;
  for (int k = -6; k <= 6; ++k) EXPECT_TRUE(lit(13).count({0, k})) << k;

  draw('\\');
  const Pixels t = lit(13);
  EXPECT_TRUE(t.count({0, -5}));
  for (int k = -7; k <= 7; ++k) EXPECT_TRUE(t.count({k, 5})) << k;
  EXPECT_TRUE(t.count({0, 2}) && t.count({-3, 3}));  // filled
  EXPECT_EQ(t, lit(13, 8));

  draw('/');
  EXPECT_TRUE(lit(13).count({0, 0}) && lit(13).count({3, 0}) && lit(13).count({0, -2}));
  EXPECT_FALSE(lit(13).count({5, 0}));
  draw('W');
  EXPECT_TRUE(lit(13).count({7, 0}) && lit(13).count({0, -4}));
  EXPECT_FALSE(lit(13).count({9, 0}));
}

TEST_F(SymbolsTest, CirclesAndArcs) {
  draw('o');
  Pixels o = lit(13);
  EXPECT_TRUE(o.count({8, 0}) && o.count({-8, 0}) && o.count({0, 0}));
  EXPECT_FALSE(o.count({4, 0}));  // open inside but for the point
  draw(')');
  for (const auto& p : lit(13)) EXPECT_LE(p.second, 1) << "upper half only";
  EXPECT_TRUE(lit(13).count({8, 0}) && lit(13).count({-8, 0}));
  draw('u');
  for (const auto& p : lit(13)) EXPECT_GE(p.second, 0) << "lower half only";
  draw('%');
  for (auto centre : {std::pair{0, -3}, {-4, 3}, {4, 3}})
    EXPECT_TRUE(lit(13).count({centre.first + 4, centre.second}));
  draw('Q');
  for (int r : {1, 2, 4, 8, 16, 32, 64}) EXPECT_TRUE(lit(13).count({r, 0})) << r;
  EXPECT_FALSE(lit(13).count({3, 0}));
  draw('@');
  EXPECT_TRUE(lit(13).count({0, 0}) && lit(13).count({3, 0}));  // the dot
  EXPECT_TRUE(lit(13).count({11, 0}));                         // the arc around (x-7, y)
}

TEST_F(SymbolsTest, DigitsAndLettersCarryABoldBlackGlyph) {
  // The 12 by 10 filled rectangle and its outline two pixels out, in the colour...
  Pixels black;
  for (int dx = 0; dx <= 2; ++dx) {
    clearScreen();
    drawLine(0, 0, 639, 349, 15, LineShape::FilledBox);
    penMoveTo(kX + dx, kY, 0);
    drawString(glyphString(7));
    for (int y = kY - 10; y <= kY + 10; ++y)
      for (int x = kX - 10; x <= kX + 10; ++x)
        if (getPoint(x, y) == 0) black.insert({x - kX, y - kY});
  }
  clearScreen();
  drawSymbol('7', 0, 0, kX, kY, 4);
  Pixels filled;
  for (const auto& p : box(-5, -5, 6, 4))
    if (!black.count(p)) filled.insert(p);
  EXPECT_EQ(lit(4), outline(-7, -7, 8, 6) + filled);
  // ...and the black 7 inside it, drawn three times a pixel apart.
  for (const auto& p : black) EXPECT_EQ(getPoint(kX + p.first, kY + p.second), 0);
  EXPECT_TRUE(black.count({4, -4}) && black.count({6, -4}) && black.count({1, 3}));

  // The letter C: a filled circle of radius 8 (squeezed by 0.75), a black C on it.
  draw('C', 0, 2);
  const Pixels c = lit(2);
  EXPECT_TRUE(c.count({8, 0}) && c.count({-8, 0}) && c.count({0, -6}) && c.count({0, 6}));
  EXPECT_FALSE(lit(2, 20).count({0, -7}));
  EXPECT_EQ(getPoint(kX - 4, kY), 0);  // the C's back
  EXPECT_EQ(getPoint(kX + 1, kY), 2);  // its open middle
}

TEST_F(SymbolsTest, CodesWithoutAFigurePlotOnePixel) {
  for (char code : {'L', '~', '^', '|', 'N', 'Z', 'm', 'n', ' '}) {
    draw(code, 0, 6);
    EXPECT_EQ(lit(), (Pixels{{0, 0}})) << code;
  }
}

TEST_F(SymbolsTest, AircraftTurnsToItsCourse) {
  EXPECT_EQ(rotationText(90), "TA-90");
  EXPECT_EQ(rotationText(450), "TA 0");  // -450 is below -360
  EXPECT_EQ(rotationText(-10), "TA 0");
  EXPECT_EQ(rotationText(0), "TA 0");
  draw('\'', 0);
  const Pixels north = lit(13);
  EXPECT_TRUE(north.count({0, -11}));  // the nose
  EXPECT_TRUE(north.count({0, -3}));   // filled
  EXPECT_EQ(penState().angle, 0);      // the turn is cancelled after the figure
  draw('\'', 90);
  int right = -99, left = 99;
  for (const auto& p : lit(13)) {
    right = std::max(right, p.first);
    left = std::min(left, p.first);
  }
  EXPECT_GE(right, 14);  // the nose points east, 11 tall pixels long
  EXPECT_LE(left, -12);
  EXPECT_TRUE(lit(13).count({-5, 0}));
  draw('\'', 450);
  EXPECT_EQ(lit(13), north);
  // At every course the outline stays closed: the fill never runs off the figure.
  for (int course = 0; course < 360; course += 5) {
    draw('\'', static_cast<float>(course));
    const Pixels p = lit(13);
    EXPECT_GT(p.size(), 90u) << course;
    for (const auto& q : p) EXPECT_LE(std::hypot(q.first, q.second / defaultAspect()), 18) << course;
  }
}

TEST_F(SymbolsTest, AreaObjectsByType) {
  const int x2 = kX - 30, y2 = kY - 20;
  auto area = [&](int type, int colour) {
    clearScreen();
    drawSymbol('l', static_cast<float>(y2), static_cast<float>(x2), kX, kY, 10 * colour + type);
    return lit(colour);
  };
  // 4: the outline between the corners; 9: filled.
  EXPECT_EQ(area(4, 3), outline(-30, -20, 0, 0));
  EXPECT_EQ(area(9, 3), box(-30, -20, 0, 0));
  // 1 and 6: a line; 2 and 7: nothing.
  EXPECT_EQ(area(1, 5).size(), 31u);
  EXPECT_TRUE(area(6, 5).count({-30, -20}));
  EXPECT_TRUE(area(2, 5).empty());
  EXPECT_TRUE(area(7, 5).empty());
  // 0: a circle of radius |x2 - x|; 5: filled.
  EXPECT_TRUE(area(0, 12).count({30, 0}));
  EXPECT_FALSE(area(0, 12).count({10, 0}));
  EXPECT_TRUE(area(5, 12).count({10, 0}));
  // 3: a triangle with its apex at the second corner; 8: filled.
  const Pixels tri = area(3, 14);
  EXPECT_TRUE(tri.count({-30, -20}) && tri.count({0, 0}) && tri.count({-60, 0}));
  EXPECT_FALSE(tri.count({-30, -5}));
  EXPECT_TRUE(area(8, 14).count({-30, -5}));
  // Without a second corner there is nothing to outline (no circle of the screen's width).
  clearScreen();
  drawSymbol('l', 0, 0, kX, kY, 15);
  EXPECT_TRUE(lit(-1, 170).empty());
}

TEST_F(SymbolsTest, RangeMarksShrinkWithTheRangeAndTurnRedUnderTint) {
  app.mapView.range = 512;
  draw('c', 0, 13);
  EXPECT_TRUE(lit(13).count({38 + 64, -13}));  // radius 64 around (x + 38, y - 13)
  app.mapView.range = 256;
  draw('c', 0, 13);
  EXPECT_EQ(lit().size(), 1u);  // only the point
  app.mapView.range = 128;
  draw('q', 0, 13);
  EXPECT_TRUE(lit(13).count({-128, 0}) && lit(13).count({64, 0}));  // R = 64
  app.mapView.range = 8;
  draw('?', 0, 13);
  EXPECT_TRUE(lit(13).count({-64, 0}) && lit(13).count({64, -38}));
  app.mapView.range = 4;
  draw('?', 0, 13);
  EXPECT_EQ(lit().size(), 1u);
  app.mapFeatures.tint = true;
  app.mapView.range = 8;
  draw('?', 0, 13);
  EXPECT_TRUE(lit(4).count({64, 0}));
  EXPECT_FALSE(lit(13).count({64, 0}));
}

TEST_F(SymbolsTest, VehiclesAreNeverTurnedAndCarryTheirFixedColours) {
  draw('>', 0);
  const Pixels car = lit();
  draw('>', 90);
  EXPECT_EQ(lit(), car);
  EXPECT_TRUE(car.count({-9, -1}) && car.count({9, 2}));  // the body
  EXPECT_TRUE(car.count({-2, 4}) && car.count({8, 4}));   // wheels of radius 3 at x -/+ 5
  draw('P', 0, 13);
  EXPECT_EQ(getPoint(kX - 7, kY), 9);
  EXPECT_EQ(getPoint(kX + 7, kY + 1), 9);
  draw('f', 0, 13);
  EXPECT_EQ(getPoint(kX - 14, kY - 2), 12);
  EXPECT_TRUE(lit(13).count({18, 4}));  // the third wheel at x + 15
  draw('a', 0, 13);
  EXPECT_GT(colourCount(12), 5);
  draw('R', 0, 13);
  EXPECT_EQ(getPoint(kX + 1, kY), 2);
  EXPECT_TRUE(lit(13).count({-16, 3}) && lit(13).count({15, -1}));
  draw('b', 0, 13);
  EXPECT_FALSE(lit(13).count({-9, 1}));  // no body under the bicycle
}

TEST_F(SymbolsTest, FixedColoursOfTheWeatherAndFireFigures) {
  draw(':', 0, 13);
  for (int colour : {12, 6, 4, 14}) EXPECT_GT(colourCount(colour), 3) << colour;
  draw('$', 0, 13);
  EXPECT_GT(colourCount(14), 60);
  EXPECT_EQ(colourCount(13), 0);
  draw('p', 0, 13);
  EXPECT_GT(colourCount(14), 10);
  for (const auto& q : lit(14)) EXPECT_GE(q.second, -3) << "the sun sits low";
  draw('<', 0, 13);
  EXPECT_GT(colourCount(12), 20);
  draw('g', 0, 13);
  EXPECT_GT(colourCount(12), 40);
  draw('T', 0, 13);
  EXPECT_GT(colourCount(15), 60);   // the bolt and the cloud's edge
  EXPECT_GT(colourCount(13), 400);  // the storm filled in the symbol colour
  for (int k : {-30, -16, -2, 12, 26, 40}) {
    EXPECT_EQ(getPoint(kX + k, kY + 8), 13) << k;
    EXPECT_EQ(getPoint(kX + k + 5, kY + 15), 13) << k;
  }
  draw('O', 0, 13);
  EXPECT_EQ(getPoint(kX, kY - 8), 0);  // the balloon's inner ellipse
  EXPECT_EQ(getPoint(kX, kY - 5), 13);
  EXPECT_GT(colourCount(13), 150);
}

TEST_F(SymbolsTest, EveryCodeStaysNearItsPointOnBothScreens) {
  app.mapView.range = 16;  // the range marks stay off
  for (bool cga : {false, true}) {
    if (cga) {
      setScreenMode(ScreenMode::Cga16);
      app.verticalScale = 0.571429f;
    }
    const int cy = cga ? 100 : kY;
    for (int c = 33; c <= 126; ++c) {
      if (c == 'Q' || c == 'l') continue;
      for (float course : {0.0f, 135.0f}) {
        clearScreen();
        drawSymbol(static_cast<char>(c), course, 0, kX, cy, 13);
        const Pixels p = lit(-1, 99, cy);
        EXPECT_FALSE(p.empty()) << static_cast<char>(c);
        for (const auto& q : p) {
          EXPECT_LE(std::abs(q.first), 48) << static_cast<char>(c) << " cga " << cga;
          EXPECT_LE(std::abs(q.second), 40) << static_cast<char>(c) << " cga " << cga;
        }
      }
    }
  }
}

// The chart of every code, for a person to look at: set VEXA_SYMBOL_CHART to a PNG path.
TEST_F(SymbolsTest, SymbolChart) {
  app.mapView.range = 64;
  showSymbolChart();
  EXPECT_EQ(app.currentScreen, "SYMBOLS");
  EXPECT_EQ(textRowText(1).substr(0, 15), "ASCII ORDER OF ");
  EXPECT_EQ(textRowText(2).substr(0, 15), "VEXA  SYMBOLS: ");
  // The dot "/" (47) sits at x = (850 % 550) + 30 = 330, y = 30 + 51 = 81.
  EXPECT_EQ(getPoint(330, 81), 14);
  EXPECT_EQ(getPoint(333, 81), 14);
  if (const char* path = std::getenv("VEXA_SYMBOL_CHART")) {
    EXPECT_EQ(savePng(path), 0);
  }
}

}  // namespace
