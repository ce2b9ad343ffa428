// The digipeater path table (save, select, list), the advice page before the U key's prompt and
// the WIDE alias, with the bytes they send to the TNC.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/key_dispatcher.h"
#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_control.h"
#include "xmit/digi_paths.h"

class DigiPathsTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    app.unprotoPath = "RELAY,WIDE";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home station");
  }
  std::string sent() {
    std::string s;
    s.swap(scriptOutput(1));
    return s;
  }
  std::string entry(int i) { return app.pathTable[static_cast<size_t>(i)].trimmed(); }
};

TEST_F(DigiPathsTest, SavingStoresThePathInTheEntryOfItsKeyLetter) {
  for (size_t i = 0; i < kPathKeyLetters.size(); ++i) {
    const char letter = kPathKeyLetters[i];
    resetAppState();
    app.unprotoPath = "WIDE2-2,N0ABC";
    typeKeys(std::string("v") + static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    pathTableMenu();
    const int stored = static_cast<int>(i) + 1;
    for (int e = 1; e <= 13; ++e)
      EXPECT_EQ(entry(e), e == stored ? std::string(1, letter) + ":WIDE2-2,N0ABC" : "")
          << letter << e;
    EXPECT_EQ(screenRow(23), " LOADED " + std::string(1, letter) + ":WIDE2-2,N0ABC");
  }
  EXPECT_EQ(sent(), "");  // saving is the program's own business

  // "3" is the seventh entry; a letter without an entry stores nothing and says so.
  resetAppState();
  typeKeys("v3");
  pathTableMenu();
  EXPECT_EQ(entry(7), "3:RELAY");
  typeKeys("vx");
  pathTableMenu();
  EXPECT_EQ(screenRow(23), " LOADED");
  for (int e = 1; e <= 13; ++e) EXPECT_EQ(entry(e), e == 7 ? "3:RELAY" : "") << e;
}

TEST_F(DigiPathsTest, ASavedPathGoesBackToTheTncAndALetterWithoutOneSendsNothing) {
  typeKeys("v3");
  pathTableMenu();
  app.unprotoPath = "WIDE";
  typeKeys("3");
  pathTableMenu();
  EXPECT_EQ(sent(), "\x03UNPROTO VEXA VIA RELAY,WIDE\rconv\r");
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
  EXPECT_NE(screenRow(24).find("| VIA RELAY,WIDE"), std::string::npos) << screenRow(24);

  // No entry under E, and a blank entry is never chosen (not even by the space bar).
  for (const char* key : {"e", " "}) {
    typeKeys(key);
    pathTableMenu();
    EXPECT_EQ(sent(), "") << key;
    EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
    EXPECT_EQ(screenRow(23),
              " NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.");
  }
  // Enter or the time-out: nothing at all.
  closePromptBox();
  typeLine("");
  pathTableMenu();
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(screenRow(23), "");
}

TEST_F(DigiPathsTest, TheListShowsOnlyTheStoredEntriesInTableOrder) {
  app.pathTable[13].assign("R:RELAY");
  app.pathTable[2].assign("E:WIDE,KSEAST");
  app.pathTable[7].assign("3:RELAY,WIDE,WIDE");
  typeKeys("l");
  pathTableMenu();
  EXPECT_EQ(app.currentScreen, "DIGipath");
  EXPECT_EQ(screenRow(2), "   DIGIPEATER PATHS SAVED");
  EXPECT_EQ(screenRow(4), "E:WIDE,KSEAST");
  EXPECT_EQ(screenRow(5), "3:RELAY,WIDE,WIDE");
  EXPECT_EQ(screenRow(6), "R:RELAY");
  EXPECT_EQ(screenRow(7), "");
  EXPECT_EQ(getPoint(320, 10), 9);  // the heading's filled box
  EXPECT_EQ(sent(), "");
}

TEST_F(DigiPathsTest, TheUKeyShowsTheAdviceOfTheBandAndThenAsksForThePath) {
  for (const bool hf : {false, true}) {
    app.hfMode = hf;
    typeLine("");  // keep the path
    dispatchKey("U");
    EXPECT_EQ(app.currentScreen, "VIA");
    EXPECT_EQ(screenRow(2), " UNPROTO DIGIPEATER CONSIDERATIONS:");
    EXPECT_EQ(screenRow(4).substr(0, 4), hf ? " HF:" : " VHF") << hf;
    bool pointsToTheTable = false;
    for (int row = 4; row <= 22; ++row) {
      EXPECT_LE(screenRow(row).size(), 80u);
      if (screenRow(row).find("Up to 13 paths") != std::string::npos) pointsToTheTable = true;
    }
    EXPECT_TRUE(pointsToTheTable) << hf;
    // The path prompt of the U key follows: Ctrl-C, the TNC asked for its path, converse mode.
    EXPECT_EQ(sent(), "\x03UN \rconv\r") << hf;
    EXPECT_EQ(getPoint(320, 0), 14);  // the page's frame
  }
}

TEST_F(DigiPathsTest, TheWideAliasIsSetOnlyOnY) {
  typeKeys("n");
  setWideAlias();
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(app.tncAlias, "");
  EXPECT_EQ(screenRow(18), " PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)");
  EXPECT_EQ(getPoint(320, 0), 14);  // the frame, yellow again after the answer

  typeKeys("y");
  setWideAlias();
  EXPECT_EQ(sent(), "\x03MYA WIDE\rconv\r");
  EXPECT_EQ(app.tncAlias, "WIDE");
  EXPECT_EQ(app.currentScreen, "WIDE");
  EXPECT_EQ(screenRow(18), " PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N) Y");
  EXPECT_EQ(screenRow(20),
            " YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using Ctrl-T");
  EXPECT_EQ(app.plist[0].str().substr(44, 35), "WIDE area VEXA digi (manually set) ");
  EXPECT_EQ(app.plist[0].str().substr(0, 44), "N0CALL    151200 @151200/3500.00N/10600.00W-");

  // A TNC initialisation makes it a RELAY again and blanks the alias in the own record.
  initTnc();
  EXPECT_EQ(app.tncAlias, "RELAY");
  EXPECT_EQ(app.plist[0].str().substr(44, 8), ".... are");
}

TEST_F(DigiPathsTest, TheWideQuestionGivesUpAfterTwentySeconds) {
  const float start = clockSeconds();
  setWideAlias();
  EXPECT_GE(clockSeconds() - start, 20);
  EXPECT_LT(clockSeconds() - start, 21);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(app.tncAlias, "");
}
