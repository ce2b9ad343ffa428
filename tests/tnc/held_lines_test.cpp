// Monitor lines that arrive while the program waits for a command reply are kept for the
// dispatcher instead of being taken as the reply.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

using HeldLinesTest = HeadlessTncTest;

TEST_F(HeldLinesTest, ReplyPassesMonitorLinesToTheDispatcher) {
  // The prompt has no line end of its own, so the second monitor line is glued to it: the reply
  // must stop after "cmd:" and the rest be held as a separate line, behind the one that came
  // first.
  scriptInput(1) = "K1ABC>VEXA,RELAY*:>status\r\ncmd:W2XYZ-9>VEXA:!3500.00N/10600.00W>\r\n";
  EXPECT_EQ(readTncReply(1), "cmd:");
  EXPECT_TRUE(tncLineBuffered());
  EXPECT_EQ(readTncLine(1), "K1ABC>VEXA,RELAY*:>status");
  EXPECT_EQ(readTncLine(1), "W2XYZ-9>VEXA:!3500.00N/10600.00W>");
  EXPECT_FALSE(tncLineBuffered());
}

TEST_F(HeldLinesTest, CommandRepliesAreNotMonitorLines) {
  // None of these has the ">" that follows a sender's call; "cmd:" shows that a colon alone must
  // not mark a monitor line.
  const char* replies[] = {"cmd:", "MYCALL was N0CALL", "UNPROTO VEXA VIA RELAY", "?EH", ""};
  for (const char* reply : replies) {
    scriptInput(1) = std::string(reply) + "\r\n";
    EXPECT_EQ(readTncReply(1), reply);
    EXPECT_TRUE(app.heldTncLines.empty()) << reply;
  }
}

TEST_F(HeldLinesTest, ASilentTncAfterAMonitorLineGivesAnEmptyReply) {
  scriptInput(1) = "K1ABC>VEXA:>only traffic\r\n";
  const float start = clockSeconds();
  EXPECT_EQ(readTncReply(1), "");
  // Barely more than the 1 s asked for, so holding a monitor line must not start the wait afresh.
  EXPECT_LE(clockSeconds() - start, 1.2f);
  EXPECT_EQ(readTncLine(1), "K1ABC>VEXA:>only traffic");
}

TEST_F(HeldLinesTest, HeldLinesStayWithinTheBufferSize) {
  for (int i = 0; i < 100; ++i) {
    // Texts of 58 or 59 characters, 5890 in all without line ends, pile up because nothing takes
    // them out during the loop.
    scriptInput(1) = "K1ABC>VEXA:>line " + std::to_string(i) + std::string(40, 'x') + "\r\n";
    readTncReply(0.1f);
  }
  EXPECT_LE(app.heldTncLines.size(), static_cast<size_t>(kTncBufferSize));
  // Making room must not cut off the end of the newest line.
  EXPECT_EQ(app.heldTncLines.back(), '\r');
  EXPECT_EQ(readTncLine(1).substr(0, 12), "K1ABC>VEXA:>");  // a whole line, the oldest kept
}
