// Messages end to end: the real program, run headless on a script, takes a message with the S key,
// sends it in today's form, repeats it on the growing interval until the ack arrives, keeps one
// line per station on the air, numbers its messages 1 to 9 and round again, answers the messages
// it receives (again for a duplicate, once more 30 s later, with "rej" when its window is full),
// shows bulletins on the B screen, and gets its acks from the simulated TNC.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

class MessagesE2eTest : public StationDirectoryTest {
 protected:
  // The configuration with another "Maximum time period between packets" (line 14).
  void setMaximumPeriod(int seconds) {
    auto lines = stationConfigLines("COM1:");
    lines[13] = " " + std::to_string(seconds) + " , Maximum time period between packets";
    writeFileLines(dir + "/CFIG62.VEX", lines);
  }
};

// The script lines that let `seconds` pass one at a time, each second's sent bytes followed by a
// `modem` line that marks the second's end.
std::string secondBySecond(int seconds) {
  std::string script;
  for (int i = 0; i < seconds; ++i) script += "wait 1\nsent\nmodem\n";
  return script;
}

// The seconds (counted by the marks since `startMark`) in which the output shows `line`.
std::vector<int> secondsOf(const std::string& output, const std::string& line, int startMark = 0) {
  std::vector<int> seconds;
  std::istringstream in(output);
  std::string text;
  int marks = 0;
  while (std::getline(in, text)) {
    if (text.rfind("modem ", 0) == 0) ++marks;
    else if (text == line && marks >= startMark) seconds.push_back(marks - startMark);
  }
  return seconds;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(MessagesE2eTest, AMessageIsRepeatedOnTheGrowingIntervalUntilItsAck) {
  setMaximumPeriod(60);
  std::string script = "wait 4\nsent\nkey S\nline n0abc\nline hello from the test\n";
  script += secondBySecond(230);
  script += "tnc N0ABC>VEXA,RELAY*::N0CALL   :ack1\n";
  script += secondBySecond(200);
  script += "screen\nquit\n";
  const auto run = runScript(dir, script);
  const std::string packet = "> :N0ABC    :hello from the test{1";

  // Sent at once, then after 14, 23, 36.5, 56.75 s and then every 60 s, each counted from the
  // send before it and made at the first transmit pass after it fell due.
  const auto sends = secondsOf(run.output, packet);
  ASSERT_GE(sends.size(), 6u) << run.output;
  EXPECT_EQ(sends[0], 0);
  const double intervals[] = {14, 23, 36.5, 56.75, 60};
  for (size_t i = 1; i < 6; ++i) {
    const double gap = sends[i] - sends[i - 1];
    EXPECT_GE(gap, intervals[i - 1] - 1) << "send " << i;
    EXPECT_LE(gap, intervals[i - 1] + 7) << "send " << i;
  }
  // Nothing after the ack, which marks the line in the window.
  EXPECT_TRUE(secondsOf(run.output, packet, 230).empty());
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 23), "To N0ABC    *ACK*  from the test");
  EXPECT_EQ(dumpRow(dumps[0], 1).find(" M", 59), std::string::npos);  // nothing pending any more
}

TEST_F(MessagesE2eTest, OneLinePerStationOnTheAirAndTheNextAtOnceAfterTheAck) {
  std::string script = "wait 4\nsent\n";
  script += "key S\nline N0ABC\nline first\n";
  script += "key S\nkey Enter\nline second\n";  // Enter keeps the addressee
  script += "key S\nline N0XYZ\nline other\n";
  script += "wait 1\nsent\n";                     // marker 1: first and other at once
  script += "wait 20\nsent\n";                    // marker 2: both repeated, still not second
  script += "tnc N0ABC>VEXA::N0CALL   :ack1\nwait 1\nsent\n";       // marker 3: second at once
  script += "tnc N0ABC>VEXA::N0CALL   :ack1\nwait 12\nsent\nmodem\n";  // marker 4: a stale ack
  script += "wait 8\nsent\nscreen\nquit\n";                         // marker 5: second after 14 s
  const auto run = runScript(dir, script);
  const std::string all = run.output;
  const std::string first = "> :N0ABC    :first{1\n", second = "> :N0ABC    :second{2\n",
                    other = "> :N0XYZ    :other{3\n";
  // Before the ack: first and other, twice each; second never.
  const size_t ackAt = all.find("> :N0ABC    :second{2");
  ASSERT_NE(ackAt, std::string::npos) << all;
  const std::string upToSecond = all.substr(0, ackAt);
  EXPECT_EQ(count(upToSecond, first), 2u) << all;
  EXPECT_EQ(count(upToSecond, other), 2u) << all;
  // The second goes out once at the ack, not again 12 s later (a stale ack changes nothing) and
  // again once its interval of 8 grew to 14.
  const std::string fromSecond = all.substr(ackAt);
  EXPECT_EQ(count(fromSecond, second), 2u) << all;
  EXPECT_EQ(count(fromSecond.substr(0, fromSecond.find("modem ")), second), 1u) << all;
  EXPECT_EQ(count(fromSecond, first), 0u) << all;
  const auto dumps = screenDumps(all);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 21), "To N0ABC    *ACK*");
  EXPECT_EQ(dumpRow(dumps[0], 22), "To N0ABC    :second");
  EXPECT_EQ(dumpRow(dumps[0], 23), "To N0XYZ    :other");
}

TEST_F(MessagesE2eTest, TheTenthMessageCarriesNumberOneAgain) {
  std::string script = "wait 4\n";
  for (int i = 1; i <= 9; ++i) script += "key S\nline N0A" + std::to_string(i) + "\nline note " + std::to_string(i) + "\n";
  script += "tnc N0A1>VEXA::N0CALL   :ack1\nwait 1\nsent\n";
  script += "key S\nline N0B1\nline the tenth\nwait 1\nsent\nscreen\nquit\n";
  const auto run = runScript(dir, script);
  EXPECT_NE(run.output.find("> :N0A9     :note 9{9\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("> :N0B1     :the tenth{1\n"), std::string::npos) << run.output;
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  // The acknowledged line made room: nine lines, the tenth at the bottom.
  EXPECT_EQ(dumpRow(dumps[0], 15), "To N0A2     :note 2");
  EXPECT_EQ(dumpRow(dumps[0], 23), "To N0B1     :the tenth");
}

TEST_F(MessagesE2eTest, AReceivedMessageIsAnsweredAtOnceAndADuplicateAgainAndLater) {
  const std::string message = "tnc TEST1>VEXA,RELAY*:N0CALL   :are you there?{7\n";
  std::string script = "wait 12\nsent\n" + message + "wait 1\nsent\nscreen\n" + message;
  script += secondBySecond(40);
  script += "tnc TEST2>VEXA::N0CALL   :today's form{12\nwait 1\nsent\nquit\n";
  const auto run = runScript(dir, script);
  // At once for the message, at once for the duplicate, and once more 30 s after the duplicate
  // (at the first housekeeping pass after that).
  const auto acks = secondsOf(run.output, "> :TEST1    :ack7");
  ASSERT_EQ(acks.size(), 3u) << run.output;
  EXPECT_EQ(acks[0], 0);
  EXPECT_EQ(acks[1], 0);
  EXPECT_GE(acks[2], 30);
  EXPECT_LE(acks[2], 36);
  EXPECT_NE(run.output.find("> :TEST2    :ack12\n"), std::string::npos) << run.output;
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 23), "Fm TEST1    :are you there?");
}

TEST_F(MessagesE2eTest, AFullWindowAnswersRej) {
  std::string script = "wait 12\n";
  for (int i = 1; i <= 22; ++i)
    script += "tnc TEST" + std::to_string(i) + ">VEXA:N0CALL   :message " + std::to_string(i) + "{" +
              std::to_string(i % 10) + "\n";
  script += "wait 6\nsent\n";  // every answer waits 0.2 s behind its announcement
  script += "tnc TEST23>VEXA:N0CALL   :one too many{5\nwait 2\nsent\nscreen\nquit\n";
  const auto run = runScript(dir, script);
  EXPECT_NE(run.output.find("> :TEST22   :ack2\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("> :TEST23   :rej5\n"), std::string::npos) << run.output;
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 2), "Fm TEST1    :message 1");
  EXPECT_EQ(dumpRow(dumps[0], 23), "Fm TEST22   :message 22");
}

TEST_F(MessagesE2eTest, BulletinsOfTwoSendersOnTheBScreen) {
  std::string script = "wait 12\n";
  script += "tnc W0ZZZ>VEXA,RELAY*:BLN1     :Hamfest Saturday at 8{1\n";
  script += "tnc K0ABC>VEXA::BLN2     :Net moved to 146.52\n";
  script += "tnc K0ABC>VEXA::BLN1     :Severe weather net tonight\n";
  script += "tnc W0ZZZ>VEXA,RELAY*:BLN1     :Hamfest Saturday at 9, not 8{2\n";  // resent, changed
  script += "wait 1\nkey B\nscreen\nsent\nquit\n";
  const auto run = runScript(dir, script);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 4), "0ABC>BLN1:Severe weather net tonight");
  EXPECT_EQ(dumpRow(dumps[0], 5), "0ABC>BLN2:Net moved to 146.52");
  EXPECT_EQ(dumpRow(dumps[0], 6), "");
  EXPECT_EQ(dumpRow(dumps[0], 7), "0ZZZ>BLN1:Hamfest Saturday at 9, not 8");
  EXPECT_EQ(dumpRow(dumps[0], 8), "");
  EXPECT_EQ(run.output.find(":ack"), std::string::npos);  // bulletins get no answer
}

TEST_F(MessagesE2eTest, TheSimulatedTncAcknowledgesWhatTheStationSends) {
  const auto run = runScript(dir, "wait 4\nkey S\nline W0DEMO\nline hello demo\nwait 60\nscreen\nquit\n",
                             "--tnc sim:noecho");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 23), "To W0DEMO   *ACK*  demo");
  const std::string log = readFileBytes(dir + "/SIMTNC.LOG");
  EXPECT_EQ(count(log, "N0CALL>VEXA,RELAY::W0DEMO   :hello demo{1"), 1u) << log;
}

}  // namespace
