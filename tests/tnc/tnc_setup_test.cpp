// TNC initialisation per family on a real pseudo-terminal (the test plays the TNC), the pacing of the
// commands measured on the simulated TNC's log, the UNPROTO path read back and changed, command mode
// before a beacon, and the quit sequence with RESTORE.TNC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "support/pty_peer.h"
#include "tnc/sim_tnc.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"

namespace {

// Commands in the order the TNC must receive them, each ended by a carriage return. The family's
// start string goes before this block; the path, the callsign and the family's own settings follow
// it.
const std::string kCommon =
    "Echo off\rFLow off\rPACLen 128\rMSTamp off\rNEWmode off\rMRPT ON\rHEA off\rDIGi on\rB E 0\r";
// The literal is split after \x03 because a hexadecimal escape takes in all the hex digits that
// follow: joined, the E of EXP would become part of the character code.
const std::string kTaprStart = "\x03" "EXP on\rSCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\r";
const std::string kAeaStart = "\x03\x03\x03" "EXP on\rALFP off\rACRD 0\rALFD off\rMON 2\r";

// Keeps only the code, so a test can tell from app.lastErrorCode whether an error was raised.
void noErrors(int code) { app.lastErrorCode = code; }

}  // namespace

// Fixture that lets the same TNC code run against three kinds of port: a pseudo-terminal for the
// exact bytes, the simulated TNC for a log with clock times and its command mode, and the script
// port for a TNC that stays silent. All share kTncChannel, so opening one takes the place of the
// last.
class TncSetupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Must follow the base SetUp so that this handler is the one left in place.
    setErrorHandler(noErrors);
    app.tncPresent = true;
    app.tncBaud = "9600";
    // Padded with blanks to nine characters; the expected MYCALL lines show that the padding is
    // not sent.
    app.myCall = "N0VEXA   ";
    app.unprotoPath = "RELAY,WIDE";
    app.plist[0].assign("N0VEXA    151200 @151200/3858.00N/09515.00W-PHG3130/home");
    scriptInput(1).clear();
    scriptOutput(1).clear();
  }
  void TearDown() override {
    portClose(kTncChannel);
    HeadlessTest::TearDown();
  }
  // Initialises the TNC on a pseudo-terminal and returns the bytes the TNC received.
  std::string initOnTerminal() {
    // EXPECT is used here because gtest's ASSERT macros need a function returning void. The peer
    // closes when this function returns, so everything must be read before then.
    PtyPeer tnc;
    EXPECT_TRUE(tnc.open());
    EXPECT_EQ(portOpen(kTncChannel, tnc.slavePath, app.tncBaud), 0);
    initTnc();
    return tnc.readAll();
  }
  void useSim(const std::string& text = "sim:noecho") { ASSERT_EQ(portOpen(kTncChannel, text, "9600"), 0); }
  // Returns a copy: entries logged later do not appear in it.
  std::vector<SimLogEntry> simLog() { return simTncOn(kTncChannel)->log; }
  std::vector<std::string> simLines() {
    std::vector<std::string> lines;
    for (const auto& e : simLog()) lines.push_back(e.text);
    return lines;
  }
};

TEST_F(TncSetupTest, EachFamilyGetsItsExactCommandList) {
  // The KAM starts as a TAPR does and adds one line after MYCALL, |a on VHF and ~a on HF. HF also
  // adds MAX, AX25 and TXD and changes the alias, which is sent as "echo" but stored as "ECHO".
  const struct {
    const char* name;
    bool aea, kam, hf, special;
    std::string expected;
    const char* alias;
  } kCases[] = {
      {"TAPR VHF", false, false, false, false,
       kTaprStart + kCommon + "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\rMYA RELAY\rconv\r", "RELAY"},
      {"TAPR HF", false, false, true, false,
       kTaprStart + kCommon + "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\rMAX 1\rAX25 off\rTXD 50\rMYA echo\rconv\r",
       "ECHO"},
      {"AEA VHF", true, false, false, false,
       kAeaStart + kCommon + "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\rMYA RELAY\rconv\r", "RELAY"},
      {"KAM VHF", false, true, false, false,
       kTaprStart + kCommon + "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\r|a\rMYA RELAY\rconv\r", "RELAY"},
      {"KAM HF", false, true, true, false,
       kTaprStart + kCommon + "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\r~a\rMAX 1\rAX25 off\rTXD 50\rMYA echo\rconv\r",
       "ECHO"},
      {"TAPR SPCL", false, false, false, true,
       kTaprStart + kCommon + "UN SPCL VIA RELAY,WIDE\rMYCALL N0VEXA\rMYA RELAY\rconv\r", "RELAY"},
  };
  for (const auto& c : kCases) {
    app.tncIsAea = c.aea;
    app.tncIsKam = c.kam;
    app.hfMode = c.hf;
    app.specialMode = c.special;
    // Cleared so that the alias checked below must come from this initialisation and not from the
    // case before.
    app.tncAlias = "";
    EXPECT_EQ(visible(initOnTerminal()), visible(c.expected)) << c.name;
    EXPECT_EQ(app.tncAlias, c.alias) << c.name;
  }
}

TEST_F(TncSetupTest, ThePathIsSentAsStoredEvenWhenItIsNone) {
  app.unprotoPath = "NONE";
  const std::string sent = initOnTerminal();
  // The carriage returns on both sides make this match a whole command, not part of a longer one.
  EXPECT_NE(sent.find("\rUN VEXA VIA NONE\r"), std::string::npos) << visible(sent);
}

TEST_F(TncSetupTest, EveryCommandIsPacedAndSlowLinksWaitLonger) {
  for (const char* baud : {"9600", "1200"}) {
    app.tncBaud = baud;
    app.tncIsAea = true;
    setVirtualClock("2026-01-15 12:00:00");
    // The port is opened at 9600 in both rounds, so the longer pauses can only come from
    // app.tncBaud.
    useSim();
    initTnc();
    const auto log = simLog();
    // Stops here if the log is short, since fixed entries are read below. The AEA VHF list gives
    // 21: three Ctrl-C, five start commands, nine common ones and four at the end.
    ASSERT_GE(log.size(), 20u);
    const float pause = std::string(baud) == "1200" ? 0.16f : 0.02f;
    // Three Ctrl-C bytes, then the AEA's plain 1.2 s wait before the first command.
    EXPECT_EQ(log[0].text, "^C");
    EXPECT_EQ(log[2].text, "^C");
    EXPECT_EQ(log[3].text, "EXP on");
    // Twice the command pause: 0.04 s at 9600 and 0.32 s at 1200, less a little for rounding.
    EXPECT_GE(log[1].clock - log[0].clock, 0.04f * (pause / 0.02f) - 0.001f) << baud;
    EXPECT_GE(log[3].clock - log[2].clock, 1.2f) << baud;
    // The upper bound shows that this wait does not grow with a slow link: another 0.16 s at 1200
    // would make it 1.36 s.
    EXPECT_LT(log[3].clock - log[2].clock, 1.3f) << baud;
    for (size_t i = 4; i < log.size(); ++i)
      EXPECT_GE(log[i].clock - log[i - 1].clock, pause - 0.001f) << baud << " before " << log[i].text;
    EXPECT_EQ(log.back().text, "conv");
    EXPECT_FALSE(simTncOn(kTncChannel)->tnc.commandMode);  // left in converse mode
  }
}

TEST_F(TncSetupTest, InitialisationShowsItsNoticeAndBlanksWideInTheOwnRecord) {
  app.plist[0].assign("N0VEXA    151200 @151200/3858.00N/09515.00W-wIdE/000WIDEtail");
  useSim();
  initTnc();
  // Both WIDEs, in either case, become four dots, so the columns after them stay where they were.
  // The near misses WIDX and "WID " below are left alone.
  EXPECT_EQ(std::string(col(app.plist[0], 44, 60)), "-..../000....tail");
  EXPECT_LE(screenRow(1).size(), 59u);  // the notice at column 60 is blanked again
  app.plist[0].assign("N0VEXA    151200 @151200/3858.00N/09515.00W-WIDX/000WID tail");
  initTnc();
  EXPECT_EQ(std::string(col(app.plist[0], 44, 60)), "-WIDX/000WID tail");
}

TEST_F(TncSetupTest, ThePathIsReadBackFromTheTnc) {
  useSim();
  initTnc();
  // A value the TNC never had, so the right path can only come from its reply.
  app.unprotoPath = "changed";
  sendToTnc("\x03");  // the path is asked in command mode
  readUnprotoPath();
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
  // A TNC that does not answer leaves the path alone.
  portOpen(kTncChannel, "script", "9600");
  readUnprotoPath();
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
  EXPECT_EQ(scriptOutput(1), "UN \r");
  // A reply without the word VEXA (SPCL mode) is taken from its ninth character.
  app.specialMode = true;
  useSim();
  initTnc();
  sendToTnc("\x03");
  readUnprotoPath();
  // "SPCL VIA " stays in the path here, whereas a VEXA reply gives only what follows VIA.
  EXPECT_EQ(app.unprotoPath, "SPCL VIA RELAY,WIDE");
}

TEST_F(TncSetupTest, ChangingThePath) {
  const struct {
    const char* answer;
    const char* command;  // the path command sent, or "" for none
    const char* path;     // unprotoPath afterwards: what the TNC reports
  } kCases[] = {
      {"none", "UNPROTO VEXA", ""},
      {"", "", "RELAY,WIDE"},
      {"WIDE,WIDE", "UNPROTO VEXA VIA WIDE,WIDE", "WIDE,WIDE"},
  };
  for (const auto& c : kCases) {
    // Initialisation sends this path to the TNC, so it is put back after a case that changed it.
    app.unprotoPath = "RELAY,WIDE";
    useSim();
    initTnc();
    // Drops the initialisation commands, leaving only the exchange under test.
    simTncOn(kTncChannel)->log.clear();
    typeLine(c.answer);
    changeUnprotoPath();
    // The path is asked first, asked again only if a command changed it, and converse mode is
    // restored last. For "none" that gives ^C, UN, UNPROTO VEXA, UN, conv.
    std::vector<std::string> expected = {"^C", "UN "};
    if (*c.command) expected.insert(expected.end(), {c.command, "UN "});
    expected.push_back("conv");
    EXPECT_EQ(simLines(), expected) << c.answer;
    EXPECT_EQ(app.unprotoPath, c.path) << c.answer;
    EXPECT_FALSE(simTncOn(kTncChannel)->tnc.commandMode);
  }
  EXPECT_NE(app.lastInput.find("WIDE,WIDE"), std::string::npos);
}

TEST_F(TncSetupTest, CommandModeBeforeABeaconChecksForThePrompt) {
  useSim();
  initTnc();
  flushTncInput();  // as start-up does: the replies to the initialisation are gone
  simTncOn(kTncChannel)->log.clear();
  enterCommandMode();
  const auto lines = simLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "^C");
  EXPECT_EQ(lines.back(), "MYCALL N0VEXA");
  EXPECT_EQ(screenRow(1).find("respondng"), std::string::npos);
  // Unlike initTnc, this leaves the TNC in command mode, ready for the beacon command.
  EXPECT_TRUE(simTncOn(kTncChannel)->tnc.commandMode);

  // A TNC that says nothing: a lone carriage return is tried, then the warning.
  portOpen(kTncChannel, "script", "9600");
  // Text left over from the simulated TNC must not pass for an answer from the silent one.
  app.tncLineBuffer.clear();
  scriptOutput(1).clear();
  enterCommandMode();
  // MYCALL is still sent when no prompt came; the warning does not stop the sequence.
  EXPECT_EQ(scriptOutput(1), "\x03\rMYCALL N0VEXA\r");
  EXPECT_NE(screenRow(1).find(" *TNC not respondng*"), std::string::npos);
}

class QuitSequenceTest : public TncSetupTest {
 protected:
  // The answer is the beacon period typed at the quit prompt; an empty one gives 120.
  std::string quit(const std::string& answer) {
    portOpen(kTncChannel, "script", "9600");
    scriptOutput(1).clear();
    typeLine(answer);
    restoreTncOnQuit();
    return scriptOutput(1);
  }
};

TEST_F(QuitSequenceTest, RestoreTncLinesFollowTheBeaconAndTheTitleIsNeverSent) {
  writeFileLines(dir + "/RESTORE.TNC", {"My TNC settings", "ECHO ON", "MCOM ON", "FLOW ON"});
  EXPECT_EQ(visible(quit("")), visible("\x03" "B E 120\rECHO ON\rMCOM ON\rFLOW ON\rAUTOLF ON\r"));
  EXPECT_NE(screenRow(12).find("(B E 120)"), std::string::npos);
  EXPECT_NE(screenRow(17).find("ECHO, MCOM, BK, MSTAMP, FLOW"), std::string::npos);
  app.tncIsAea = true;
  // The closing line feed command depends on the family: ALFD for the AEA, AUTOLF otherwise.
  EXPECT_EQ(visible(quit("0")), visible("\x03" "B E 0\rECHO ON\rMCOM ON\rFLOW ON\rALFD ON\r"));
}

TEST_F(QuitSequenceTest, ATitleOnlyFileSendsJustTheLineFeedSetting) {
  // Lower case here and upper case in the test above: the file is found under both names.
  writeFileLines(dir + "/restore.tnc", {"title"});
  EXPECT_EQ(visible(quit("60")), visible("\x03" "B E 60\rAUTOLF ON\r"));
}

TEST_F(QuitSequenceTest, AMissingFileIsShownAndTheQuitGoesOn) {
  // Differs from the path expected below, which shows that without the file a fixed RELAY is sent
  // and not the stored path.
  app.unprotoPath = "GATE,WIDE";
  EXPECT_EQ(visible(quit("")), visible("\x03" "B E 120\rUN VEXA VIA RELAY\rAUTOLF ON\r"));
  EXPECT_EQ(screenRow(21), " File RESTORE.TNC not found!...");
  EXPECT_EQ(app.lastErrorCode, 0);  // no file error on row 1
}
