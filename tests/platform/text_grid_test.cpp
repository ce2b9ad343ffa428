// The text grid and the pixels that follow it: cells printed are drawn only when their pixels are
// needed, and lines over them wait for them, yet every sequence of prints and graphics ends in the
// pixels it gave when each operation was drawn at once (a read of the framebuffer after every
// step forces exactly that). Random sequences on each display mode, and the orderings that matter
// most spelled out: a print erases the lines drawn before it, a later line wins where lines cross,
// pixel reads and fills see the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

namespace {

using TextGridTest = HeadlessTest;

std::vector<uint8_t> pixelsNow() {
  const uint8_t* p = framebuffer();
  return std::vector<uint8_t>(p, p + static_cast<size_t>(screenHeight()) * kScreenWidth);
}

// A whole row and its box the plain way: what printBoxedRow and boxTextRow must equal.
void plainRowBox(int row, int colour) {
  drawLine(0, (row - 1) * cellHeight(), 639, row * cellHeight() - 1, colour, LineShape::Box);
}
void plainBoxedRow(int row, const std::string& text, int colour) {
  moveTextCursor(row, 1);
  printText((text + std::string(80, ' ')).substr(0, 80));
  plainRowBox(row, colour);
}

// A whole row and its box through printText, run by run: the grid printBoxedRow must leave. The
// cells that already show their character in the same box are left out of the runs; a row with a
// line end is printed whole.
void runByRunBoxedRow(int row, const std::string& text, int colour) {
  const ConsoleState& c = consoleState();
  const std::string cells = (text + std::string(80, ' ')).substr(0, 80);
  if (cells.find_first_of("\r\n") != std::string::npos) {
    moveTextCursor(row, 1);
    printText(cells);
    boxTextRow(row, colour);
    return;
  }
  const int r = row - 1;
  const int boxShown = screenMode() == ScreenMode::Cga2 && (colour & 15) != 0 ? 15 : colour & 15;
  bool stays[80];
  for (int i = 0; i < 80; ++i)
    stays[i] = c.rowBoxColour[r] == boxShown && c.cellPixels[r][i] == kCellBoxed && c.rowText[r][i] == cells[i] &&
               c.cellForeground[r][i] == c.foreground && c.cellBackground[r][i] == c.background;
  for (int i = 0; i < 80;) {
    int end = i;
    while (end < 80 && !stays[end]) ++end;
    if (end > i) {
      moveTextCursor(row, i + 1);
      printText(cells.substr(i, end - i));
    }
    i = end + 1;
  }
  boxTextRow(row, colour);
  moveTextCursor(std::min(row + 1, kTextRows), 1);
}

// How a random step prints: boxed rows by printBoxedRow, as a plain print and box, or piece by
// piece (boxed rows run by run, other texts a character at a time).
enum class RowPrint { Boxed, Plain, Piecewise };

// One step of a random screen workload, mostly around rows 22-25 where the dispatcher works.
void randomStep(std::mt19937& random, RowPrint rowPrint = RowPrint::Boxed) {
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  const int h = cellHeight();
  const int rows = screenHeight() / h;
  const int row = pick(0, 3) == 0 ? pick(1, rows) : pick(std::max(1, rows - 3), rows);
  static const char* const kTexts[] = {"Bcn:K5ABC-9   151200 >status", "Pos:", "New:", "    ",
                                       "W5XYZ", "********", "Hdr?"};
  std::string text;
  switch (pick(0, 15)) {
    case 0:
    case 1:
    case 2:
      setTextColours(pick(0, 15), pick(0, 3) == 0 ? pick(0, 15) : 0);
      moveTextCursor(row, pick(1, 80));
      text = kTexts[pick(0, 6)];
      if (pick(0, 3) == 0) text += std::string(kTexts[0]) + (pick(0, 1) ? "\r" : "\n") + kTexts[pick(0, 6)];
      if (rowPrint != RowPrint::Piecewise) printText(text);
      else
        for (const char& ch : text) printText(std::string_view(&ch, 1));
      break;
    case 3:  // the same text again: cells that already show it
      moveTextCursor(row, 1);
      printText(kTexts[0]);
      break;
    case 4:
    case 5:  // a box around rows, as boxRows draws it
      drawLine(pick(0, 3) == 0 ? pick(0, 600) : 0, (row - 1) * h, 639, row * h - 1, pick(0, 15),
               LineShape::Box);
      break;
    case 6:  // straight lines of any length and slant, solid or styled
      drawLine(pick(-20, 660), pick(-20, 360), pick(-20, 660), pick(-20, 360), pick(0, 15),
               LineShape::Line, pick(0, 2) == 0 ? 0xF0F0 : 0xFFFF);
      break;
    case 7: {
      const int y = pick(0, screenHeight() - 1);
      drawLine(pick(0, 639), y, pick(0, 639), y, pick(0, 15));
      break;
    }
    case 8:
      drawLine(pick(0, 639), pick(0, 349), pick(0, 639), pick(0, 349), pick(0, 15), LineShape::FilledBox);
      break;
    case 9:
      setPoint(pick(0, 639), pick(0, 349), pick(0, 15));
      drawCircle(pick(0, 639), pick(0, 349), pick(2, 20), pick(0, 15));
      break;
    case 10:
      floodFill(pick(0, 639), pick(0, 349), pick(0, 15), pick(0, 15));
      break;
    case 11:
      if (pick(0, 5) == 0) scrollTextRows(pick(1, 12), pick(13, 25));
      else getPoint(pick(0, 639), pick(0, 349));
      break;
    case 12:
    case 13: {  // a row and its box, as the dispatcher shows each packet on row 24: often the same
      const int colour = pick(0, 2) == 0 ? pick(0, 15) : 10;
      text = pick(0, 2) == 0 ? kTexts[pick(0, 6)] : std::string(kTexts[0]) + " " + kTexts[pick(0, 6)];
      if (pick(0, 7) == 0) text += std::string(static_cast<size_t>(pick(40, 60)), 'x');  // the whole row, or more
      if (pick(0, 15) == 0) text.insert(static_cast<size_t>(pick(0, static_cast<int>(text.size()))), pick(0, 1) ? "\r" : "\n");
      if (rowPrint == RowPrint::Plain) plainBoxedRow(row, text, colour);
      else if (rowPrint == RowPrint::Piecewise) runByRunBoxedRow(row, text, colour);
      else printBoxedRow(row, text, colour);
      break;
    }
    case 14: {
      const int colour = pick(0, 1) == 0 ? pick(0, 15) : 14;
      if (rowPrint == RowPrint::Plain) plainRowBox(row, colour);
      else boxTextRow(row, colour);
      break;
    }
    case 15:
      if (pick(0, 9) == 0) clearScreen();
      else framebuffer();  // a frame shown
      break;
  }
}

TEST_F(TextGridTest, PixelsEndAsIfEveryStepWereDrawnAtOnce) {
  const struct {
    ScreenMode mode;
    unsigned seed;
  } cases[] = {{ScreenMode::Ega16, 1}, {ScreenMode::Ega16, 2}, {ScreenMode::Ega16, 3},
               {ScreenMode::Cga16, 4}, {ScreenMode::Cga2, 5}};
  for (const auto& c : cases) {
    // Drawn when needed, drawn at once, and with the row boxes drawn as plain boxes at once.
    std::vector<uint8_t> results[3];
    std::string rows[3];
    for (int run = 0; run < 3; ++run) {
      setScreenMode(c.mode);
      setTextColours(15, 0);
      std::mt19937 random(c.seed);
      for (int step = 0; step < 3000; ++step) {
        randomStep(random, run == 2 ? RowPrint::Plain : RowPrint::Boxed);
        if (run > 0) framebuffer();
      }
      results[run] = pixelsNow();
      for (int row = 1; row <= kTextRows; ++row) rows[run] += textRowText(row);
    }
    EXPECT_TRUE(results[0] == results[1]) << "seed " << c.seed;
    EXPECT_TRUE(results[0] == results[2]) << "seed " << c.seed;
    EXPECT_EQ(rows[0], rows[2]) << "seed " << c.seed;
  }
}

// The grid of every cell (characters, colours, how its pixels stand, what waits for it), the row
// boxes and the cursor.
std::string gridState() {
  const ConsoleState& c = consoleState();
  std::string s;
  auto add = [&](const auto& part) { s.append(reinterpret_cast<const char*>(&part), sizeof part); };
  add(c.rowText);
  add(c.cellForeground);
  add(c.cellBackground);
  add(c.cellPixels);
  add(c.pendingCells);
  add(c.pendingRows);
  add(c.rowBoxColour);
  add(c.rowBoxCells);
  add(c.cursorRow);
  add(c.cursorColumn);
  return s;
}

TEST_F(TextGridTest, PrintsLeaveEveryCellAsPrintingThemPieceByPieceDoes) {
  const struct {
    ScreenMode mode;
    unsigned seed;
  } cases[] = {{ScreenMode::Ega16, 11}, {ScreenMode::Ega16, 12}, {ScreenMode::Cga16, 13}, {ScreenMode::Cga2, 14}};
  for (const auto& c : cases) {
    // After every step: the grid, and every 25 steps the pixels as they stand (nothing forced).
    std::vector<size_t> states[2];
    for (int run = 0; run < 2; ++run) {
      resetConsoleState();  // both runs from the same screen, row boxes and all
      setScreenMode(c.mode);
      setTextColours(15, 0);
      std::mt19937 random(c.seed);
      for (int step = 0; step < 3000; ++step) {
        randomStep(random, run == 1 ? RowPrint::Piecewise : RowPrint::Boxed);
        std::string state = gridState();
        if (step % 25 == 0) state.append(reinterpret_cast<const char*>(consoleState().pixels), sizeof consoleState().pixels);
        states[run].push_back(std::hash<std::string>{}(state));
      }
    }
    const auto differ = std::mismatch(states[0].begin(), states[0].end(), states[1].begin());
    EXPECT_EQ(differ.first, states[0].end()) << "seed " << c.seed << ", step " << (differ.first - states[0].begin());
  }
}

// The colour of the pixel at (x, y), read after everything is drawn.
int shown(int x, int y) { return framebuffer()[y * kScreenWidth + x]; }

TEST_F(TextGridTest, APrintErasesTheLinesBeforeItAndALaterLineWinsWhereLinesCross) {
  // Row 24 spans pixel rows 322-335; the box's top edge is pixel row 322 over the text.
  moveTextCursor(24, 1);
  printText("AAAA");
  drawLine(0, 322, 639, 335, 10, LineShape::Box);
  moveTextCursor(24, 2);
  printText("B");  // cell 2 is printed again after the box: its part of the edge is gone
  EXPECT_EQ(shown(3, 322), 10);
  EXPECT_EQ(shown(11, 322), 0);
  EXPECT_EQ(shown(19, 322), 10);
  EXPECT_EQ(shown(0, 328), 10);  // the left edge
  EXPECT_EQ(textRowText(24).substr(0, 4), "ABAA");

  // Three lines over pending cells: red across, then green down, then red across again.
  moveTextCursor(10, 10);
  printText("XY");
  drawLine(72, 130, 87, 130, 12);
  drawLine(80, 126, 80, 139, 2);
  EXPECT_EQ(getPoint(80, 130), 2);  // green crossed red last
  moveTextCursor(10, 10);
  printText("XY");
  drawLine(80, 126, 80, 139, 2);
  drawLine(72, 130, 87, 130, 12);
  EXPECT_EQ(shown(80, 130), 12);  // now red crossed green last
  EXPECT_EQ(shown(80, 127), 2);
}

TEST_F(TextGridTest, ARowShownAgainInTheSameBoxTouchesOnlyTheCellsThatChanged) {
  ConsoleState& c = consoleState();
  auto shownAgain = [&] {
    framebuffer();
    c.changedRows = 0;
  };
  printBoxedRow(24, "Bcn:K5ABC", 10);
  shownAgain();
  printBoxedRow(24, "Bcn:K5ABC", 10);
  EXPECT_EQ(c.pendingRows, 0u);  // nothing to draw again
  EXPECT_EQ(c.changedRows, 0u);
  // Another station: only the columns whose character changed wait to be drawn.
  printBoxedRow(24, "Bcn:W5XYZ", 10);
  EXPECT_EQ(c.pendingCells[23][0], 0b111010000u);
  EXPECT_EQ(c.pendingCells[23][1], 0u);
  EXPECT_EQ(shown(36, 322), 10);  // the box over them is drawn after them
  shownAgain();
  // A line drawn over the box since: the same row and box again mend it.
  drawLine(0, 322, 100, 322, 12);
  printBoxedRow(24, "Bcn:W5XYZ", 10);
  EXPECT_EQ(shown(50, 322), 10);
  EXPECT_EQ(shown(0, 328), 10);
  // A box of another colour is drawn over every cell.
  shownAgain();
  printBoxedRow(24, "Bcn:W5XYZ", 14);
  EXPECT_EQ(shown(300, 322), 14);
  EXPECT_EQ(shown(639, 330), 14);
  EXPECT_EQ(textRowText(24), "Bcn:W5XYZ" + std::string(71, ' '));
}

TEST_F(TextGridTest, ReadsAndFillsSeeCharactersNotYetDrawn) {
  // A full block (code 219) in colour 14: its pixels are there for getPoint at once.
  setTextColours(14, 0);
  moveTextCursor(5, 5);
  printText("\xDB\xDB\xDB");
  EXPECT_EQ(getPoint(35, 62), 14);
  // A fill below a whole row of blocks stops at them: nothing above them is filled.
  moveTextCursor(6, 1);
  printText(std::string(80, '\xDB'));
  floodFill(2, 300, 9, 14);
  EXPECT_EQ(getPoint(2, 300), 9);
  EXPECT_EQ(getPoint(2, 60), 0);
}

TEST_F(TextGridTest, ManyDifferentLinesOverPendingCellsStillEndRight) {
  // More lines than are ever kept waiting: the cells are drawn once the table is full.
  std::vector<uint8_t> results[2];
  for (int eager = 0; eager < 2; ++eager) {
    setScreenMode(ScreenMode::Ega16);
    for (int i = 0; i < 70; ++i) {
      moveTextCursor(20, 1);
      printText(std::string(80, static_cast<char>('A' + i % 26)));
      drawLine(0, 266 + i % 14, 639 - i, 266 + i % 14, i % 15 + 1);
      drawLine(i * 9, 266, i * 9, 279, (i + 3) % 15 + 1);
      if (eager) framebuffer();
    }
    results[eager] = pixelsNow();
  }
  EXPECT_TRUE(results[0] == results[1]);
}

}  // namespace
