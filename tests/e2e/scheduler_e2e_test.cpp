// The station on the air, run headless: the first beacon exchange on the script's port, the
// digipeat check with the simulated TNC echoing (or not) the station's own packets, the
// announcement before a packet that goes out alone, and a moving own station on the map.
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

TEST_F(SchedulerE2eTest, APacketSentAloneIsAnnouncedFirst) {
  // A GATE path on VHF: every announcement draws the GATE warning over the map, so a fresh map
  // (the space bar) before the pass shows whether that pass announced its packet.
  const struct {
    const char* what;
    bool amtor;
    const char* before;  // until the pass before the one watched
    const char* after;   // the watched pass, which sends one packet
    const char* sent;
  } cases[] = {
      {"the position (8 s after the first exchange)", false, "wait 12\n", "wait 15\n",
       "> @151200/3500.00N/10600.00W-Home station\n"},
      {"the AMTOR beacon (242 s after the first)", true, "wait 200\n", "wait 50\n",
       "> \n> VEXA DE N0CALL /000000 VEXA 6.2a on line.\n> ^CT^CE"},
  };
  for (const auto& c : cases) {
    auto config = stationConfigLines("COM1:");
    config[14] = "RELAY,GATE";           // line 15: the path
    config[44] = c.amtor ? "-1 " : " 0 ";  // line 45: AMTOR
    writeFileLines(dir + "/CFIG62.VEX", config);
    const auto run = runScript(dir, std::string(c.before) + "sent\nkey Space\n" + c.after +
                                        "screen\n\nsent\nquit\n");
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 1u) << c.what << run.output;
    const std::string watched = run.output.substr(run.output.rfind("25|"));
    EXPECT_NE(watched.find(c.sent), std::string::npos) << c.what << "\n" << watched;
    EXPECT_EQ(dumpRow(dumps[0], 10), std::string(16, ' ') + " You have GATE included in your VHF path!  Every")
        << c.what << "\n" << dumps[0];
  }
}

TEST_F(SchedulerE2eTest, AMovingOwnStationIsPlottedAgainWhenItsPositionGoesOut) {
  const struct {
    const char* own;
    bool moves;
  } cases[] = {
      // 60 knots east, reported at start-up: dead reckoning carries it across the map.
      {"N0CALL    151200 @151200/3500.00N/10600.00W>090/060Mobile", true},
      {"N0CALL    151200 @151200/3500.00N/10600.00W-Home station", false},
  };
  for (const auto& c : cases) {
    auto config = stationConfigLines("COM1:");
    config[0] = c.own;
    writeFileLines(dir + "/CFIG62.VEX", config);
    const auto run = runScript(dir, "wait 10\nscreen\nwait 1800\nscreen\nquit\n");
    const auto dumps = screenDumps(run.output);
    ASSERT_EQ(dumps.size(), 2u) << c.own << run.output;
    // The own station's label on the centre row: where it started, and the last one printed.
    const size_t first = dumpRow(dumps[0], 12).find("N0CALL");
    const size_t last = dumpRow(dumps[1], 12).rfind("N0CALL");
    ASSERT_NE(first, std::string::npos) << dumps[0];
    ASSERT_NE(last, std::string::npos) << dumps[1];
    EXPECT_EQ(last > first + 5, c.moves) << c.own << "\n" << dumps[1];
  }
}
