// errorTrap per code: the text at row 1, column 60, the sound, continue or fatal.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/error_trap.h"
#include "base/screen_frame.h"
#include "platform/console.h"
#include "support/test_support.h"

using ErrorTrapTest = HeadlessTest;

TEST_F(ErrorTrapTest, ContinuingCodes) {
  const struct {
    int code;
    const char* text;
    bool beeps;
  } cases[] = {
      {69, " Comm-buffer-overflow", false},
      {53, "CFG-NotFound", true},
      {52, "CFG-Bad#", true},
      {64, "CFG-BadName", true},
      {62, "", true},
      {76, "ERROR! Check your VEXA SUBDIRECTORIES", true},
  };
  int count = 0;
  for (const auto& c : cases) {
    clearScreen();
    takeRecordedTones();
    app.currentFileName = "CFG";
    errorTrap(c.code);
    EXPECT_EQ(app.lastErrorCode, c.code);
    EXPECT_EQ(app.errorCount, ++count);
    // Texts longer than the row's end go on at the start of row 2.
    const std::string row1 = screenRow(1), row2 = screenRow(2);
    EXPECT_EQ((row1.size() > 59 ? row1.substr(59) : "") + row2, c.text) << c.code;
    EXPECT_EQ(takeRecordedTones().size(), c.beeps ? 2u : 0u) << c.code;
  }
}

// A port fault names the port and the reason left of the counter box (the serial tests show a real
// one); with no reason known it still says "I/O-glitch-" there, and the counter box is left alone.
TEST_F(ErrorTrapTest, APortFaultIsShownLeftOfTheCounterBox) {
  app.tncPresent = true;
  drawTopStatus();
  const std::string counters = screenRow(1).substr(51);
  errorTrap(57);
  EXPECT_EQ(app.lastErrorCode, 57);
  EXPECT_EQ(screenRow(1).substr(16, 12), " I/O-glitch-");
  EXPECT_EQ(screenRow(1).substr(51), counters);
  EXPECT_EQ(getPoint(404, 3), 12) << "the counter box is whole";
  EXPECT_TRUE(takeRecordedTones().empty());
}

TEST_F(ErrorTrapTest, OverflowIsQuietWithAGpsAndClearsTheTerminalMarker) {
  app.gpsOnAux = true;
  app.terminalActive = true;
  errorTrap(69);
  EXPECT_EQ(screenRow(1), "");
  EXPECT_FALSE(app.terminalActive);
}

TEST_F(ErrorTrapTest, BeepsOffSilencesTheTwoTones) {
  app.beepsOff = true;
  errorTrap(53);
  EXPECT_TRUE(takeRecordedTones().empty());
}

TEST_F(ErrorTrapTest, FatalCodesWaitForEnterAndEnd) {
  const struct {
    int code;
    const char* line;
  } cases[] = {{7, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's..."},
               {2, "LM,PM:"},
               {5, "LM,PM:"}};
  for (const auto& c : cases) {
    clearScreen();
    typeKeys("x");
    pressKey("Enter");
    bool ended = false;
    try {
      errorTrap(c.code);
    } catch (const ProgramEnd& end) {
      ended = true;
      EXPECT_EQ(end.exitCode, 1);
    }
    ASSERT_TRUE(ended) << c.code;
    EXPECT_FALSE(keyWaiting());  // both keys taken: it waited for Enter
    std::string all;
    for (int r = 1; r <= 25; ++r) all += screenRow(r) + "\n";
    EXPECT_NE(all.find(c.line), std::string::npos) << all;
    EXPECT_NE(all.find("OOOPS! ERR number " + numberText(c.code) + "  Hit ENTER to return to DOS"),
              std::string::npos);
    if (c.code == 2) {
      EXPECT_NE(all.find("SYNTAX-error"), std::string::npos);
    }
  }
}
