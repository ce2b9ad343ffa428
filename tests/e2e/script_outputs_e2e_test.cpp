// The script runner's outputs beside `sent`: the tones heard (`tones`), the bytes sent on the
// second port (`auxsent`) and the TNC port's modem lines (`modem`), through the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "support/test_support.h"

using ScriptOutputsE2eTest = StationDirectoryTest;

namespace {

constexpr int kBeepsOffLine = 39;
constexpr int kGpsOnAuxLine = 18;
constexpr int kDgpsLine = 29;

std::vector<std::string> outputLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(ScriptOutputsE2eTest, OwnBeaconSoundsItsToneUnlessBeepsAreOff) {
  // The beacon exchange after start-up: every transmission is announced by 3000 Hz for one tick.
  const std::regex form(R"(tone \d+ \d+(\.\d+)? \d+\.\d\d)");
  for (const bool beepsOff : {false, true}) {
    writeStationConfig(dir, {{kBeepsOffLine, beepsOff ? "-1 " : " 0 "}});
    const auto run = runScript(dir, "wait 4\ntones\ntncraw cmd:\\r\\n\nwait 8\ntones\nquit\n");
    const auto lines = outputLines(run.output);
    if (beepsOff) {
      EXPECT_TRUE(lines.empty()) << run.output;
      continue;
    }
    bool beaconTone = false;
    for (const auto& line : lines) {
      EXPECT_TRUE(std::regex_match(line, form)) << line;
      double start = 0;
      if (std::sscanf(line.c_str(), "tone 3000 1 %lf", &start) == 1 && start >= 4 && start < 12)
        beaconTone = true;
    }
    EXPECT_TRUE(beaconTone) << run.output;
  }
}

TEST_F(ScriptOutputsE2eTest, TonesSinceTheLastTonesWithTheirQueuedStartTimes) {
  // Transmissions off, so only the heard packets sound. A new beacon beeps unless beeps are off;
  // the connect notice plays its nine tones in any case, each behind the one before (3 ticks).
  const struct {
    bool beepsOff;
    const char* beaconTones;
  } cases[] = {{false, "tone 1200 3 12.00\n"}, {true, ""}};
  for (const auto& c : cases) {
    writeStationConfig(dir, {{kBeepsOffLine, c.beepsOff ? "-1 " : " 0 "}});
    const std::string drained = "key C\nkey X\nwait 12\ntones\n";
    const auto before = runScript(dir, drained + "quit\n");
    const auto run = runScript(dir, drained +
                                        "tnc TEST1>VEXA:Hello world\nwait 1\ntones\ntones\n"
                                        "tnc *** CONNECTED to TEST1\nwait 1\ntones\nquit\n");
    ASSERT_EQ(run.output.substr(0, before.output.size()), before.output);
    EXPECT_EQ(run.output.substr(before.output.size()),
              std::string(c.beaconTones) +
                  "tone 200 3 13.00\ntone 700 3 13.16\ntone 1500 3 13.33\n"
                  "tone 200 3 13.49\ntone 700 3 13.66\ntone 1500 3 13.82\n"
                  "tone 200 3 13.99\ntone 700 3 14.15\ntone 1500 3 14.32\n")
        << c.beepsOff;
  }
}

TEST_F(ScriptOutputsE2eTest, TonesAfterTheProgramEndedStillPrint) {
  // The quit sequence beeps before its beacon question; the run ends on the answer.
  const auto run = runScript(dir, "wait 3\ntones\nkey Q\nkey Q\nline\nwait 2\ntones\n");
  EXPECT_EQ(run.exitStatus, 0);
  const auto lines = outputLines(run.output);
  ASSERT_FALSE(lines.empty()) << run.output;
  EXPECT_EQ(lines.back(), "tone 800 4 3.00") << run.output;
}

TEST_F(ScriptOutputsE2eTest, DgpsCorrectionsGoToTheSecondPortWhileDgpsIsOn) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}, {kDgpsLine, "-1 "}});
  const auto run = runScript(dir,
                             "wait 3\nauxsent\n"
                             "tnc N5XYZ>DGPS,RELAY*:$GPRTC,1,2,3\\x01end\n"
                             "tnc N5XYZ>DGPS,RELAY*:second correction\n"
                             "wait 1\nauxsent\nauxsent\n"
                             "key Alt-S\nkey G\nkey D\nwait 1\n"  // GPS OPTIONS, DGPS off
                             "tnc N5XYZ>DGPS,RELAY*:third correction\nwait 1\nauxsent\nsent\nquit\n");
  std::string aux;
  for (const auto& line : outputLines(run.output)) {
    if (line.rfind("aux> ", 0) == 0) aux += line + "\n";
    else EXPECT_EQ(line.find("correction"), std::string::npos) << line;  // not among the TNC's bytes
  }
  EXPECT_EQ(aux, "aux> $GPRTC,1,2,3^Aend\naux> second correction\n") << run.output;
}

TEST_F(ScriptOutputsE2eTest, SharedPortSwitchDropsDtrForTheGps) {
  // SETUP, GPS OPTIONS, HSP: the TNC port's DTR goes low for the GPS sentences, then up again
  // with RTS; the lines as last set still print after the program ended.
  const auto run = runScript(dir,
                             "wait 3\nmodem\n"
                             "key Alt-S\nkey G\nkey H\nwait 1\nmodem\nwait 2\nmodem\n"
                             "key Q\nkey Q\nline\nwait 2\nmodem\n");
  EXPECT_EQ(run.output,
            "modem DTR 1 RTS 1\n"
            "modem DTR 0 RTS 1\n"
            "modem DTR 1 RTS 1\n"
            "modem DTR 1 RTS 1\n");
}
