// The simulated TNC: its TNC-2 command interpreter (abbreviations, replies, the "UN " read-back,
// converse mode), the digipeated echo of transmitted packets, acknowledgements, and the traffic file
// played at its pace with its tokens filled in.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"
#include "tnc/sim_tnc.h"
#include "tnc/tnc_interpreter.h"
#include "tnc/tnc_line.h"

TEST(TncInterpreterTest, CommandsAreAbbreviatedRememberedAndAnsweredTheTnc2Way) {
  TncInterpreter tnc;
  tncReset(tnc);
  EXPECT_TRUE(tnc.commandMode);
  tnc.output.clear();
  tncInput(tnc, "E off\r");  // with echo on, the command itself is echoed first
  EXPECT_EQ(tnc.output, "E off\r\nECHO was ON\r\ncmd:");
  const struct {
    const char* typed;
    const char* reply;
  } kCases[] = {
      {"MYcall n0vexa", "MYCALL was NOCALL\r\ncmd:"},
      {"MY", "MYCALL N0VEXA\r\ncmd:"},
      {"MYA RELAY", "MYALIAS was \r\ncmd:"},
      {"UN VEXA VIA RELAY,WIDE", "UNPROTO was CQ\r\ncmd:"},
      {"UN ", "UNPROTO VEXA VIA RELAY,WIDE\r\ncmd:"},
      {"B E 0", "BEACON was EVERY 0\r\ncmd:"},
      {"MON 2", "MONITOR was ON\r\ncmd:"},
      {"DIGi on", "DIGIPEAT was ON\r\ncmd:"},
      {"FROBNICATE", "?EH\r\ncmd:"},
      {"~a", "cmd:"},
      {"", "\r\ncmd:"},
      {"D", "Link state is: DISCONNECTED\r\ncmd:"},
  };
  for (const auto& c : kCases) {
    tnc.output.clear();
    tncInput(tnc, std::string(c.typed) + "\r");
    EXPECT_EQ(tnc.output, c.reply) << c.typed;
  }
  EXPECT_EQ(tncSetting(tnc, "MYALIAS"), "RELAY");
  tnc.output.clear();
  tncInput(tnc, "conv\r");
  EXPECT_FALSE(tnc.commandMode);
  EXPECT_EQ(tnc.output, "");
  tncInput(tnc, "\x03");
  EXPECT_TRUE(tnc.commandMode);
  EXPECT_EQ(tnc.output, "\r\ncmd:");
  tncInput(tnc, "K\r");
  EXPECT_FALSE(tnc.commandMode);
}

TEST(TncInterpreterTest, ConverseLinesBecomePacketsAndMonitorLinesWaitForConverseMode) {
  TncInterpreter tnc;
  tncReset(tnc);
  tncInput(tnc, "E off\rMY N0VEXA\rUN VEXA V RELAY WIDE\rPACL 10\r");
  tncHeard(tnc, "W0DEMO>VEXA:held");  // in command mode: held back
  tnc.output.clear();
  tncInput(tnc, "CONV\r");
  EXPECT_EQ(tnc.output, "W0DEMO>VEXA:held\r\n");
  tncInput(tnc, "half\x03" "conv\r");  // Ctrl-C drops the half line
  tncInput(tnc, "!3858.00N/\r\r0123456789AB\r");
  ASSERT_EQ(tnc.transmitted.size(), 3u);  // the empty line sends nothing; PACLEN 10 cuts the long one
  EXPECT_EQ(monitorText(tnc.transmitted[0], 0), "N0VEXA>VEXA,RELAY,WIDE:!3858.00N/");
  EXPECT_EQ(monitorText(tnc.transmitted[0], 1), "N0VEXA>VEXA,RELAY*,WIDE:!3858.00N/");
  EXPECT_EQ(tnc.transmitted[1].info, "0123456789");
  EXPECT_EQ(tnc.transmitted[2].info, "AB");
  tnc.output.clear();
  tncInput(tnc, "\x03MON OFF\rK\r");
  tnc.output.clear();
  tncHeard(tnc, "W0DEMO>VEXA:not shown");
  EXPECT_EQ(tnc.output, "");
}

TEST(TncInterpreterTest, ADeletedCharacterIsEchoedAsBkondelSays) {
  TncInterpreter tnc;
  tncReset(tnc);
  for (const auto& [setting, echo] : {std::pair{"BK on", "MYX\b \b"}, std::pair{"BK off", "MYX\\"}}) {
    tncInput(tnc, std::string(setting) + "\r");
    tnc.output.clear();
    tncInput(tnc, "MYX\b");
    EXPECT_EQ(tnc.output, echo) << setting;
    tncInput(tnc, "\x03");
  }
}

class SimTncTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.tncPresent = true;
    app.tncBaud = "9600";
    app.timeZoneHours = -6;
  }
  void TearDown() override {
    portClose(kTncChannel);
    HeadlessTest::TearDown();
  }
  SimTnc& sim() { return *simTncOn(kTncChannel); }
  // Reads every line the TNC sends during `seconds` of virtual time.
  std::vector<std::string> linesDuring(double seconds) {
    std::vector<std::string> lines;
    const float end = clockSeconds() + static_cast<float>(seconds);
    while (clockSeconds() < end) {
      const std::string line = readTncLine(0.25f);
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  void setUpTnc() {
    sendToTnc("\x03");
    for (const char* c : {"Echo off", "MYCALL N0VEXA", "UN VEXA VIA RELAY,WIDE", "conv"}) sendToTnc(c);
    flushTncInput();
  }
};

TEST_F(SimTncTest, TransmittedPacketsAreLoggedAndHeardBackThroughTheDigipeater) {
  ASSERT_EQ(portOpen(kTncChannel, "sim", "9600"), 0);
  setUpTnc();
  sendToTnc("!3858.00N/09515.00W-PHG3130/home");
  EXPECT_EQ(sim().sent.back(), "N0VEXA>VEXA,RELAY,WIDE:!3858.00N/09515.00W-PHG3130/home");
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);  // not at once...
  const auto lines = linesDuring(3);
  ASSERT_EQ(lines.size(), 1u);  // ...but a moment later
  EXPECT_EQ(lines[0], "N0VEXA>VEXA,RELAY*,WIDE:!3858.00N/09515.00W-PHG3130/home");
  const std::string log = readFileBytes(dir + "/SIMTNC.LOG");
  EXPECT_NE(log.find(" N0VEXA>VEXA,RELAY,WIDE:!3858.00N/09515.00W-PHG3130/home\r\n"), std::string::npos);
}

TEST_F(SimTncTest, NoEchoKeepsTheRadioQuietAndMessagesGetTheirAck) {
  ASSERT_EQ(portOpen(kTncChannel, "sim:noecho", "9600"), 0);
  setUpTnc();
  sendToTnc("W0DEMO   :Hello there{7");
  sendToTnc("BLN1     :no ack for bulletins{8");
  sendToTnc("K0ROAM-9 :ack3");
  const auto lines = linesDuring(6);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "W0DEMO>VEXA,RELAY*,WIDE:N0VEXA   :ack7");
}

TEST_F(SimTncTest, MessagesInEitherFormAreAckedInTheirOwnForm) {
  const struct {
    const char* sent;
    const char* heard;  // "" = no answer
  } cases[] = {
      {"W0DEMO   :older form{7", "W0DEMO>VEXA,RELAY*,WIDE:N0VEXA   :ack7"},
      {":W0DEMO   :today's form{12", "W0DEMO>VEXA,RELAY*,WIDE::N0VEXA   :ack12"},
      {":W0DEMO   :reply-ack{MM}AA", "W0DEMO>VEXA,RELAY*,WIDE::N0VEXA   :ackMM"},
      {":BLN1     :no ack for bulletins{8", ""},
      {":K0ROAM-9 :ack3", ""},
      {":K0ROAM-9 :no number", ""},
  };
  ASSERT_EQ(portOpen(kTncChannel, "sim:noecho", "9600"), 0);
  setUpTnc();
  for (const auto& c : cases) {
    sendToTnc(c.sent);
    const auto lines = linesDuring(6);
    ASSERT_EQ(lines.size(), std::string(c.heard).empty() ? 0u : 1u) << c.sent;
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], c.heard);
    }
  }
}

TEST_F(SimTncTest, TrafficIsPlayedAtItsPaceWithTokensAndLoops) {
  writeFileLines(dir + "/TRAFFIC.SIM", {
      "# comment",
      "2 W0DEMO>VEXA:@{DHM}/3858.30N/09514.12W-first",
      "",
      "3 N0TRAK-5>GPS:$GPRMC,{HMS},A,{DMY}*{CS}",
      "W0DEMO>VEXA:{MYCALL9}:Hi{1",
  });
  setVirtualClock("2026-01-15 19:30:00");  // 01:30 UTC on the 16th
  ASSERT_EQ(portOpen(kTncChannel, "sim:noecho", "9600"), 0);
  setUpTnc();
  std::vector<std::pair<float, std::string>> heard;
  const float start = clockSeconds();
  while (clockSeconds() - start < 21) {
    const std::string line = readTncLine(0.1f);
    if (!line.empty()) heard.push_back({clockSeconds() - start, line});
  }
  ASSERT_GE(heard.size(), 5u);
  EXPECT_EQ(heard[0].second, "W0DEMO>VEXA:@151930/3858.30N/09514.12W-first");
  EXPECT_NEAR(heard[0].first, 2, 0.2);
  const std::string sentence = "GPRMC,013005,A,160126";
  unsigned sum = 0;
  for (char ch : sentence) sum ^= static_cast<unsigned char>(ch);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  EXPECT_EQ(heard[1].second, "N0TRAK-5>GPS:$" + sentence + "*" + hex);
  EXPECT_NEAR(heard[1].first, 5, 0.2);
  EXPECT_EQ(heard[2].second, "W0DEMO>VEXA:N0VEXA   :Hi{1");
  EXPECT_NEAR(heard[2].first, 10, 0.2);  // no number: 5 s after the one before
  EXPECT_EQ(heard[3].second.substr(0, 12), "W0DEMO>VEXA:");  // and round again
  EXPECT_NEAR(heard[3].first, 12, 0.2);

  // Once the program acknowledges the message (in either form), it is not sent again.
  sendToTnc(":W0DEMO   :ack1");
  for (const auto& line : linesDuring(30)) EXPECT_EQ(line.find(":Hi{1"), std::string::npos) << line;
}

TEST_F(SimTncTest, TrafficIsHeldInCommandModeAndAFarBehindProgramSkipsAhead) {
  writeFileLines(dir + "/demo.trf", {"1 W0DEMO>VEXA:>status"});
  ASSERT_EQ(portOpen(kTncChannel, "sim:noecho:traffic=demo.trf", "9600"), 0);
  setUpTnc();
  sendToTnc("\x03");
  advanceVirtualClock(3.3);
  flushTncInput();
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);  // nothing while in command mode
  sendToTnc("conv");
  EXPECT_EQ(linesDuring(0.3).size(), 3u);   // the held lines come out on return
  advanceVirtualClock(3600);                // an hour in a prompt
  EXPECT_LE(linesDuring(0.3).size(), 2u);   // the radio went on: not an hour of lines at once
}

TEST_F(SimTncTest, ThePortSaysWhenTheNextLineIsDueAndItIsThereThen) {
  // The window's wait sleeps until then instead of looking every few milliseconds.
  writeFileLines(dir + "/demo.trf", {"2 W0DEMO>VEXA:>first", "3 W0DEMO>VEXA:>second"});
  ASSERT_EQ(portOpen(kTncChannel, "sim:traffic=demo.trf", "9600"), 0);
  setUpTnc();
  for (const char* line : {">first", ">second"}) {
    const double due = secondsToNextPortEvent();
    EXPECT_GT(due, 0.5) << line;
    EXPECT_LT(due, 3.2) << line;
    advanceVirtualClock(due - 0.2);
    EXPECT_EQ(bytesWaiting(kTncChannel), 0) << line;  // not before its time...
    advanceVirtualClock(0.2);
    EXPECT_GT(bytesWaiting(kTncChannel), 0) << line;  // ...but when it says
    EXPECT_EQ(readTncLine(0.25f), std::string("W0DEMO>VEXA:") + line);
  }
  EXPECT_NEAR(secondsToNextPortEvent(), 2, 0.1);  // round again
  sendToTnc(">own status");  // its digipeated echo is due sooner
  EXPECT_NEAR(secondsToNextPortEvent(), kSimEchoSeconds, 0.1);
}

TEST(TrafficFileTest, LinesAndTokens) {
  TrafficLine t;
  EXPECT_FALSE(parseTrafficLine("# note", t));
  EXPECT_FALSE(parseTrafficLine("   ", t));
  ASSERT_TRUE(parseTrafficLine("2.5 A>B:x y", t));
  EXPECT_EQ(t.gap, 2.5);
  EXPECT_EQ(t.text, "A>B:x y");
  ASSERT_TRUE(parseTrafficLine("2E0ABC>VEXA:call starts with digits\r", t));
  EXPECT_EQ(t.gap, 5);
  EXPECT_EQ(t.text, "2E0ABC>VEXA:call starts with digits");
  // 23:50 local at -6 is 05:50 UTC of the next day; on the last day of the month the UTC date
  // moves into the next month and year.
  EXPECT_EQ(expandTrafficTokens("{DHM} {DHMZ} {HMS} {DMY} {X} {MYCALL}", "N0VEXA", 2025, 12, 31,
                                23 * 3600 + 50 * 60 + 7, -6),
            "312350 010550 055007 010126 {X} N0VEXA");
  EXPECT_EQ(expandTrafficTokens("{DHMZ}", "", 2026, 3, 1, 3600, 6), "281900");
}
