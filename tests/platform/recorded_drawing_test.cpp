// Recorded drawings cut by the top or bottom edge: moved across the screen they leave exactly
// what the calls moved leave, for random lines, boxes, circles and fills crossing either edge;
// moved up or down they are refused; and a line cut halfway between two pixels, which does not
// cut the same everywhere, is not kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/test_support.h"

namespace {

using RecordedDrawingTest = HeadlessTest;

std::vector<uint8_t> pixelsNow() {
  const uint8_t* p = framebuffer();
  return std::vector<uint8_t>(p, p + static_cast<size_t>(screenHeight()) * kScreenWidth);
}

// A few calls at offsets from (x, y): lines, a box, a circle and a fill.
struct Calls {
  int lines[6][4];
  int colour;
  int x = 0, y = 0;
};
void drawCalls(const void* context) {
  const Calls& c = *static_cast<const Calls*>(context);
  for (const auto& l : c.lines) drawLine(c.x + l[0], c.y + l[1], c.x + l[2], c.y + l[3], c.colour);
  drawLine(c.x - 5, c.y - 3, c.x + 5, c.y + 3, c.colour, LineShape::Box);
  drawCircle(c.x + 2, c.y, 6, c.colour);
  floodFill(c.x + 2, c.y, c.colour, c.colour);
}

// Lines of every colour over the screen, so that replays meet pixels of their own colour.
void stripes() {
  clearScreen();
  for (int k = 0; k < 40; ++k) drawLine(k * 17, 0, 639 - k * 13, screenHeight() - 1, k % 16);
}

TEST_F(RecordedDrawingTest, ACutDrawingMovedAcrossLeavesWhatTheCallsLeave) {
  std::mt19937 random(7);
  auto offset = [&](int spread) { return static_cast<int>(random() % (2 * spread + 1)) - spread; };
  int kept = 0;
  for (ScreenMode mode : {ScreenMode::Ega16, ScreenMode::Cga2}) {
    setScreenMode(mode);
    for (int trial = 0; trial < 300; ++trial) {
      Calls calls{};
      for (auto& l : calls.lines) {
        l[0] = offset(12);
        l[1] = offset(14);
        l[2] = offset(12);
        l[3] = offset(14);
      }
      calls.colour = 1 + trial % 15;
      const int y = trial % 2 ? offset(6) : screenHeight() - 1 + offset(6);
      calls.x = 300;
      calls.y = y;
      RecordedDrawing drawing;
      if (!recordDrawing(drawing, drawCalls, &calls)) continue;
      ++kept;
      for (int x : {20, 21, 133, 302, 307, 455, 618}) {
        Calls moved = calls;
        moved.x = x;
        stripes();
        drawCalls(&moved);
        const std::vector<uint8_t> drawn = pixelsNow();
        stripes();
        ASSERT_TRUE(replayDrawing(drawing, x - 300, 0));
        EXPECT_TRUE(pixelsNow() == drawn) << "trial " << trial << " at " << x << "," << y;
      }
      if (drawing.cut) {
        EXPECT_FALSE(replayDrawing(drawing, 0, y < 100 ? 40 : -40));
      }
    }
  }
  EXPECT_GT(kept, 300);
}

// From 16 rows above the screen to 6 rows into it, 11 pixels across: it crosses the row above the
// screen 7.5 pixels across, which the cut works out a hair below the half, and that rounds down
// at the screen's left edge but up further right.
void halfwayLine(const void* context) {
  const int x = *static_cast<const int*>(context);
  drawLine(x, -16, x + 11, 6, 15);
}

TEST_F(RecordedDrawingTest, ALineCutHalfwayBetweenPixelsIsNotKept) {
  auto pixelsOf = [](int x) {
    clearScreen();
    halfwayLine(&x);
    std::vector<int> lit;
    for (int y = 0; y <= 6; ++y)
      for (int dx = 0; dx <= 11; ++dx)
        if (getPoint(x + dx, y) == 15) lit.push_back(y * 12 + dx);
    return lit;
  };
  EXPECT_NE(pixelsOf(0), pixelsOf(300));
  for (int x : {0, 300}) {
    RecordedDrawing drawing;
    EXPECT_FALSE(recordDrawing(drawing, halfwayLine, &x)) << x;
  }
}

}  // namespace
