// The kept figures: a figure replayed from its recording leaves the screen exactly as drawSymbol
// does, for every code, in the colours of the plots, at places in every column of a cell, at the
// screen's edges and off it, over map lines of the figure's own colour (fills stopped short),
// over text still waiting to be drawn and over figures already there; and the cells it draws over
// are the same, which the same text printed again afterwards shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "map/draw_string.h"
#include "map/figure_cache.h"
#include "map/symbols.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

// A busy screen: lines of every colour across it and text rows printed (not drawn yet).
void busyScreen() {
  clearScreen();
  for (int k = 0; k < 16; ++k) {
    const int x = 240 + (k * 97) % 160, y = 100 + (k * 53) % 150;
    drawLine(x, 0, 639 - x, 349, k);
    drawLine(0, y, 639, 350 - y, 15 - k);
  }
  for (int row = 1; row <= 25; row += 3) {
    moveTextCursor(row, 1 + row % 7);
    setTextColours(row % 16, 0);
    printText("N0CALL-9  W1AW  K5ABC-12  WIDE2-1  TEST 123  ");
  }
}

// What is shown around (x, y) (as far as a figure and its fills reach), then the same text
// printed again over it: cells drawn over show it by being drawn anew, cells not drawn over stay
// as they are.
std::vector<uint8_t> shown(int x, int y) {
  std::vector<uint8_t> pixels;
  for (int pass = 0; pass < 2; ++pass) {
    const uint8_t* screen = framebuffer();
    for (int row = std::max(y - 90, 0); row < std::min(y + 90, screenHeight()); ++row) {
      const int left = std::clamp(x - 90, 0, kScreenWidth), right = std::clamp(x + 90, 0, kScreenWidth);
      pixels.insert(pixels.end(), screen + row * kScreenWidth + left, screen + row * kScreenWidth + right);
    }
    for (int row = 1; row <= 25; row += 3) {
      moveTextCursor(row, 1 + row % 7);
      setTextColours(row % 16, 0);
      printText("N0CALL-9  W1AW  K5ABC-12  WIDE2-1  TEST 123  ");
    }
  }
  return pixels;
}

// A figure drawn twice at its place (the second time over itself, its fills finding their colour
// there) against the same figure plotted twice through the cache, on a busy screen; the pen must
// end where drawing leaves it, within penTolerance.
void expectReplayedAsDrawn(const StationFigure& figure, const std::string& where, double penTolerance) {
  const int x = figure.x, y = figure.y;
  busyScreen();
  drawSymbol(figure.code, figure.courseOrY2, 0, x, y, figure.colour);
  const std::vector<uint8_t> drawnOnce = shown(x, y);
  drawSymbol(figure.code, figure.courseOrY2, 0, x, y, figure.colour);
  const std::vector<uint8_t> drawnTwice = shown(x, y);
  const PenState pen = penState();
  busyScreen();
  drawStationFigure(figure);
  const std::vector<uint8_t> replayedOnce = shown(x, y);
  drawStationFigure(figure);
  EXPECT_TRUE(replayedOnce == drawnOnce) << where;
  EXPECT_TRUE(shown(x, y) == drawnTwice) << where;
  EXPECT_NEAR(penState().x, pen.x, penTolerance) << where;
  EXPECT_NEAR(penState().y, pen.y, penTolerance) << where;
  EXPECT_EQ(penState().colour, pen.colour) << where;
  EXPECT_EQ(penState().angle, pen.angle) << where;
}

class FigureCacheTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.mapView = MapView{35, 106, 64};
  }
};

TEST_F(FigureCacheTest, AReplayedFigureLeavesTheScreenAsDrawingItDoes) {
  // Places in every column of a cell, whole cells away, near each edge and past them, and cut by
  // the top or bottom edge at several places across a row.
  const std::vector<std::pair<int, int>> places = {
      {320, 175}, {321, 176}, {322, 170}, {323, 181}, {324, 175}, {325, 99},  {326, 150}, {327, 13},
      {328, 180}, {96, 61},   {16, 300},  {5, 175},   {9, 100},   {12, 200},  {630, 60},  {634, 175},
      {320, 3},   {100, 3},   {453, 3},   {320, 196}, {37, 196},  {606, 196}, {37, 346},  {606, 346},
      {203, -4},  {522, -4},  {3, -4},    {-30, 175}, {700, 175}, {320, -40}, {320, 400}};
  for (ScreenMode mode : {ScreenMode::Ega16, ScreenMode::Cga2}) {
    setScreenMode(mode);
    app.verticalScale = mode == ScreenMode::Ega16 ? 1 : 0.571429f;
    for (int code = 33; code <= 126; ++code) {
      for (int colour : {1, 12, 15}) {
        StationFigure figure{true, static_cast<char>(code), 0, 0, 0, 0, colour};
        for (const auto& [x, y] : places) {
          figure.x = x;
          figure.y = y;
          const std::string where = std::string("code ") + static_cast<char>(code) + " colour " +
                                    std::to_string(colour) + " at " + std::to_string(x) + "," + std::to_string(y);
          expectReplayedAsDrawn(figure, where, 0);
        }
      }
    }
  }
}

TEST_F(FigureCacheTest, ATurnedAircraftReplayedLeavesTheScreenAsDrawingItDoes) {
  // Every turn, from courses whole and not, at places in every column of a cell and at the edges.
  // The first place is past the edge: the figure is recorded where it next lies on the screen.
  const std::vector<std::pair<int, int>> places = {{320, -6}, {320, 175}, {97, 44},  {322, 170}, {451, 181},
                                                   {204, 290}, {325, 99},  {6, 150},  {633, 13},  {320, 4},
                                                   {77, 4},    {320, 196}, {51, 196}, {-8, 175},  {645, 175},
                                                   {320, 352}, {77, 352},  {211, -6}};
  int kept = 0, turns = 0;
  for (ScreenMode mode : {ScreenMode::Ega16, ScreenMode::Cga2}) {
    setScreenMode(mode);
    app.verticalScale = mode == ScreenMode::Ega16 ? 1 : 0.571429f;
    for (int degrees = 0; degrees <= 361; ++degrees) {
      const float course = degrees + (degrees % 3) * 0.4f;
      for (int colour : {13, 4}) {
        StationFigure figure{true, '\'', course, 0, 0, 0, colour};
        for (const auto& [x, y] : places) {
          figure.x = x;
          figure.y = y;
          const std::string where = "course " + std::to_string(course) + " colour " + std::to_string(colour) +
                                    " at " + std::to_string(x) + "," + std::to_string(y);
          // The pen ends where the drawing leaves it, but for the rounding of the sums.
          expectReplayedAsDrawn(figure, where, 1e-9);
        }
        // Drawn as at the last place, the figure is replayed there unless its rounding forbids.
        watchPenRounding();
        drawSymbol(figure.code, course, 0, 320, 175, colour);
        ++turns;
        if (penRoundingMargin() > 1e-6) ++kept;
      }
    }
  }
  EXPECT_GT(kept, turns * 9 / 10);  // nearly every turn is kept
}

TEST_F(FigureCacheTest, ThePenTellsWhereItsRoundingDependsOnThePlace) {
  penMoveTo(100, 100, 15);
  watchPenRounding();
  drawString("r3 d2 bm+5,+5 u1");
  EXPECT_EQ(penRoundingMargin(), 0.5);  // unturned, every end a whole pixel
  drawString("ta-60 r3");               // turned 60 degrees: 1.5 pixels across, halfway
  EXPECT_LT(penRoundingMargin(), 1e-6);
  drawString("ta0");
}

}  // namespace
