// The station on the air, run headless: the first beacon exchange on the script's port, and the
// digipeat check with the simulated TNC echoing (or not) the station's own packets.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

using SchedulerE2eTest = StationDirectoryTest;


TEST_F(SchedulerE2eTest, FirstBeaconExchangeOnTheScriptPort) {
  // The initialisation goes out first; then the TNC answers the beacon's Ctrl-C with its prompt.
  const auto run = runScript(dir,
                             "wait 4\nsent\ntncraw cmd:\\r\\n\nwait 8\nsent\nquit\n");
  const std::string out = run.output;
  const auto second = out.find("> ^C", out.find("> conv"));
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second),
            "> ^CMYCALL N0CALL\n"
            "> D\n"
            "> conv\n"
            "> @000000/VEXA 6.2a on line.\n"
            "> @151200/3500.00N/10600.00W-Home station\n"
            "> ?VEXA?\n")
      << out;
}

TEST_F(SchedulerE2eTest, DigipeatWarningOnlyWhenTheEchoIsMissing) {
  const struct {
    const char* tnc;
    bool warned;
  } cases[] = {{"sim", false}, {"sim:noecho", true}};
  for (const auto& c : cases) {
    const auto run = runScript(dir, "wait 40\nscreen\nquit\n", std::string("--tnc ") + c.tnc);
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 1u) << c.tnc;
    const bool warned =
        dumpRow(dumps[0], 25).find("VEXA did not see a DIGIpeat of your last packet") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.tnc << "\n" << dumps[0];
  }
}
