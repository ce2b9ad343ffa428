// The internet feed through the channel table, against a loopback server: the passcode check, the
// login line of each connection, the server's lines split into packet lines and dropped comments
// (the banner shown on row 1), the station's own packets in the feed's form and only with the
// call's passcode, and a link that goes away retried after a growing pause.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/tcp_peer.h"
#include "support/test_support.h"
#include "tnc/internet_feed.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"

namespace {

constexpr const char* kPasscode = "13023";  // the passcode of N0CALL
constexpr const char* kFilter = "r/35/-106/155";

std::vector<int> gErrors;
void collectError(int code) {
  gErrors.push_back(code);
  app.lastErrorCode = code;
}

std::string rowOneNotice() { return screenRow(1).size() > 59 ? screenRow(1).substr(59) : ""; }
std::string bannerShown() { return screenRow(1).size() > 17 ? trimRight(screenRow(1).substr(17, 33)) : ""; }

int errorsOf57() { return static_cast<int>(std::count(gErrors.begin(), gErrors.end(), 57)); }

}  // namespace

class InternetFeedTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gErrors.clear();
    setErrorHandler(collectError);
    installFeed();
    setFeedDefaultFilter([] { return std::string(kFilter); });
    app.tncPresent = true;
    app.tncBaud = "9600";
    app.myCall = "N0CALL   ";
    app.unprotoPath = "RELAY,WIDE2-2";
  }
  void TearDown() override {
    portClose(kTncChannel);
    setFeedDefaultFilter(nullptr);
    HeadlessTest::TearDown();
  }
  // Opens the feed on the TNC port and takes the connection; returns the login line it sent.
  std::string connect(TcpServer& server) {
    EXPECT_EQ(portOpen(kTncChannel, "feed:127.0.0.1:" + std::to_string(server.port()), "9600"), 0);
    EXPECT_TRUE(server.accept());
    pumpTncUntil([] { return portConnected(kTncChannel); });
    EXPECT_TRUE(portConnected(kTncChannel));
    return server.receive();
  }
  // The next line, waiting a little real time for the server's bytes.
  static std::string nextLine() {
    std::string line;
    for (int i = 0; i < 100 && line.empty(); ++i) {
      line = readTncLine(0.05f);
      if (line.empty()) usleep(2000);
    }
    return line;
  }
  // The next monitor line, past the interpreter's replies and prompts.
  static std::string nextMonitorLine() {
    for (;;) {
      std::string line = nextLine();
      if (line.empty()) return line;
      if (startsWith(line, "cmd:")) line.erase(0, 4);
      if (isMonitorLine(line)) return line;
    }
  }
};

TEST(FeedPasscodeTest, TheCallsPasscodeIsTheOnlyValidOne) {
  const struct {
    const char* call;
    int passcode;
  } calls[] = {{"N0CALL", 13023}, {"N0CALL-9", 13023}, {"n0call", 13023}, {"W1AW", 25988},
               {"K5ABC", 14997},  {"DL1XYZ", 24492},  {"VK2ABC-15", 21931}, {"G4A", 30166}};
  for (const auto& c : calls) {
    EXPECT_EQ(feedPasscodeOf(c.call), c.passcode) << c.call;
    EXPECT_TRUE(feedPasscodeValid(c.call, std::to_string(c.passcode))) << c.call;
    EXPECT_TRUE(feedPasscodeValid(c.call, " " + std::to_string(c.passcode) + " ")) << c.call;
    EXPECT_FALSE(feedPasscodeValid(c.call, std::to_string(c.passcode + 1))) << c.call;
  }
  for (const char* bad : {"", "-1", "13023x", "0x32df", "130230", "99999999999"})
    EXPECT_FALSE(feedPasscodeValid("N0CALL", bad)) << bad;
  EXPECT_FALSE(feedPasscodeValid("", "29666"));

  EXPECT_EQ(feedLoginLine("N0CALL-9", "13023", "6.2a", "r/35/-106/155"),
            "user N0CALL-9 pass 13023 vers vexa 6.2a filter r/35/-106/155");
  EXPECT_EQ(feedLoginLine("N0CALL", "12345", "6.2a", ""), "user N0CALL pass -1 vers vexa 6.2a");
  EXPECT_EQ(feedPacketText({"N0CALL-9", "VEXA", {"RELAY", "WIDE2-2"}, ">on the air"}),
            "N0CALL-9>VEXA,TCPIP*:>on the air");
}

// The three passcode cases: the call's own, a wrong one, none. Only the first may send; the
// others log in with -1, say why on standard error (without the passcode) and on row 1, and hold
// XMT off.
TEST_F(InternetFeedTest, WithoutTheCallsPasscodeTheFeedOnlyReceives) {
  const struct {
    const char* passcode;
    const char* pass;
    const char* why;
  } cases[] = {{kPasscode, kPasscode, nullptr},
               {"12345", "-1", "receive only: the passcode is not the one of N0CALL"},
               {"", "-1", "receive only: no passcode for N0CALL"}};
  for (const auto& c : cases) {
    app.feedPasscode = c.passcode;
    app.transmitEnabled = true;
    TcpServer server;
    testing::internal::CaptureStderr();
    const std::string login = connect(server);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(login, "user N0CALL pass " + std::string(c.pass) + " vers vexa 6.2a filter " + kFilter + "\r\n");
    if (std::string(c.passcode) != "") {
      EXPECT_EQ(err.find(c.passcode), std::string::npos) << err;
    }
    EXPECT_EQ(app.tncReceiveOnly, c.why != nullptr) << c.passcode;
    EXPECT_EQ(flagLineText().substr(0, 5), c.why ? " xmt " : " XMT ") << c.passcode;
    if (c.why) {
      EXPECT_NE(err.find(c.why), std::string::npos) << err;
      EXPECT_EQ(rowOneNotice(), " Feed: receive only");
    }

    // The program drives it as a TNC; a packet goes to the server only with the passcode.
    initTnc();
    flushTncInput();
    sendToTnc("!3500.00N/10600.00W-Home");
    const std::string sent = server.receive();
    EXPECT_EQ(sent, c.why ? "" : "N0CALL>VEXA,TCPIP*:!3500.00N/10600.00W-Home\r\n") << c.passcode;
    // Never a packet of another station.
    sendToTnc("\x03");
    sendToTnc("MYCALL K1XYZ");
    sendToTnc("conv");
    sendToTnc(">not mine");
    EXPECT_EQ(server.receive(), "");
    portClose(kTncChannel);
    EXPECT_FALSE(app.tncReceiveOnly);
  }
}

TEST_F(InternetFeedTest, ServerLinesBecomeMonitorLinesAndCommentsAreDroppedAfterTheBanner) {
  app.feedPasscode = kPasscode;
  TcpServer server;
  connect(server);
  initTnc();
  flushTncInput();
  testing::internal::CaptureStderr();
  server.send("# vexatest 1.2.3 on T2TEST\r\n# logresp N0CALL verified, server T2TEST\r\n");
  // Lines split across sends, a bare line feed, a line far too long, a keepalive comment.
  server.send("K1ABC>APDW16,TCPIP*,qAC,T2TEST:!4000.00N/07400.00W-fir");
  usleep(20000);
  bytesWaiting(kTncChannel);
  server.send("st\r\nW2XYZ-9>APVX10,WIDE2-1,qAR,K2IG:>second\n" + std::string(600, 'x') +
              "\r\n# vexatest 1.2.3 15 Jan 2026 12:00:20 GMT T2TEST 127.0.0.1:14580\r\n"
              "VK2ABC>APDW16,qAS,VK2IG:>third\r\n");
  EXPECT_EQ(nextLine(), "K1ABC>APDW16,TCPIP*,qAC,T2TEST:!4000.00N/07400.00W-first");
  EXPECT_EQ(nextLine(), "W2XYZ-9>APVX10,WIDE2-1,qAR,K2IG:>second");
  EXPECT_EQ(nextLine(), "VK2ABC>APDW16,qAS,VK2IG:>third");
  EXPECT_EQ(nextLine(), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bannerShown(), "vexatest 1.2.3 on T2TEST") << "the first comment, not the keepalive";
  EXPECT_NE(err.find("logresp N0CALL verified"), std::string::npos) << err;
  const InternetFeed* feed = feedOn(kTncChannel);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->linesHeard, 3);
  EXPECT_EQ(feed->commentsDropped, 3);
  EXPECT_FALSE(feed->serverRefused);
}

// A server that does not take the passcode: nothing more is sent to it.
TEST_F(InternetFeedTest, AServerThatAnswersUnverifiedGetsNoPackets) {
  app.feedPasscode = kPasscode;
  TcpServer server;
  connect(server);
  initTnc();
  flushTncInput();
  server.send("# vexatest\r\n# logresp N0CALL unverified, server T2TEST\r\n");
  pumpTncUntil([] { return feedOn(kTncChannel)->serverRefused; });
  EXPECT_EQ(rowOneNotice(), " Feed: not verified");
  sendToTnc(">status");
  EXPECT_EQ(server.receive(), "");
}

// The link goes away: row 1 says so and when the next attempt comes, the attempts come after 2,
// 4, 8 s; a new connection logs in again and row 1 says the feed is back. A link that stayed up
// a minute starts the pauses again at 2 s; one that was dropped at once does not.
TEST_F(InternetFeedTest, ALostLinkIsRetriedAfterAGrowingPauseAndLogsInAgain) {
  app.feedPasscode = kPasscode;
  TcpServer server;
  const int port = server.port();
  connect(server);
  initTnc();
  server.send("# vexatest\r\nK1ABC>APDW16:>one\r\nK1ABC>APDW16:>two\r\n");
  EXPECT_EQ(nextMonitorLine(), "K1ABC>APDW16:>one");
  EXPECT_EQ(nextMonitorLine(), "K1ABC>APDW16:>two");

  testing::internal::CaptureStderr();
  server.closeClient();
  server.stopListening();
  pumpTncUntil([] { return !portConnected(kTncChannel); });
  ASSERT_FALSE(portConnected(kTncChannel));
  runTncFor(1.2);
  EXPECT_EQ(rowOneNotice(), " Feed away,retry 2s");
  runTncFor(1.3);  // the attempt at 2 s fails: 4 s until the next
  EXPECT_EQ(portRetryPause(kTncChannel), 4);
  EXPECT_EQ(rowOneNotice(), " Feed away,retry 4s");
  runTncFor(4.0);  // and the one at 6 s: 8 s
  EXPECT_EQ(portRetryPause(kTncChannel), 8);
  EXPECT_EQ(errorsOf57(), 1) << "failed attempts are not reported again";
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("2 packet lines received before the link went down"), std::string::npos) << err;

  server.listen(port);
  ASSERT_TRUE(server.listening());
  runTncFor(7.0);
  EXPECT_FALSE(server.accept(100)) << "tried again too early";
  runTncFor(1.0);  // the attempt at 14 s
  ASSERT_TRUE(server.accept(1000));
  pumpTncUntil([] { return portConnected(kTncChannel); });
  EXPECT_EQ(server.receive(), std::string("user N0CALL pass ") + kPasscode + " vers vexa 6.2a filter " + kFilter + "\r\n");
  bytesWaiting(kTncChannel);
  EXPECT_EQ(rowOneNotice(), " Feed back");
  server.send("# vexatest again\r\nK1ABC>APDW16:>three\r\n");
  EXPECT_EQ(nextMonitorLine(), "K1ABC>APDW16:>three");
  EXPECT_EQ(bannerShown(), "vexatest again") << "each connection shows its banner";

  // Dropped at once after that short link: the pause goes on growing (16 s).
  server.closeClient();
  pumpTncUntil([] { return !portConnected(kTncChannel); });
  EXPECT_EQ(portRetryPause(kTncChannel), 16);
  runTncFor(16.5);
  ASSERT_TRUE(server.accept(1000));
  pumpTncUntil([] { return portConnected(kTncChannel); });
  // Up for a minute, then lost: the first retry comes after 2 s again.
  runTncFor(kFeedSteadySeconds + 1);
  server.closeClient();
  pumpTncUntil([] { return !portConnected(kTncChannel); });
  EXPECT_EQ(portRetryPause(kTncChannel), kFeedFirstRetrySeconds);
}

// A server that falls silent (a router on the way restarted: no keepalive for two minutes) is
// given up and logged in again; one that keeps sending its keepalives is kept.
TEST_F(InternetFeedTest, ALinkSilentForTwoMinutesIsGivenUpAndLoggedInAgain) {
  app.feedPasscode = kPasscode;
  TcpServer server;
  connect(server);
  for (int i = 0; i < 8; ++i) {
    runTncFor(20);
    server.send("# vexatest keepalive\r\n");
    usleep(10000);
    bytesWaiting(kTncChannel);
  }
  EXPECT_TRUE(portConnected(kTncChannel)) << "kept while the keepalives come";
  testing::internal::CaptureStderr();
  runTncFor(kFeedSilentSeconds + 1);
  EXPECT_FALSE(portConnected(kTncChannel));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no data for 120 s"), std::string::npos) << err;
  runTncFor(kFeedFirstRetrySeconds + 0.5);  // it had been up for minutes: the shortest pause
  ASSERT_TRUE(server.accept(1000));
  pumpTncUntil([] { return portConnected(kTncChannel); });
  EXPECT_EQ(server.receive(), std::string("user N0CALL pass ") + kPasscode + " vers vexa 6.2a filter " + kFilter + "\r\n");
}

// A busy server never overflows the receive buffer: the feed is read only as fast as the program
// takes the lines, and every line arrives, also during a command exchange.
TEST_F(InternetFeedTest, ABusyFeedLosesNothingAndNeverOverflowsTheBuffer) {
  app.feedPasscode = kPasscode;
  TcpServer server;
  connect(server);
  initTnc();
  flushTncInput();
  const auto lineOf = [](int i) {
    return "K" + std::to_string(i % 10) + "ABC>APDW16,TCPIP*,qAC,T2TEST:>status number " + std::to_string(i);
  };
  const int lines = 3000;
  std::string burst;
  for (int i = 0; i < lines; ++i) burst += lineOf(i) + "\r\n";
  std::thread sender([&] { server.send(burst); });  // far more than the socket buffers hold
  int got = 0;
  for (int i = 0; i < lines; ++i) {
    if (i == 1000) enterCommandMode();  // a beacon exchange in the middle of it
    if (i == 1001) sendToTnc("conv");
    const std::string line = nextMonitorLine();
    if (line != lineOf(i)) {
      ADD_FAILURE() << "line " << i << ": " << line;
      break;
    }
    ++got;
    EXPECT_LE(bytesWaiting(kTncChannel), kTncBufferSize);
  }
  sender.join();
  EXPECT_EQ(got, lines);
  EXPECT_EQ(std::count(gErrors.begin(), gErrors.end(), 69), 0);
}

TEST_F(InternetFeedTest, PortTextsOfTheFeed) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {{"feed:localhost", "feed:localhost:14580"},
               {"FEED:127.0.0.1:10152", "feed:127.0.0.1:10152"},
               {"feed:[::1]", "feed:[::1]:14580"},
               {"feed:::1", "feed:[::1]:14580"},
               {"feed:192.0.2.7:", "feed:192.0.2.7:14580"}};
  for (const auto& c : cases) {
    portOpen(kTncChannel, c.text, "9600");
    EXPECT_EQ(portKind(kTncChannel), PortKind::Feed) << c.text;
    EXPECT_EQ(portLabel(kTncChannel), c.label) << c.text;
    portClose(kTncChannel);
  }
}
