// Messages: received messages with their answers in either form, duplicates and the full window,
// acknowledgement matching, the growing retry interval with one line per addressee on the air, the
// S command's defaults and limits, and the message window with the E and K keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_dispatcher.h"
#include "app/main_loop.h"
#include "base/app_state.h"
#include "base/records.h"
#include "nav/time_stamp.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "xmit/messages.h"
#include "xmit/transmit_scheduler.h"

namespace {

class MessagesTest : public HeadlessTncTest {
 protected:
  void SetUp() override {
    HeadlessTncTest::SetUp();
    buildTimeStamp();
    app.myCall = "N0CALL   ";
    app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA 6.2a on line.");
    app.currentScreen = "OTHR";
  }
  static std::string sent() {
    std::string s;
    s.swap(scriptOutput(1));
    return s;
  }
  // Queues a message with the S command as the operator types it.
  static void enter(const std::string& to, const std::string& text) {
    typeLine(to);
    typeLine(text);
    enterMessage();
  }
  static std::vector<std::string> outgoing() {
    return {app.outMsgs.begin() + 1, app.outMsgs.begin() + 1 + app.outCount};
  }
  // Keeps the beacon, the position and the start-up queries out of the way of housekeeping passes.
  static void quietScheduler() {
    app.beaconDue = app.positDue = 90000;
    app.queriesToSend = 0;
  }
};

// ---- received messages ----

struct ReceivedCase {
  const char* packet;
  bool modernForms;
  const char* answer;      // bytes sent at once
  const char* windowRow;   // row 23 afterwards ("" when nothing was shown)
  const char* allRecord;   // the newest ALL record ("" when none was added)
};

TEST_F(MessagesTest, ReceivedMessagesAreShownAndAnsweredInTheStationsForm) {
  const std::string longText(70, 'x');
  const std::string longPacket = "TEST1>VEXA::N0CALL   :" + longText + "{12345";
  const std::string longRow = "Fm TEST1    :" + longText.substr(0, 66);
  const std::string longAll = "TEST1     :" + longText.substr(0, 66);
  const ReceivedCase cases[] = {
      {"TEST1>VEXA:N0CALL   :hello{7", true, ":TEST1    :ack7\r", "Fm TEST1    :hello",
       "TEST1     :hello"},
      {"TEST1>VEXA:N0CALL   :hello{7", false, "TEST1    :ack7\r", "Fm TEST1    :hello",
       "TEST1     :hello"},
      {"TEST1>VEXA::N0CALL   :hello{12", true, ":TEST1    :ack12\r", "Fm TEST1    :hello",
       "TEST1     :hello"},
      {"TEST1>VEXA::N0CALL   :re: lunch?{MM}AA", true, ":TEST1    :ackMM\r",
       "Fm TEST1    :re: lunch?", "TEST1     :re: lunch?"},
      {"TEST1>VEXA:N0CALL   :no number", true, ":TEST1    :ack\r", "Fm TEST1    :no number",
       "TEST1     :no number"},
      // Today's stations expect no answer to an unnumbered message.
      {"TEST1>VEXA::N0CALL   :no number", true, "", "Fm TEST1    :no number",
       "TEST1     :no number"},
      {"TEST1>VEXA:n0call   :lower case{3", true, ":TEST1    :ack3\r", "Fm TEST1    :lower case",
       "TEST1     :lower case"},
      {"TEST1-15>VEXA:N0CALL   :ssid{4", false, "TEST1-15 :ack4\r", "Fm TEST1-15 :ssid",
       "TEST1-15  :ssid"},
      {"TEST1>VEXA:N0CALL   :ACKNOWLEDGED, thanks{5", true, ":TEST1    :ack5\r",
       "Fm TEST1    :ACKNOWLEDGED, thanks", "TEST1     :ACKNOWLEDGED, thanks"},
      {longPacket.c_str(), true, ":TEST1    :ack12345\r", longRow.c_str(), longAll.c_str()},
      // Today's form read with today's forms off: not a message.
      {"TEST1>VEXA::N0CALL   :hello{1", false, "", "", ">"},
      // A 9-character addressee is compared in full.
      {"TEST1>VEXA:N0CALL-10:hi{1", true, "", "", ""},
  };
  const AppState start = app;
  for (const ReceivedCase& c : cases) {
    SCOPED_TRACE(c.packet);
    app = start;
    app.modernForms = c.modernForms;
    clearScreen();
    sent();
    processMonitorLine(c.packet);
    EXPECT_EQ(sent(), c.answer);
    EXPECT_EQ(screenRow(23), c.windowRow);
    const std::string newest = app.allCount > 0 ? app.allList[app.allCount].trimmed() : "";
    if (std::string(c.allRecord) == ">") {
      EXPECT_NE(newest.find(":N0CALL   :hello{1"), std::string::npos);
    } else {
      EXPECT_EQ(newest, c.allRecord);
    }
    EXPECT_EQ(app.inCount, std::string(c.windowRow).empty() ? 0 : 1);
  }
}

TEST_F(MessagesTest, DuplicatesAreAnsweredAtOnceAndAgainThirtySecondsLater) {
  quietScheduler();
  const std::string packet = "TEST1>VEXA,RELAY*:N0CALL   :are you there?{7";
  processMonitorLine(packet);
  processMonitorLine(packet);
  EXPECT_EQ(sent(), ":TEST1    :ack7\r:TEST1    :ack7\r");
  EXPECT_EQ(app.inCount, 1);
  EXPECT_EQ(app.dupeCount[1], 1);
  advanceVirtualClock(29);
  housekeepingPass();
  EXPECT_EQ(sent().find("ack7"), std::string::npos);
  advanceVirtualClock(2);
  housekeepingPass();
  EXPECT_NE(sent().find(":TEST1    :ack7\r"), std::string::npos);  // the delayed one, once
  advanceVirtualClock(31);
  housekeepingPass();
  EXPECT_EQ(sent().find("ack7"), std::string::npos);

  // More than 3 duplicates: the acks may not be reaching the sender.
  for (int i = 0; i < 2; ++i) processMonitorLine(packet);
  EXPECT_EQ(screenRow(24).find("Your ACKS"), std::string::npos);
  processMonitorLine(packet);
  EXPECT_EQ(screenRow(24),
            "Your ACKS to TEST1 may not be routed correctly.  Check your digipeater path");
  EXPECT_EQ(app.inCount, 1);
}

TEST_F(MessagesTest, AFullWindowRejects) {
  app.outCount = 2;
  app.outMsgs[1] = "TEST8    :one{1";
  app.outMsgs[2] = "TEST9    :two{2";
  app.outNextSend[1] = app.outNextSend[2] = 90000;
  for (int i = 1; i <= 20; ++i)
    processMonitorLine("TEST1>VEXA:N0CALL   :message " + std::to_string(i) + "{" + std::to_string(i % 10));
  EXPECT_EQ(app.inCount, 20);
  sent();
  processMonitorLine("TEST2>VEXA::N0CALL   :one too many{42");
  EXPECT_EQ(sent(), ":TEST2    :rej42\r");
  EXPECT_EQ(app.inCount, 20);
  EXPECT_EQ(screenRow(23), "Fm TEST1    :message 20");
  EXPECT_EQ(screenRow(2), "To TEST8    :one");
}

// ---- acknowledgements ----

struct AckCase {
  std::vector<const char*> packets;
  std::vector<std::string> lines;  // the queue afterwards
  const char* sentAfter;           // what went out meanwhile
};

TEST_F(MessagesTest, AcknowledgementsMarkTheFirstUnmarkedLineOfTheirSenderAndNumber) {
  const std::vector<std::string> queue = {"TEST1    :hello one{1", "TEST2    :hello two{2",
                                          "TEST1    :hello three{3", "TEST1    :hello ten{1"};
  const std::string one = "TEST1    *ACK*  one{1", three = "TEST1    :hello three{3",
                    ten = "TEST1    :hello ten{1";
  const AckCase cases[] = {
      {{"TEST1>VEXA:N0CALL   :ack1"},
       {one, queue[1], three, ten}, ":TEST1    :hello three{3\r"},  // the next line to TEST1 goes out at once
      {{"TEST1>VEXA::N0CALL   :ack1"},
       {one, queue[1], three, ten}, ":TEST1    :hello three{3\r"},
      {{"TEST2>VEXA:N0CALL   :rej2"},
       {queue[0], "TEST2    *REJ*  two{2", three, ten}, ""},
      {{"TEST3>VEXA:N0CALL   :ack1"}, queue, ""},   // another sender
      {{"TEST1>VEXA:N0CALL   :ack9"}, queue, ""},   // another number
      {{"TEST1>VEXA:N0CALL   :ack11"}, queue, ""},  // the whole number counts
      {{"TEST1>VEXA:N0CALL   :ack1", "TEST1>VEXA:N0CALL   :ack1"},
       {one, queue[1], three, "TEST1    *ACK*  ten{1"}, ":TEST1    :hello three{3\r"},
      // A reply-ack acknowledges line 1 and is answered itself.
      {{"TEST1>VEXA::N0CALL   :sure{AB}1"},
       {one, queue[1], three, ten}, ":TEST1    :hello three{3\r:TEST1    :ackAB\r"},
  };
  const AppState start = app;
  for (const AckCase& c : cases) {
    SCOPED_TRACE(c.packets[0]);
    app = start;
    app.outCount = static_cast<int>(queue.size());
    for (size_t i = 0; i < queue.size(); ++i) {
      app.outMsgs[i + 1] = queue[i];
      app.outNextSend[i + 1] = clockSeconds() + 100;
      app.outInterval[i + 1] = 23;
    }
    sent();
    for (const char* p : c.packets) processMonitorLine(p);
    EXPECT_EQ(outgoing(), c.lines);
    EXPECT_EQ(sent(), c.sentAfter);
  }
}

// ---- sending and retrying ----

TEST_F(MessagesTest, RetriesGrowByHalfPlusTwoAndHoldAtTheMaximum) {
  app.maxBeaconPeriod = 60;
  enter("TEST1", "hello");
  ASSERT_EQ(app.outCount, 1);
  std::vector<float> sends = {clockSeconds()};
  std::vector<float> intervals = {app.outInterval[1]};
  ASSERT_EQ(sent(), ":TEST1    :hello{1\r");
  while (sends.size() < 8) {
    advanceVirtualClock(0.25);
    sendMessages();
    if (!sent().empty()) {
      sends.push_back(clockSeconds());
      intervals.push_back(app.outInterval[1]);
    }
  }
  EXPECT_EQ(intervals, (std::vector<float>{14, 23, 36.5f, 56.75f, 60, 60, 60, 60}));
  const float expected[] = {14, 23, 36.5f, 56.75f, 60, 60, 60};
  for (size_t i = 1; i < sends.size(); ++i) EXPECT_NEAR(sends[i] - sends[i - 1], expected[i - 1], 0.5);
  EXPECT_EQ(app.pendingMessages, 1);
}

TEST_F(MessagesTest, OneUnacknowledgedLinePerAddresseeOnTheAirInEitherForm) {
  for (const bool modern : {true, false}) {
    SCOPED_TRACE(modern);
    SetUp();
    app.modernForms = modern;
    const std::string lead = modern ? ":" : "";
    enter("TEST1", "first");
    enter("", "second");  // Enter keeps the previous addressee
    enter("TEST2", "other");
    EXPECT_EQ(sent(), lead + "TEST1    :first{1\r" + lead + "TEST2    :other{3\r");
    advanceVirtualClock(15);
    sendMessages();
    EXPECT_EQ(sent(), lead + "TEST1    :first{1\r" + lead + "TEST2    :other{3\r");
    processMonitorLine(modern ? "TEST1>VEXA::N0CALL   :ack1" : "TEST1>VEXA:N0CALL   :ack1");
    EXPECT_EQ(sent(), lead + "TEST1    :second{2\r");
    EXPECT_EQ(app.outInterval[2], 14);  // started again from 8
  }
}

TEST_F(MessagesTest, WithTransmissionOffOnlyXAndTSend) {
  app.transmitEnabled = false;
  enter("TEST1", "quiet");
  EXPECT_EQ(sent(), "");
  dispatchKey("T");  // the window is up: T sends, the schedule stays
  EXPECT_EQ(sent(), ":TEST1    :quiet{1\r");
  EXPECT_EQ(app.outInterval[1], 8);
  app.beaconDue = app.positDue = clockSeconds() + 1000;
  transmitNow();
  EXPECT_NE(sent().find(":TEST1    :quiet{1\r"), std::string::npos);
  EXPECT_EQ(app.outInterval[1], 8);
}

TEST_F(MessagesTest, QueriesPullLinesForwardAndMidnightRebases) {
  enter("TEST1", "one");
  enter("TEST2", "two");
  app.outNextSend[1] = app.outNextSend[2] = clockSeconds() + 300;
  const float now = clockSeconds();
  scheduleQueryResponse(0);  // directed: d = 5
  EXPECT_FLOAT_EQ(app.outNextSend[1], now + 10 + 2);
  EXPECT_FLOAT_EQ(app.outNextSend[2], now + 10 + 4);
  rebaseMessageTimes();
  EXPECT_EQ(app.outNextSend[1], app.outInterval[1]);

  // A message to the station beginning "?VE" is a directed query: the own reports after 5 s.
  app.beaconDue = app.positDue = clockSeconds() + 500;
  sent();
  const float heard = clockSeconds();
  processMonitorLine("TEST1>VEXA:N0CALL   :?VEXA?{3");
  EXPECT_NEAR(app.beaconDue, heard + 5, 0.06);
  EXPECT_EQ(app.positDue, app.beaconDue);
  EXPECT_EQ(sent(), ":TEST1    :ack3\r");
}

// ---- the S command ----

TEST_F(MessagesTest, EnteringDefaultsAndLimits) {
  // The previous line's addressee, a bulletin series advanced, 9 followed by 0.
  enter("test1", "a");
  typeLine("");
  typeLine("b");
  enterMessage();
  enter("BLN8", "c");
  typeLine("");
  typeLine("d");
  enterMessage();
  typeLine("");
  typeLine("e");
  enterMessage();
  EXPECT_EQ(outgoing(), (std::vector<std::string>{"TEST1    :a{1", "TEST1    :b{2", "BLN8     :c{3",
                                                  "BLN9     :d{4", "BLN0     :e{5"}));

  // The hooked station is offered, and the hook released.
  app.plist[1].assign("TEST7     151200 @151200/3500.00N/10600.00W-");
  app.plistCount = 1;
  app.hookedIndex = 1;
  typeLine("");
  typeLine(std::string(80, 'y'));  // cut to 67
  enterMessage();
  EXPECT_EQ(app.outMsgs[6], "TEST7    :" + std::string(67, 'y') + "{6");
  EXPECT_EQ(app.hookedIndex, -1);

  // LOG: into the ALL list, nothing queued or sent; an empty text queues nothing either.
  sent();
  enter("log", "worked TEST7 on 2 m");
  EXPECT_EQ(app.allList[app.allCount].trimmed(), ">LOG      :worked TEST7 on 2 m");
  enter("TEST1", "");
  EXPECT_EQ(app.outCount, 6);
  EXPECT_EQ(sent(), "");

  // Numbers run 1..9 and start again; with 9 lines and none acknowledged the queue is full.
  enter("TEST2", "g");
  enter("TEST3", "h");
  enter("TEST4", "i");
  EXPECT_EQ(app.outMsgs[9], "TEST4    :i{9");
  enterMessage();  // refused before it asks anything
  EXPECT_EQ(app.outCount, 9);
  EXPECT_EQ(screenRow(24).substr(0, 29), "*** Outgoing MSG buffer full!");
  // Once one is acknowledged it makes room for the next, which carries number 1 again.
  processMonitorLine("TEST2>VEXA:N0CALL   :ack7");
  enter("TEST5", "j");
  EXPECT_EQ(app.outCount, 9);
  EXPECT_EQ(app.outMsgs[9], "TEST5    :j{1");
  EXPECT_EQ(app.outMsgs[7], "TEST3    :h{8");
}

// ---- the window, E and K ----

TEST_F(MessagesTest, WindowShowsOutgoingOverIncomingAndEAndKRemoveLines) {
  enter("TEST1", "one");
  enter("BLN1", "bulletin");
  processMonitorLine("TEST3>VEXA:N0CALL   :first in{1");
  processMonitorLine("TEST4>VEXA:N0CALL   :second in{2");
  EXPECT_EQ(screenRow(20), "To TEST1    :one");
  EXPECT_EQ(screenRow(21), "To BLN1     :bulletin");
  EXPECT_EQ(screenRow(22), "Fm TEST3    :first in");
  EXPECT_EQ(screenRow(23), "Fm TEST4    :second in");
  EXPECT_TRUE(app.messageScreenShown);

  processMonitorLine("TEST1>VEXA:N0CALL   :ack1");
  EXPECT_EQ(screenRow(20), "To TEST1    *ACK*");
  dispatchKey("E");  // the acknowledged line goes
  EXPECT_EQ(screenRow(20), "");
  EXPECT_EQ(screenRow(21), "To BLN1     :bulletin");
  dispatchKey("K");  // the oldest incoming line goes
  EXPECT_EQ(screenRow(21), "");
  EXPECT_EQ(screenRow(22), "To BLN1     :bulletin");
  EXPECT_EQ(screenRow(23), "Fm TEST4    :second in");
  dispatchKey("E");  // only a bulletin is left: E takes it
  EXPECT_EQ(app.outCount, 0);
  EXPECT_EQ(screenRow(22), "");

  // Without the window on screen E and K leave the lines alone.
  enter("TEST1", "two");
  app.messageScreenShown = false;
  dispatchKey("E");
  dispatchKey("K");
  EXPECT_EQ(app.outCount, 1);
  EXPECT_EQ(app.inCount, 1);
}

}  // namespace
