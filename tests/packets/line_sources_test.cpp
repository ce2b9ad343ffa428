// Two line sources through the one dispatcher: a radio TNC on the TNC port and the internet feed
// beside it (a loopback server). A packet heard on both within 30 s is counted once, whichever
// came first; VIEW shows where each line came from; the feed's lines count for no channel load,
// open no terminal and send nothing to the radio; the feed takes the radio TNC's commands and
// sends the station's own packets in its own form.
#include <unistd.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/records.h"
#include "base/station_lists.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/tcp_peer.h"
#include "support/test_support.h"
#include "tnc/line_sources.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"

namespace {

constexpr const char* kRadioCopy = "K1ABC-9>APDW16,WIDE1*,WIDE2-1:!3500.50N/10601.00W>on the road";
constexpr const char* kFeedCopy = "K1ABC-9>APDW16,WIDE1*,WIDE2-1,qAR,K1IG:!3500.50N/10601.00W>on the road";

}  // namespace

class TwoSourcesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    app.stampDigits = "151200";
    app.receiveStamp = "151200 ";
    app.ownTimeStamp = "@151200/";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA on line");
    app.myCall = "N0CALL   ";
    app.unprotoPath = "RELAY";
    app.beepsOff = true;
    portOpen(kTncChannel, "script", "9600");
    app.tncPresent = true;
    app.portOneDevice = "TNC";
    app.feedPasscode = "13023";
    server = std::make_unique<TcpServer>();
    app.feedPort = "feed:127.0.0.1:" + std::to_string(server->port());
    openFeedBesideRadio();
    ASSERT_TRUE(server->accept());
    for (int i = 0; i < 200 && !portConnected(kFeedChannel); ++i) {
      bytesWaiting(kFeedChannel);
      usleep(5000);
    }
    ASSERT_TRUE(twoLineSources());
    login = server->receive();
  }
  void TearDown() override {
    portClose(kFeedChannel);
    portClose(kTncChannel);
    HeadlessTest::TearDown();
  }
  // The radio prints a line, the server sends one; the dispatcher takes whatever has come.
  void radio(const std::string& line) {
    scriptInput(kTncChannel) += line + "\r\n";
    receiveMonitorLines();
  }
  void feed(const std::string& line) {
    server->send(line + "\r\n");
    for (int i = 0; i < 200 && !monitorLinesWaiting(); ++i) usleep(2000);
    receiveMonitorLines();
  }
  static int heard(const char* call) {
    const int index = findLatest(stationKey(call));
    return index > 0 ? heardCount(index, app.heardHour) : 0;
  }
  // The source mark of the VIEW ring's newest line.
  static char newestSource() {
    return app.viewRingSource[static_cast<size_t>((app.viewRingIndex + kViewRingUsed - 1) % kViewRingUsed)];
  }
  std::unique_ptr<TcpServer> server;
  std::string login;
};

TEST_F(TwoSourcesTest, APacketHeardOnBothWithin30SecondsIsCountedOnce) {
  EXPECT_EQ(login, "user N0CALL pass 13023 vers vexa 6.2a\r\n") << "no filter without the wiring's";
  radio(kRadioCopy);
  EXPECT_EQ(heard("K1ABC-9"), 1);
  EXPECT_EQ(newestSource(), 'R');
  feed(kFeedCopy);
  EXPECT_EQ(heard("K1ABC-9"), 1) << "the feed's copy of the radio's packet";
  EXPECT_EQ(newestSource(), 'f');
  EXPECT_EQ(app.lineTag, "Dup:");
  // The radio's own repeat (another digipeater) counts as it always did.
  radio("K1ABC-9>APDW16,RELAY*:!3500.50N/10601.00W>on the road");
  EXPECT_EQ(heard("K1ABC-9"), 2);
  // Another packet, and the same one half a minute later, count.
  feed("K1ABC-9>APDW16,qAR,K1IG:>status from the road");
  EXPECT_EQ(heard("K1ABC-9"), 3);
  EXPECT_EQ(newestSource(), 'F');
  advanceVirtualClock(kHeardCopySeconds + 1);
  feed(kFeedCopy);
  EXPECT_EQ(heard("K1ABC-9"), 4);

  // The feed first, the radio's copy after it.
  feed("W5XYZ>APDW16,TCPIP*,qAC,T2TEST:=3510.00N/10620.00W-fixed");
  radio("W5XYZ>APDW16,WIDE2-1:=3510.00N/10620.00W-fixed");
  EXPECT_EQ(heard("W5XYZ"), 1);
  EXPECT_EQ(newestSource(), 'r');
  // Only the radio's lines count for the channel load.
  EXPECT_EQ(app.linesReceived, 3);
}

TEST_F(TwoSourcesTest, TheViewScreenShowsWhereEachLineCameFrom) {
  showViewScreen();
  radio(kRadioCopy);
  feed(kFeedCopy);
  feed("VK2ABC>APDW16,qAS,VK2IG:>from far away");
  EXPECT_EQ(screenRow(21), std::string("RF  ") + kRadioCopy);
  EXPECT_EQ(screenRow(22), std::string("NET=") + std::string(kFeedCopy).substr(0, 76));
  EXPECT_EQ(screenRow(23), "NET VK2ABC>APDW16,qAS,VK2IG:>from far away");
  // Without the feed the screen is the radio's alone again.
  portClose(kFeedChannel);
  showViewScreen();
  EXPECT_EQ(screenRow(23), "VK2ABC>APDW16,qAS,VK2IG:>from far away");
}

TEST_F(TwoSourcesTest, TheFeedFollowsTheRadiosCommandsAndSendsOnlyOwnPackets) {
  initTnc();
  flushTncInput();
  scriptOutput(kTncChannel).clear();
  sendToTnc(">on the air");
  EXPECT_EQ(server->receive(), "N0CALL>VEXA,TCPIP*:>on the air\r\n");
  EXPECT_EQ(scriptOutput(kTncChannel), ">on the air\r") << "the radio TNC gets it as always";

  // What the feed hears goes nowhere: not to the radio, and a connect notice opens no terminal.
  scriptOutput(kTncChannel).clear();
  takeRecordedTones();
  feed("K1ABC>APDW16,qAS,K1IG:>heard on the feed");
  feed("*** CONNECTED to K1ABC");
  EXPECT_EQ(scriptOutput(kTncChannel), "");
  EXPECT_TRUE(takeRecordedTones().empty());
  EXPECT_FALSE(app.terminalActive);
  EXPECT_EQ(server->receive(), "");
}
