// The dispatcher end to end: the real program, run headless on a script, gets a burst of monitor
// lines in one read from its TNC port (as a 9600-baud TNC delivers them) and must handle every
// line at once, not only the first; a packet split across two reads is joined.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {



using DispatcherE2eTest = StationDirectoryTest;

TEST_F(DispatcherE2eTest, BurstInOneReadIsHandledAtOnce) {
  std::string script = "clock 2026-01-15 12:00:00\nwait 60\n";  // past the TNC set-up
  // Five packets in one delivery, and a sixth split across two deliveries.
  script +=
      "tncraw TEST1>VEXA,RELAY*:!3512.34N/10643.21W-Home of test1\\r\\n"
      "TEST2>BEACON:>status of test2\\r\\n"
      "TEST3>VEXA:@151158/3510.00N/10610.00W>090/045 mobile test3\\r\\n"
      "TEST4>XYZ:not for this station\\r\\n"
      "TEST5>VEXA:TORNADO  *151159/3520.00N/10620.00W!Funnel\\r\\n"
      "TEST6>VEXA:>first ha\n";
  script += "wait 0.1\ntncraw lf and second half\\r\\n\n";
  script += "wait 0.5\nkey L\nscreen\nkey P\nscreen\nquit\n";
  const ScriptResult result = runScript(dir, script);
  const std::vector<std::string> dumps = screenDumps(result.output);
  ASSERT_EQ(dumps.size(), 2u) << result.output;

  const std::string& latest = dumps[0];
  EXPECT_EQ(dumpRow(latest, 7), "TEST1     151200 Home of test1");
  EXPECT_EQ(dumpRow(latest, 8), "TEST2     151200 >status of test2");
  EXPECT_EQ(dumpRow(latest, 9), "TEST3     151200 @151158/mobile test3");
  EXPECT_EQ(dumpRow(latest, 10).substr(0, 31), "TEST5     151200 *151159/Funnel");
  EXPECT_EQ(dumpRow(latest, 11), "TEST6     151200 >first half and second half");
  EXPECT_EQ(latest.find("TEST4"), std::string::npos);

  const std::string& posits = dumps[1];
  EXPECT_EQ(dumpRow(posits, 7), "TEST1     151200 !******/3512.34N/10643.21W-Home of test1");
  EXPECT_EQ(dumpRow(posits, 8), "TEST3     151200 @151158/3510.00N/10610.00W>090/045 mobile test3");
  EXPECT_EQ(dumpRow(posits, 9).substr(0, 50), "TORNADO   151200 *151159/3520.00N/10620.00W!Funnel");
}

}  // namespace
