// The reuse of the one MonitorLine: a reset line reads as a fresh one, and keeps its buffers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "base/monitor_line.h"

namespace {

// The tuple holds references, so nothing is copied and it must not outlive the line. A field added
// to MonitorLine has to be added here and given a value in the test below, or a reset that forgets
// it goes unnoticed.
auto fields(const MonitorLine& m) {
  return std::tie(m.line, m.lineLength, m.sourceLength, m.sourceKey, m.destPrefix, m.colonPos, m.pathText,
                  m.infoText, m.typeChar, m.tenthChar, m.headerEnd, m.olderMade, m.olderFields, m.olderFrom,
                  m.olderText, m.olderName, m.commentText, m.scratch);
}

TEST(ResetMonitorLine, LeavesAFreshLineThatKeepsItsBuffers) {
  MonitorLine m;
  m.line = "N0CALL-9>APRS,WIDE1-1:!3512.34N/10643.21W>moving along the interstate today";
  m.lineLength = 77;
  m.sourceLength = 8;
  m.sourceKey = "N0CALL-9  ";
  m.destPrefix = "AP";
  m.colonPos = 22;
  m.pathText = "APRS,WIDE1-1";
  m.infoText = "!3512.34N/10643.21W>moving along the interstate today";
  m.typeChar = '!';
  m.tenthChar = 'N';
  m.headerEnd = 22;
  m.olderMade = true;
  // This is 5640, built from the same 22 and 8 as the header end and source length above.
  m.olderFields = 22 * 256 + 8;
  m.olderFrom = m.line;
  m.olderText = "!3512.34N/10643.21W>moving along the interstate today";
  m.olderName = "OBJECT";
  m.commentText = "moving along the interstate today";
  m.scratch = "N0CALL-9>APRS,WIDE1-1:!3512.34N/10643.21W>moving along the interstate today";
  // Taken once the long text is in, when the capacity is larger than that of a new string. A reset
  // that swapped in a fresh string would fail the last check.
  const size_t capacity = m.line.capacity();

  resetMonitorLine(m);
  const MonitorLine fresh;
  EXPECT_TRUE(fields(m) == fields(fresh));
  EXPECT_EQ(m.line.capacity(), capacity);
}

}  // namespace
