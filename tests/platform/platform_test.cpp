// The platform layer under the headless backend: clock and waits, file names, text files, the
// input-file reader, graphics primitives, the text grid and the record of tones and sent bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

using PlatformTest = HeadlessTest;

TEST_F(PlatformTest, ClockWrapsAtMidnightAndDateFollows) {
  ASSERT_TRUE(setVirtualClock("2026-12-31 23:59:58"));
  EXPECT_EQ(dateText(), "12-31-2026");
  EXPECT_EQ(timeText(), "23:59:58");
  EXPECT_NEAR(clockSeconds(), 86398, 0.1);
  advanceVirtualClock(3);
  EXPECT_EQ(dateText(), "01-01-2027");
  EXPECT_EQ(timeText(), "00:00:01");
  EXPECT_NEAR(clockSeconds(), 1, 0.1);
}

TEST_F(PlatformTest, WaitSecondsSurvivesMidnight) {
  setVirtualClock("2026-03-01 23:59:59");
  waitSeconds(3);
  // The start moved to the clock found below it, so the wait ends 3 s after midnight at the latest.
  EXPECT_EQ(dateText(), "03-02-2026");
  EXPECT_LE(clockSeconds(), 3.1f);
}

TEST_F(PlatformTest, SetClockTimeKeepsTheDate) {
  setVirtualClock("2026-05-10 08:00:00");
  setClockTime(17, 30, 5);
  EXPECT_EQ(timeText(), "17:30:05");
  EXPECT_EQ(dateText(), "05-10-2026");
}

TEST_F(PlatformTest, FileNamesResolveInsideTheStationDirectoryIgnoringCase) {
  fs::create_directories(dir + "/maps");
  writeFileLines(dir + "/maps/nm.map", {"x"});
  writeFileLines(dir + "/dxcalls.dat", {"y"});
  int code = -1;
  EXPECT_EQ(resolveFileName("MAPS\\NM.MAP", &code), dir + "/maps/nm.map");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(resolveFileName("C:\\DXcalls.dat"), dir + "/dxcalls.dat");
  EXPECT_EQ(resolveFileName("\\CFIG62.VEX"), dir + "/CFIG62.VEX");  // new files keep their case
  EXPECT_TRUE(fileExists("maps/NM.map"));
  resolveFileName("BAKS\\X.BK", &code);
  EXPECT_EQ(code, 76);
  for (const char* bad : {"..\\secret", "MAPS\\..\\..\\x", "a*b", ""}) {
    resolveFileName(bad, &code);
    EXPECT_EQ(code, 64) << bad;
  }
}

TEST_F(PlatformTest, TextFilesWriteCrLfAndReadEitherEnding) {
  ASSERT_EQ(writeTextFile("\\T.TXT", {"one", "two"}), 0);
  EXPECT_EQ(readFileBytes(dir + "/T.TXT"), "one\r\ntwo\r\n");
  EXPECT_FALSE(fs::exists(dir + "/T.TXT.new~"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "nothing but the file itself is left";
  std::ofstream(dir + "/u.txt", std::ios::binary) << "a\nb\r\nc";
  std::vector<std::string> lines;
  ASSERT_EQ(readTextFile("U.TXT", lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(appendTextFile("U.TXT", {"d"}), 0);
  readTextFile("u.txt", lines);
  EXPECT_EQ(lines.back(), "d");
}

TEST_F(PlatformTest, FileFaultsBecomeErrorCodes) {
  std::vector<std::string> lines{"kept"};
  EXPECT_EQ(readTextFile("NOPE.TXT", lines), 53);
  EXPECT_EQ(app.lastErrorCode, 53);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});  // the target is left as it was
  EXPECT_EQ(writeTextFile("NODIR\\X.TXT", {"a"}), 76);
  EXPECT_EQ(app.lastErrorCode, 76);
  EXPECT_EQ(readTextFile("A|B", lines), 64);
}

TEST_F(PlatformTest, InputFileReadsLinesFieldsAndNumbers) {
  writeFileLines(dir + "/IN.TXT", {"N0CALL   whole line, with comma", "COM1:, rest",
                                   " 750 , Maximum time period between packets",
                                   " 35.5           -106.25        1  40 ", "last"});
  InputFile file;
  ASSERT_EQ(openInputFile(file, "IN.TXT"), 0);
  EXPECT_EQ(readWholeLine(file), "N0CALL   whole line, with comma");
  EXPECT_EQ(readField(file), "COM1:");
  EXPECT_EQ(readField(file), "rest");
  EXPECT_FLOAT_EQ(readNumber(file), 750);
  skipRestOfLine(file);
  EXPECT_FLOAT_EQ(readNumber(file), 35.5f);
  EXPECT_FLOAT_EQ(readNumber(file), -106.25f);
  EXPECT_FLOAT_EQ(readNumber(file), 1);
  EXPECT_FLOAT_EQ(readNumber(file), 40);
  EXPECT_EQ(readField(file), "last");
  app.lastErrorCode = 0;
  EXPECT_EQ(readWholeLine(file), "");
  EXPECT_EQ(app.lastErrorCode, 62);
}

TEST_F(PlatformTest, InputFileNumbersAreAlwaysFinite) {
  // A number too large for a float is held at the largest one (written back as it reads); words
  // that a float reader would take read as 0.
  writeFileLines(dir + "/N.TXT", {"1" + std::string(60, '4') + " -1e50 nan inf -infinity .5 -.25 1E+05 +7 --3 x"});
  InputFile file;
  ASSERT_EQ(openInputFile(file, "N.TXT"), 0);
  const float big = std::numeric_limits<float>::max();
  for (float expected : {big, -big, 0.0f, 0.0f, 0.0f, 0.5f, -0.25f, 1e5f, 7.0f, 0.0f, 0.0f})
    EXPECT_EQ(readNumber(file), expected);
  EXPECT_EQ(numberText(big), " 3.402823E+38");
}

TEST_F(PlatformTest, ListFilesMatchesWildcardsWithoutCase) {
  fs::create_directories(dir + "/baks");
  for (const char* name : {"FREQ1450.BK", "backup.bk", "notes.txt"})
    writeFileLines(dir + "/baks/" + name, {"x"});
  EXPECT_EQ(listFiles("BAKS\\*.*").size(), 3u);
  EXPECT_EQ(listFiles("BAKS\\*.BK"), (std::vector<std::string>{"FREQ1450.BK", "backup.bk"}));
  EXPECT_EQ(listFiles("BAKS\\FREQ????.BK"), std::vector<std::string>{"FREQ1450.BK"});
  EXPECT_TRUE(listFiles("NONE\\*.*").empty());
  // A save cut short by a crash leaves the writer's temporary file beside its target: not listed.
  writeFileLines(dir + "/baks/FREQ1450.BK.new~a1B2c3", {"half"});
  EXPECT_EQ(listFiles("BAKS\\*.*").size(), 3u);
  EXPECT_EQ(listFiles("BAKS\\FREQ*.*"), std::vector<std::string>{"FREQ1450.BK"});
}

TEST_F(PlatformTest, AppendingGoesThroughTheOneWriter) {
  // The old text and the new lines are written whole and renamed over the file: its mode is kept,
  // nothing is left beside it, and a file the operator made read-only is refused as it is.
  std::ofstream(dir + "/LOG.TXT", std::ios::binary) << "one\r\ntwo";  // the last line unended
  fs::permissions(dir + "/LOG.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(appendTextFile("log.txt", {"three", "four"}), 0);
  EXPECT_EQ(readFileBytes(dir + "/LOG.TXT"), "one\r\ntwo\r\nthree\r\nfour\r\n");
  EXPECT_EQ(fs::status(dir + "/LOG.TXT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  ASSERT_EQ(appendTextFile("NEW.TXT", {"first"}), 0);
  EXPECT_EQ(readFileBytes(dir + "/NEW.TXT"), "first\r\n");
  fs::permissions(dir + "/NEW.TXT", fs::perms::owner_read);
  EXPECT_EQ(appendTextFile("NEW.TXT", {"second"}), 52);
  EXPECT_EQ(readFileBytes(dir + "/NEW.TXT"), "first\r\n");
}

TEST_F(PlatformTest, LinesBoxesAndClipping) {
  drawLine(-100, 10, 700, 10, 4);  // clipped at both edges
  EXPECT_EQ(getPoint(0, 10), 4);
  EXPECT_EQ(getPoint(639, 10), 4);
  drawLine(10, 20, 40, 20, 2, LineShape::Line, 0xF0F0);  // 4 on, 4 off
  EXPECT_EQ(getPoint(10, 20), 2);
  EXPECT_EQ(getPoint(13, 20), 2);
  EXPECT_EQ(getPoint(14, 20), 0);
  EXPECT_EQ(getPoint(18, 20), 2);
  drawLine(100, 100, 110, 105, 14, LineShape::Box);
  EXPECT_EQ(getPoint(105, 100), 14);
  EXPECT_EQ(getPoint(105, 102), 0);  // a box is not filled
  drawLine(200, 100, 210, 105, 9, LineShape::FilledBox);
  EXPECT_EQ(getPoint(205, 102), 9);
  EXPECT_EQ(getPoint(-1, 0), -1);
  drawLine(-20, 50, -5, 60, 6, LineShape::FilledBox);  // wholly off screen: nothing drawn
  drawLine(-20, 50, -5, 50, 6);
  EXPECT_EQ(getPoint(0, 50), 0);
  EXPECT_EQ(getPoint(0, 55), 0);
  drawLine(100000, -50000, -90000, 80000, 7);  // far outside: no hang, no stray write
}

TEST_F(PlatformTest, CircleWithAspectAndFloodFill) {
  drawCircle(320, 175, 50, 12, 0, 0, 0.5);
  EXPECT_EQ(getPoint(370, 175), 12);  // x radius 50
  EXPECT_EQ(getPoint(320, 150), 12);  // y radius 25
  EXPECT_EQ(getPoint(320, 125), 0);
  floodFill(320, 175, 3, 12);
  EXPECT_EQ(getPoint(320, 175), 3);
  EXPECT_EQ(getPoint(360, 175), 3);
  EXPECT_EQ(getPoint(320, 140), 0);  // outside the border stays
  // An arc draws only its part; negative angles add the radius.
  drawCircle(100, 100, 30, 10, -0.0001, -1.5708, 1);
  EXPECT_EQ(getPoint(115, 100), 10);  // along the radius to angle 0
  EXPECT_EQ(getPoint(70, 100), 0);    // the west side is not part of the arc
}

// A circle is the lines between its steps, each step's point rounded; drawn by hand here the
// way the figure is defined, it must give the same pixels anywhere, also cut at the screen edge.
void circleByItsSteps(int x, int y, int radius, int colour, double start, double end, double aspect) {
  double rx = radius, ry = radius * aspect;
  if (aspect > 1) {
    ry = radius;
    rx = radius / aspect;
  }
  double a0 = std::fabs(start), a1 = std::fabs(end);
  if (start == 0 && end == 0) a1 = 6.283185307179586;
  if (a1 < a0) a1 += 6.283185307179586;
  const int steps = std::max(16, static_cast<int>(std::ceil((a1 - a0) * std::max(rx, ry) * 1.5)));
  int lastX = 0, lastY = 0;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    const int px = x + static_cast<int>(std::lround(rx * std::cos(a)));
    const int py = y - static_cast<int>(std::lround(ry * std::sin(a)));
    if (i == 0) setPoint(px, py, colour);
    else if (px != lastX || py != lastY) drawLine(lastX, lastY, px, py, colour);
    lastX = px;
    lastY = py;
  }
}

TEST_F(PlatformTest, CirclesAreTheLinesBetweenTheirStepsEverywhere) {
  const struct {
    int radius;
    double start, end, aspect;
  } circles[] = {{3, 0, 0, -1}, {4, 0, 0, -1}, {8, 0, 0, 0.75}, {18, 0, 0, 0.3}, {3, 0, 0, 2.4},
                 {20, 0, 0, -1}, {7, 0.5, 2.5, 0.6}, {12, 5.5, 1.0, 1}, {50, 0, 0, 0.5}};
  const int places[][2] = {{320, 175}, {2, 100}, {637, 3}, {320, 348}, {-5, -5}};
  for (const auto& circle : circles) {
    for (const auto& place : places) {
      const double aspect = circle.aspect < 0 ? defaultAspect() : circle.aspect;
      clearScreen();
      circleByItsSteps(place[0], place[1], circle.radius, 13, circle.start, circle.end, aspect);
      const std::vector<uint8_t> wanted(framebuffer(), framebuffer() + 350 * kScreenWidth);
      clearScreen();
      drawCircle(place[0], place[1], circle.radius, 13, circle.start, circle.end, circle.aspect);
      const std::vector<uint8_t> drawn(framebuffer(), framebuffer() + 350 * kScreenWidth);
      EXPECT_TRUE(drawn == wanted) << "radius " << circle.radius << " at " << place[0] << ","
                                   << place[1];
    }
  }
}

TEST_F(PlatformTest, TextGridKeepsLastCharacterAndDrawsGlyphs) {
  setTextColours(14, 1);
  moveTextCursor(2, 80);
  printText("AB");  // wraps to the next row
  EXPECT_EQ(textRowText(2).substr(79, 1), "A");
  EXPECT_EQ(textRowText(3).substr(0, 1), "B");
  // The cell is painted: background colour 1 somewhere in the cell of 'A'.
  bool background = false, foreground = false;
  for (int y = 14; y < 28; ++y)
    for (int x = 79 * 8; x < 80 * 8; ++x) {
      background |= getPoint(x, y) == 1;
      foreground |= getPoint(x, y) == 14;
    }
  EXPECT_TRUE(background);
  EXPECT_TRUE(foreground);
  clearScreen();
  EXPECT_EQ(textRowText(2), std::string(80, ' '));
}

TEST_F(PlatformTest, ScrollingMovesTextRowsUpAndLeavesTheRestAlone) {
  for (int row = 1; row <= 25; ++row) {
    moveTextCursor(row, 1);
    printText("row " + std::to_string(row));
  }
  setTextColours(15, 1);
  scrollTextRows(2, 24);
  EXPECT_EQ(textRowText(1).substr(0, 5), "row 1");
  EXPECT_EQ(textRowText(2).substr(0, 5), "row 3");
  EXPECT_EQ(textRowText(23).substr(0, 6), "row 24");
  EXPECT_EQ(textRowText(24), std::string(80, ' '));
  EXPECT_EQ(textRowText(25).substr(0, 6), "row 25");
  // The pixels moved with the cells: row 2 shows what row 3 showed, row 24 is blank in blue.
  int lit = 0;
  for (int y = 14; y < 28; ++y)
    for (int x = 0; x < 40; ++x) lit += getPoint(x, y) == 15;
  EXPECT_GT(lit, 20);
  EXPECT_EQ(getPoint(5, 23 * 14 + 7), 1);
  EXPECT_EQ(getPoint(600, 24 * 14 + 7), 0);
}

TEST_F(PlatformTest, ReadLineEditsWithBackspace) {
  moveTextCursor(23, 2);
  typeKeys("N0CALX\b\bLL");
  typeLine("");
  EXPECT_EQ(readLine("Call? "), "N0CALL");
  EXPECT_EQ(screenRow(23).substr(0, 14), " Call? N0CALL");
}

TEST_F(PlatformTest, CgaModesRefusedAsOptionsSay) {
  consoleState().options.cga = true;
  EXPECT_EQ(setScreenMode(ScreenMode::Ega16), 5);
  EXPECT_EQ(setScreenMode(ScreenMode::Cga16), 0);
  EXPECT_EQ(screenHeight(), 200);
  EXPECT_EQ(cellHeight(), 8);
  consoleState().options.mono = true;
  EXPECT_EQ(setScreenMode(ScreenMode::Cga16), 5);
  EXPECT_EQ(setScreenMode(ScreenMode::Cga2), 0);
  setPoint(1, 1, 4);
  EXPECT_EQ(getPoint(1, 1), 15);  // two colours: everything lit shows white
  consoleState().options.cga = consoleState().options.mono = false;
}

TEST_F(PlatformTest, PaletteChangesShowAndResetRestoresTheStandardColours) {
  EXPECT_EQ(shownPaletteColour(0)[2], 0);
  setPaletteColour(0, 170, 170, 255);
  EXPECT_EQ(shownPaletteColour(0)[0], 170);
  EXPECT_EQ(shownPaletteColour(0)[2], 255);
  EXPECT_EQ(shownPaletteColour(14)[0], kPalette[14][0]);  // the others stay standard
  resetPalette();
  EXPECT_EQ(shownPaletteColour(0)[2], 0);
}

// ---- the headless sound record ----

TEST_F(PlatformTest, TonesBeginWhenTheSoundQueuedBeforeThemHasPlayed) {
  takeRecordedTones();
  advanceVirtualClock(2);
  playTone(800, 3);
  playTone(kSilentHertz, 2);  // silences take their time but are not heard
  playTone(0, 1);
  playTone(700, 0.75);        // a fraction of a tick stays as asked
  advanceVirtualClock(10);    // the queue has run dry: the next tone begins at once
  playTone(1500, 1);
  const std::vector<ToneRecord> tones = takeRecordedTones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].hertz, 800);
  EXPECT_NEAR(tones[0].start, 2, 1e-6);  // seconds since start-up
  EXPECT_EQ(tones[1].hertz, 700);
  EXPECT_DOUBLE_EQ(tones[1].ticks, 0.75);
  EXPECT_NEAR(tones[1].start, 2 + 6 / kTicksPerSecond, 1e-6);
  EXPECT_NEAR(tones[2].start, 12, 1e-6);
  EXPECT_TRUE(takeRecordedTones().empty());  // each tone is taken once
}

TEST_F(PlatformTest, SoundBeyondAMinuteOfQueueIsDropped) {
  takeRecordedTones();
  for (int i = 0; i < 2000; ++i) playTone(2000, 1);  // 110 s of sound asked for at once
  const std::vector<ToneRecord> tones = takeRecordedTones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.size(), static_cast<size_t>(kMaxQueuedToneSeconds * kTicksPerSecond) + 1);
  EXPECT_LE(tones.back().start, kMaxQueuedToneSeconds);
}

TEST_F(PlatformTest, ToneRecordStaysBoundedOverALongRunThatNeverAsks) {
  // A long run: a beep every half second for nearly three days, never taken.
  takeRecordedTones();
  const long count = 500000;
  size_t largest = 0;
  for (long i = 0; i < count; ++i) {
    playTone(1200, 3);
    advanceVirtualClock(0.5);
    largest = std::max(largest, consoleState().tones.size());
  }
  EXPECT_EQ(largest, kToneRecordLimit);
  EXPECT_EQ(consoleState().tonesDropped, count - static_cast<long>(kToneRecordLimit));
  // What is kept is the newest, in order.
  const std::vector<ToneRecord> tones = takeRecordedTones();
  ASSERT_EQ(tones.size(), kToneRecordLimit);
  EXPECT_NEAR(tones.front().start, (count - static_cast<long>(kToneRecordLimit)) * 0.5, 1e-3);
  EXPECT_NEAR(tones.back().start, (count - 1) * 0.5, 1e-3);
  EXPECT_EQ(consoleState().tonesDropped, 0);
  EXPECT_TRUE(consoleState().tones.empty());
}

TEST_F(PlatformTest, SentBytesRecordKeepsTheNewestWithinItsLimit) {
  const std::string chunk(1000, 'x');
  for (int i = 0; i < 3000; ++i) recordScriptOutput(1, chunk);  // 3 MB that no `sent` takes
  recordScriptOutput(1, "last\r");
  recordScriptOutput(2, "aux\r");
  EXPECT_EQ(scriptOutput(1).size(), kScriptOutputLimit);
  EXPECT_EQ(scriptOutput(1).substr(kScriptOutputLimit - 5), "last\r");
  EXPECT_EQ(scriptOutput(2), "aux\r");  // each channel keeps its own
}
