// The terminals and the path table through the real program: a connect notice opens connected
// mode, the ways out of the TNC terminal, the idle limit, the GPS terminal's DTR line (on the
// script's port and on a real pseudo-terminal), the second-port terminal, and a path saved,
// listed, chosen and kept in the configuration.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/pty_peer.h"
#include "support/test_support.h"

using TerminalE2eTest = StationDirectoryTest;

namespace {

constexpr int kHfLine = 17;
constexpr int kGpsOnAuxLine = 18;
constexpr int kSpmLine = 20;

// Transmissions off (CONTROLS X) and the start-up's bytes drained, so that `sent` shows only what
// follows.
const std::string kQuietStart = "key C\nkey X\nwait 12\nsent\n";
const std::string kConnect = "tnc *** CONNECTED to N5XYZ\n";

const char* const kEnterLines[] = {"> ^CFLOW on", "> BK off", "> Echo ON"};
const char* const kLeaveLines[] = {"> ^CEcho OFF", "> FLOW off", "> MCON off", "> D", "> CONV"};

std::string lines(const char* const* first, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += std::string(first[i]) + "\n";
  return s;
}
const std::string kEntered = lines(kEnterLines, 3);
const std::string kLeft = lines(kLeaveLines, 5);

// The output of a run after its first `sent` (the drained start-up).
std::string afterStart(const std::string& dir, const std::string& script) {
  const auto drained = runScript(dir, kQuietStart + "quit\n");
  const auto run = runScript(dir, kQuietStart + script + "quit\n");
  EXPECT_EQ(run.output.substr(0, drained.output.size()), drained.output);
  return run.output.substr(drained.output.size());
}

}  // namespace

TEST_F(TerminalE2eTest, AConnectNoticeOpensConnectedModeAndEscGivesMonitoringBack) {
  const std::string out = afterStart(dir, kConnect +
                                              "wait 1\nsent\n"
                                              "tnc Hello from N5XYZ\ntncraw second line\nwait 1\n"
                                              "type ok\nkey Backspace\ntncraw \\\\\nwait 1\nscreen\n"
                                              "key Esc\nwait 1\nsent\nscreen\n");
  EXPECT_EQ(out.substr(0, kEntered.size() + 4), kEntered + "> K\n");
  const auto dumps = screenDumps(out);
  ASSERT_EQ(dumps.size(), 2u) << out;
  // The notice stays on top; the other station's text follows; the local Backspace erased the
  // last character and the TNC's backslash echo of it is not shown.
  EXPECT_EQ(dumpRow(dumps[0], 1), "*** CONNECTED to N5XYZ");
  EXPECT_EQ(dumpRow(dumps[0], 3), "Hello from N5XYZ");
  EXPECT_EQ(dumpRow(dumps[0], 4), "second lin");
  EXPECT_EQ(dumpRow(dumps[0], 25),
            "****** VEXA monitoring is disabled.      To return to VEXA, hit ESCAPE  ******");
  // Typed keys went to the other station as they were; Esc disconnects and restores the TNC.
  EXPECT_NE(out.find("> ok^H^CEcho OFF\n> FLOW off\n> MCON off\n> D\n> CONV\n"), std::string::npos)
      << out;
  EXPECT_EQ(dumpRow(dumps[1], 1), "VEXA HAS RESUMED PROCESSING...");
  EXPECT_EQ(dumpRow(dumps[1], 23), "Enter next VEXA command...");
}

TEST_F(TerminalE2eTest, ALongContactScrollsBelowTheNoticeRow) {
  std::string script = kConnect + "wait 1\n";
  for (int i = 1; i <= 30; ++i) script += "tnc line " + std::to_string(i) + "\n";
  const std::string out = afterStart(dir, script + "wait 1\nscreen\n");
  const auto dumps = screenDumps(out);
  ASSERT_EQ(dumps.size(), 1u) << out;
  // 30 lines from row 3 on: rows 1 to 23 hold lines 8 to 30, row 24 the line being written.
  EXPECT_EQ(dumpRow(dumps[0], 1), "line 8");
  EXPECT_EQ(dumpRow(dumps[0], 23), "line 30");
  EXPECT_EQ(dumpRow(dumps[0], 24), "");
  EXPECT_EQ(dumpRow(dumps[0], 25),
            "****** VEXA monitoring is disabled.      To return to VEXA, hit ESCAPE  ******");
}

TEST_F(TerminalE2eTest, AltXLeavesQuietlyAndTheProgramMonitorsAgain) {
  const std::string out = afterStart(dir, kConnect +
                                              "wait 1\nsent\nkey Alt-X\nwait 1\nsent\n"
                                              "tnc N5XYZ>VEXA:>back on the list\nwait 1\n"
                                              "key L\nwait 1\nscreen\n");
  EXPECT_EQ(out.substr(0, kEntered.size() + 4), kEntered + "> K\n");
  const auto dumps = screenDumps(out);
  ASSERT_EQ(dumps.size(), 1u) << out;
  EXPECT_EQ(out.substr(kEntered.size() + 4, out.find("01|") - kEntered.size() - 4), "");
  EXPECT_NE(dumps[0].find("back on the list"), std::string::npos) << dumps[0];
}

TEST_F(TerminalE2eTest, NoKeyAndNoByteForTheIdleLimitClosesTheTerminal) {
  const struct {
    bool hf;
    const char* script;  // after the connect; `sent` once before the limit, once after it
  } cases[] = {
      {false, "wait 239\nsent\nwait 2\nsent\n"},
      {true, "wait 359\nsent\nwait 2\nsent\n"},
      // A received line and a key each start the wait again.
      {false, "wait 200\ntnc are you there?\nwait 200\nsent\nwait 41\nsent\n"},
      {false, "wait 200\nkey y\nwait 200\nsent\nwait 41\nsent\n"},
  };
  for (const auto& c : cases) {
    writeStationConfig(dir, {{kHfLine, c.hf ? "-1 " : " 0 "}});
    const std::string out = afterStart(dir, kConnect + "wait 1\nsent\n" + c.script);
    const std::string entered = kEntered + "> K\n";
    ASSERT_EQ(out.substr(0, entered.size()), entered) << c.script;
    const std::string rest = out.substr(entered.size());
    // The typed key shows at the `sent` before the limit.
    const bool typed = std::string(c.script).find("key y") != std::string::npos;
    EXPECT_EQ(rest, (typed ? "> y\n" : "") + kLeft) << c.script;
  }
}

TEST_F(TerminalE2eTest, TheCommMenuOpensTheTncTheGpsOrTheSecondPort) {
  // T and Enter: the TNC terminal on its command-mode banner.
  for (const char* key : {"T", "Enter"}) {
    const std::string out = afterStart(dir, "key O\nkey C\nkey " + std::string(key) +
                                                "\nwait 1\nsent\nmodem\nscreen\n"
                                                "key Esc\nwait 1\nsent\n");
    EXPECT_EQ(out.substr(0, kEntered.size() + 18), kEntered + "modem DTR 1 RTS 1\n") << key;
    const auto dumps = screenDumps(out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumpRow(dumps[0], 1), "Entering CMD: mode...") << key;
    EXPECT_NE(out.find(kLeft), std::string::npos) << key;
  }
  // G in single-port mode: the GPS behind the TNC port, DTR low until the terminal is left.
  writeStationConfig(dir, {{kSpmLine, "-1 "}});
  std::string out = afterStart(dir, "modem\nkey O\nkey C\nkey G\nwait 1\nsent\nmodem\nscreen\n"
                                    "key Esc\nwait 1\nmodem\n");
  EXPECT_EQ(out.substr(0, 18), "modem DTR 1 RTS 1\n");
  EXPECT_NE(out.find(kEntered + "modem DTR 0 RTS 1\n"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 18), "modem DTR 1 RTS 1\n");
  ASSERT_EQ(screenDumps(out).size(), 1u);
  EXPECT_EQ(dumpRow(screenDumps(out)[0], 1), "Entering HSP: mode...");

  // G without it, and any other answer: the second-port terminal, refused without a device there.
  writeStationConfig(dir);
  out = afterStart(dir, "key O\nkey C\nkey G\nwait 1\nscreen\nsent\n");
  ASSERT_EQ(screenDumps(out).size(), 1u);
  EXPECT_EQ(dumpRow(screenDumps(out)[0], 23), " COMM port not activated for that device...");
  EXPECT_EQ(out.find("> "), std::string::npos) << out;
}

TEST_F(TerminalE2eTest, TheSecondPortTerminalTalksToTheGps) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}});
  const std::string out = afterStart(dir,
                                     "key O\nkey C\nkey W\nwait 1\n"
                                     "aux $PGRMO,,2*75\nwait 1\ntype $PGRMI\nscreen\nkey Enter\n"
                                     "type next\nwait 1\nscreen\nauxsent\nkey Esc\nwait 1\nscreen\n");
  const auto dumps = screenDumps(out);
  ASSERT_EQ(dumps.size(), 3u) << out;
  const auto echoRow = [](const std::string& typed) {
    return typed + std::string(40 - typed.size(), ' ') + "[ ***  Hit ESC to return to VEXA *** ]";
  };
  EXPECT_EQ(dumpRow(dumps[0], 1), "$PGRMO,,2*75");
  EXPECT_EQ(dumpRow(dumps[0], 25), echoRow("$PGRMI"));
  EXPECT_EQ(dumpRow(dumps[1], 24), "$PGRMI");
  EXPECT_EQ(dumpRow(dumps[1], 25), echoRow("next"));
  EXPECT_NE(out.find("aux> $PGRMI\naux> ^Jnext\n"), std::string::npos) << out;  // Enter adds LF
  EXPECT_EQ(dumpRow(dumps[2], 1), "Enter next VEXA command...");
}

TEST_F(TerminalE2eTest, APathSavedUnderThreeIsListedChosenAndKeptInTheConfiguration) {
  writeStationConfig(dir, {{15, "WIDE2-2,N0ABC"}, {47, "N:RELAY"}});
  const std::string out = afterStart(dir,
                                     "key O\nkey D\nkey V\nkey 3\nwait 1\nscreen\n"
                                     "key O\nkey D\nkey L\nwait 1\nscreen\nsent\n"
                                     "key O\nkey D\nkey 3\nwait 1\nsent\n"
                                     "key O\nkey D\nkey E\nwait 1\nsent\nscreen\n"
                                     "key Alt-S\nkey S\nline\nwait 1\n");
  const auto dumps = screenDumps(out);
  ASSERT_EQ(dumps.size(), 3u) << out;
  EXPECT_EQ(dumpRow(dumps[0], 23), " LOADED 3:WIDE2-2,N0ABC");
  EXPECT_EQ(dumpRow(dumps[1], 2), "   DIGIPEATER PATHS SAVED");
  EXPECT_EQ(dumpRow(dumps[1], 4), "N:RELAY");
  EXPECT_EQ(dumpRow(dumps[1], 5), "3:WIDE2-2,N0ABC");
  EXPECT_EQ(dumpRow(dumps[1], 6), "");
  // Saving and listing sent nothing; choosing 3 sent its path; E (no entry) sent nothing.
  const size_t listEnd = out.find(dumps[1]) + dumps[1].size();
  EXPECT_EQ(out.substr(listEnd, out.find(dumps[2], listEnd) - listEnd),
            "> ^CUNPROTO VEXA VIA WIDE2-2,N0ABC\n> conv\n");
  EXPECT_EQ(dumpRow(dumps[2], 23),
            " NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.");
  std::vector<std::string> config;
  std::istringstream in(readFileBytes(dir + "/CFIG62.VEX"));
  for (std::string line; std::getline(in, line);) config.push_back(line);
  ASSERT_GE(config.size(), 59u);
  EXPECT_EQ(config[46], "N:RELAY\r");
  EXPECT_EQ(config[52], "3:WIDE2-2,N0ABC\r");  // line 53: entry 7
}

TEST(TerminalPtyE2eTest, TheGpsTerminalHoldsDtrLowOnARealPort) {
  const std::string dir = makeTempDir();
  std::vector<std::string> config = stationConfigLines("COM1:");
  config[kSpmLine - 1] = "-1 ";
  writeFileLines(dir + "/CFIG62.VEX", config);
  writeFileLines(dir + "/script", {"wait 2", "modem", "key O", "key C", "key G", "wait 1", "modem",
                                   "key Esc", "wait 1", "modem", "quit"});
  PtyPeer gps;
  ASSERT_TRUE(gps.open());
  const std::string link = dir + "/ttyTNC";
  gps.linkAs(link);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    freopen("/dev/null", "r", stdin);
    freopen((dir + "/stdout.txt").c_str(), "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(VEXA_BINARY, VEXA_BINARY, "--headless", "--realtime", "--dir", dir.c_str(), "--script",
          (dir + "/script").c_str(), "--tnc", link.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string received;
  int status = -1;
  // A deadline of about 30 s for the run of about 5 s (slower under the sanitizers and load).
  for (int i = 0; i < 1500; ++i) {
    received += gps.readAll(20);
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (i == 1499) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  received += gps.readAll(50);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream outFile(dir + "/stdout.txt");
  const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(out, "modem DTR 1 RTS 1\nmodem DTR 0 RTS 1\nmodem DTR 1 RTS 1\n");
  const std::string entered = "\x03" "FLOW on\rBK off\rEcho ON\r";
  const std::string left = "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r";
  const size_t at = received.find(entered);
  ASSERT_NE(at, std::string::npos) << visible(received);
  EXPECT_NE(received.find(left, at), std::string::npos) << visible(received);
  std::filesystem::remove_all(dir);
}
