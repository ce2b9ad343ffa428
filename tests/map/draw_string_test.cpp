// The drawing-string pen: moves, prefixes, colours, absolute and relative M, rotation, letter case
// and blanks, and the exact pixels of a few glyphs of the glyph table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "map/draw_string.h"
#include "map/glyphs.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;  // (dx, dy) from a centre

// Pixels of one colour within a square around (cx, cy), as offsets.
Pixels pixelsOf(int colour, int cx, int cy, int half = 40) {
  Pixels p;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x)
      if (getPoint(x, y) == colour) p.insert({x - cx, y - cy});
  return p;
}

int countNonBlack() {
  int n = 0;
  for (int y = 0; y < screenHeight(); ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (getPoint(x, y) != 0) ++n;
  return n;
}

class DrawStringTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
  }
};

TEST_F(DrawStringTest, StraightAndDiagonalMovesDrawFromThePen) {
  struct Case {
    const char* commands;
    Pixels expected;
    std::pair<int, int> end;
  };
  const Case cases[] = {
      {"r3", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {3, 0}},
      {"u2", {{0, 0}, {0, -1}, {0, -2}}, {0, -2}},
      {"l1d1", {{0, 0}, {-1, 0}, {-1, 1}}, {-1, 1}},
      {"e2", {{0, 0}, {1, -1}, {2, -2}}, {2, -2}},
      {"f", {{0, 0}, {1, 1}}, {1, 1}},  // n defaults to 1
      {"g2h", {{0, 0}, {-1, 1}, {-2, 2}, {-3, 1}}, {-3, 1}},
      {"br2 d1", {{2, 0}, {2, 1}}, {2, 1}},                  // B moves without drawing
      {"nr2 d1", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {0, 1}},  // N draws and comes back
      {"m+2,2", {{0, 0}, {1, 1}, {2, 2}}, {2, 2}},  // signed x: relative, y unsigned
      {"bm-1,-1 u1", {{-1, -1}, {-1, -2}}, {-1, -2}},
  };
  for (const Case& c : cases) {
    clearScreen();
    penMoveTo(100, 100, 15);
    drawString(c.commands);
    EXPECT_EQ(pixelsOf(15, 100, 100), c.expected) << c.commands;
    EXPECT_EQ(penState().x, 100 + c.end.first) << c.commands;
    EXPECT_EQ(penState().y, 100 + c.end.second) << c.commands;
  }
}

TEST_F(DrawStringTest, AbsoluteMoveColourCaseAndBlanks) {
  penMoveTo(10, 10, 15);
  drawString("bM 200,50 C 4 r 2");
  EXPECT_EQ(pixelsOf(4, 200, 50), (Pixels{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(penState().colour, 4);
  clearScreen();
  penMoveTo(50, 50, 9);
  drawString("R3D2");
  const Pixels upper = pixelsOf(9, 50, 50);
  clearScreen();
  penMoveTo(50, 50, 9);
  drawString("r 3 d 2");
  EXPECT_EQ(pixelsOf(9, 50, 50), upper);
  // Commands the strings do not use are passed over without drawing.
  clearScreen();
  penMoveTo(50, 50, 9);
  drawString("s4 x p1,2 ~");
  EXPECT_EQ(countNonBlack(), 0);
}

TEST_F(DrawStringTest, TurnAngleRotatesCounterClockwiseInTrueProportions) {
  const double tall = 1.0 / defaultAspect();  // the height of a pixel in pixel widths
  penMoveTo(300, 150, 15);
  drawString("ta90 bu10");
  // Up turned a quarter counter-clockwise points left, 10 tall pixels long.
  EXPECT_NEAR(penState().x, 300 - 10 * tall, 1e-9);
  EXPECT_NEAR(penState().y, 150, 1e-9);
  penMoveTo(300, 150, 15);
  drawString("ta-90 bu10");
  EXPECT_NEAR(penState().x, 300 + 10 * tall, 1e-9);
  // TA0 cancels; angles outside -360..360 are refused and the old angle stays.
  drawString("ta0 ta400");
  EXPECT_EQ(penState().angle, 0);
  penMoveTo(300, 150, 15);
  drawString("bu10");
  EXPECT_NEAR(penState().x, 300, 1e-9);
  EXPECT_NEAR(penState().y, 140, 1e-9);
  // Absolute moves are not turned.
  drawString("ta45 bm20,30");
  EXPECT_EQ(penState().x, 20);
  EXPECT_EQ(penState().y, 30);
  drawString("ta0");
}

// A glyph drawn in black over a white field, as drawSymbol puts it on a coloured figure.
Pixels glyphPixels(int index) {
  drawLine(0, 0, 639, 349, 15, LineShape::FilledBox);
  penMoveTo(200, 100, 0);
  drawString(glyphString(index));
  return pixelsOf(0, 200, 100, 12);
}

TEST_F(DrawStringTest, GlyphsDrawTheirExactPixels) {
  // "1": a stem from 4 above to 3 below the start, a flag at its top and a foot.
  Pixels one;
  for (int y = -4; y <= 3; ++y) one.insert({0, y});
  one.insert({-1, -3});
  one.insert({-1, 3});
  one.insert({1, 3});
  EXPECT_EQ(glyphPixels(1), one);

  // "7": the bar, the diagonal down to the left and its short foot.
  Pixels seven{{-3, -3}};
  for (int x = -3; x <= 4; ++x) seven.insert({x, -4});
  for (int k = 1; k <= 5; ++k) seven.insert({4 - k, -4 + k});
  seven.insert({-1, 2});
  seven.insert({-1, 3});
  EXPECT_EQ(glyphPixels(7), seven);

  // "0": an oval ring whose start point inside it stays unmarked.
  Pixels zero;
  for (int x = -3; x <= 2; ++x) {
    zero.insert({x, -4});
    zero.insert({x, 3});
  }
  for (int y = -3; y <= 2; ++y) {
    zero.insert({-4, y});
    zero.insert({3, y});
  }
  EXPECT_EQ(glyphPixels(0), zero);

  // "A": two legs, a peak and the crossbar one row below the start.
  const Pixels a = glyphPixels(11);
  EXPECT_TRUE(a.count({-1, -4}));  // peak
  EXPECT_TRUE(a.count({-4, 4}) && a.count({2, 4}));  // feet
  for (int x = -3; x <= 2; ++x) EXPECT_TRUE(a.count({x, 1})) << x;  // crossbar
  EXPECT_FALSE(a.count({-1, -1}));  // open inside
}

TEST_F(DrawStringTest, GlyphTableIndexes) {
  EXPECT_EQ(glyphIndex('0'), 0);
  EXPECT_EQ(glyphIndex('9'), 9);
  EXPECT_EQ(glyphIndex('A'), 11);
  EXPECT_EQ(glyphIndex('J'), 20);
  EXPECT_EQ(glyphIndex('K'), -1);
  EXPECT_EQ(glyphIndex('a'), -1);
  EXPECT_TRUE(glyphString(10).empty());
  EXPECT_TRUE(glyphString(21).empty());
  for (int i = 0; i < kGlyphCount; ++i)
    if (i != 10) {
      EXPECT_EQ(glyphString(i).substr(0, 2), "c0") << i;
    }
}

}  // namespace
