// The TNC line reader and its helpers: CR LF line ends, lines cut by the time-out, lines split
// across reads (on a real pseudo-terminal), the speed-scaled delay, the input flush and the
// second-port line reader.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "support/pty_peer.h"
#include "tnc/tnc_line.h"

class LineReaderTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.tncPresent = true;
    app.tncBaud = "9600";
    scriptInput(1).clear();
    scriptInput(2).clear();
    portOpen(kTncChannel, "script", "9600");
  }
  void TearDown() override {
    portClose(kTncChannel);
    portClose(kAuxChannel);
    HeadlessTest::TearDown();
  }
};

TEST_F(LineReaderTest, CarriageReturnLineFeedEndsGiveCleanLines) {
  scriptInput(1) = "A\r\nB\r";
  EXPECT_EQ(readTncLine(1), "A");
  EXPECT_EQ(readTncLine(1), "B");  // the line feed left at its front is stripped
  EXPECT_EQ(app.tncLineBuffer, "");
}

TEST_F(LineReaderTest, LeadingControlCharactersGoButInnerOnesStay) {
  scriptInput(1) = std::string("\0\n\a", 3) + "X\tY\r";
  EXPECT_EQ(readTncLine(1), "X\tY");
  scriptInput(1) = "\n\n\r";
  EXPECT_EQ(readTncLine(1), "");
}

TEST_F(LineReaderTest, ALineWithoutCarriageReturnIsReturnedAtTheTimeOutAndTheBufferEmptied) {
  scriptInput(1) = "W0DEMO>VEXA:half a li";
  const float start = clockSeconds();
  EXPECT_EQ(readTncLine(1), "W0DEMO>VEXA:half a li");
  EXPECT_GE(clockSeconds() - start, 1.0f);
  EXPECT_LT(clockSeconds() - start, 1.2f);
  EXPECT_EQ(app.tncLineBuffer, "");
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
}

TEST_F(LineReaderTest, ALineSplitAcrossReadsOfARealTerminalIsJoined) {
  PtyPeer tnc;
  ASSERT_TRUE(tnc.open());
  ASSERT_EQ(portOpen(kTncChannel, tnc.slavePath, "9600"), 0);
  EXPECT_EQ(portKind(kTncChannel), PortKind::Device);
  tnc.write("W0DEMO>VEXA:one\r\nK0ROAM-9>VEXA:tw");
  EXPECT_EQ(readTncLine(1), "W0DEMO>VEXA:one");
  EXPECT_EQ(app.tncLineBuffer, "\nK0ROAM-9>VEXA:tw");  // kept for the next call
  tnc.write("o\r\n");
  EXPECT_EQ(readTncLine(1), "K0ROAM-9>VEXA:two");
  // The terminal passes bytes untouched (raw mode): no CR to LF mapping, XON/XOFF bytes kept as
  // data, nothing echoed back to the TNC.
  tnc.write("\x13X\x11Y\r");
  EXPECT_EQ(readTncLine(1), "X\x11Y");
  EXPECT_EQ(tnc.readAll(50), "");
}

// tncDelay scales waits below 0.1 s by the TNC speed (the baud text compared as text with "1200").
// The clock ticks 18.2 times a second, so a wait lasts up to one tick longer than asked.
TEST_F(LineReaderTest, TncDelayScalesShortWaitsByTheLinkSpeed) {
  const struct {
    const char* baud;
    float asked;
    float expected;
  } kCases[] = {
      {"9600", 0.02f, 0.02f}, {"4800", 0.09f, 0.18f}, {"2400", 0.02f, 0.08f},
      {"2400", 0.09f, 0.36f}, {"1200", 0.02f, 0.16f}, {"1200", 0.09f, 0.72f},
      {"9600", 0.09f, 0.09f}, {"1200", 0.2f, 0.2f},   {"2400", 0.2f, 0.2f},
      {"4800", 0.1f, 0.1f},   {"300", 0.02f, 0.02f},  // "300" sorts after "1200" as text
  };
  const float tick = 1 / 18.2f;
  for (const auto& c : kCases) {
    app.tncBaud = c.baud;
    setVirtualClock("2026-01-15 12:00:00");
    const float start = clockSeconds();
    tncDelay(c.asked);
    const float waited = clockSeconds() - start;
    EXPECT_GE(waited, c.expected - 0.001f) << c.baud << " " << c.asked;
    EXPECT_LT(waited, c.expected + tick + 0.001f) << c.baud << " " << c.asked;
  }
}

TEST_F(LineReaderTest, TncDelayWaitsAcrossMidnight) {
  setVirtualClock("2026-01-15 23:59:59");
  tncDelay(2);
  EXPECT_GE(clockSeconds(), 1.0f);  // the wait went on after the clock wrapped
  EXPECT_LT(clockSeconds(), 3.2f);
}

TEST_F(LineReaderTest, FlushThrowsAwayTheLineBufferAndWaitingBytes) {
  app.tncLineBuffer = "half";
  scriptInput(1) = "cmd:cmd:";
  flushTncInput();
  EXPECT_EQ(app.tncLineBuffer, "");
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);

  app.tncPresent = false;  // without a TNC nothing is touched
  app.tncLineBuffer = "kept";
  scriptInput(1) = "x";
  flushTncInput();
  EXPECT_EQ(app.tncLineBuffer, "kept");
  EXPECT_EQ(bytesWaiting(kTncChannel), 1);
}

TEST_F(LineReaderTest, SendToTncEndsLinesWithACarriageReturnButNotALoneCtrlC) {
  scriptOutput(1).clear();
  sendToTnc("\x03");
  sendToTnc("MYCALL N0VEXA");
  sendToTnc("");
  EXPECT_EQ(scriptOutput(1), "\x03MYCALL N0VEXA\r\r");
}

TEST_F(LineReaderTest, AuxLinesKeepTheLineFeedOfThePreviousLineEnd) {
  portOpen(kAuxChannel, "script", "4800");
  scriptInput(2) = "$GPRMC,1\r\n$GPGGA,2\r\nrest";
  EXPECT_EQ(readAuxLine(), "$GPRMC,1");
  EXPECT_EQ(readAuxLine(), "\n$GPGGA,2");
  const float start = clockSeconds();
  EXPECT_EQ(readAuxLine(), "\nrest");  // no carriage return: what came, after the wait
  EXPECT_GE(clockSeconds() - start, 2.0f);
  EXPECT_EQ(bytesWaiting(kAuxChannel), 0);
}
