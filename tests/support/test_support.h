// Shared helpers of the tests: a headless platform with a fresh AppState and a temporary station
// directory per test, queued keys, screen rows, and running the real program on a script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Starts the headless platform (once per process), resets AppState and the console, and gives each
// test its own empty station directory. The error handler records codes into app.lastErrorCode
// unless a test installs errorTrap itself.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir;  // the station directory of this test
};

// The same with a TNC on the script's loopback port, whose bytes the test gives through
// scriptInput(1) and reads back through scriptOutput(1).
class HeadlessTncTest : public HeadlessTest {
 protected:
  void SetUp() override;
};

// The headless test with a station on the lists: the clock's stamps at day 15, 12:00 and the own
// position and beacon records of N0CALL in entry 0 of the P-list and LATEST.
class StationListTest : public HeadlessTest {
 protected:
  void SetUp() override;
};

// A station's P-list record, right-trimmed, or "(none)" when it is not listed.
std::string positOf(const std::string& key);
// A station's LATEST text (columns 18 on), right-trimmed, or "(none)".
std::string latestOf(const std::string& key);

// A station directory of its own with a complete configuration (TNC on COM1:, which a script run
// makes the script's port), for tests that run the real program on a script.
class StationDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir;
};

// Queues keys: each character of text as one key press.
void typeKeys(const std::string& text);
// Queues a text followed by Enter.
void typeLine(const std::string& text);
// Queues one key by its script name ("Enter", "Alt-S", "F3", ...).
void pressKey(const std::string& name);
// The text of a screen row, right-trimmed.
std::string screenRow(int row);
// Writes a file into a directory (lines joined with CR LF).
void writeFileLines(const std::string& path, const std::vector<std::string>& lines);
std::string readFileBytes(const std::string& path);
// The lines of a text file, CR LF or LF, line ends left out (none for a missing file).
std::vector<std::string> readFileLines(const std::string& path);
// The lines of a complete configuration file: call N0CALL at 35 N 106 W, the TNC on the given
// port (NONE: no TNC; the script's port in a script run), the view there at 64 miles, beacons
// shown, local clock.
std::vector<std::string> stationConfigLines(const std::string& tncPort = "NONE");
// Writes the configuration of stationConfigLines("COM1:") (the script's port in a script run) into
// the directory's CFIG62.VEX, with some of its lines (1-based numbers) replaced.
void writeStationConfig(const std::string& dir, const std::vector<std::pair<int, std::string>>& changes = {});
// A map set of one empty world map (MAPS/WORLD.MAP, no lines) in the directory's MAPLIST.VEX (view
// 35 N 106 W, 64 miles), for tests that need a map on screen but none of its drawing.
void writeEmptyWorldMap(const std::string& dir);
// Looks at the TNC port as the main loop does, real time passing, until the condition holds (at
// most about 2 s): a loopback peer's bytes and connection come in meanwhile.
void pumpTncUntil(const std::function<bool()>& condition);
// Lets virtual time pass in main-loop steps of 0.05 s, the TNC port looked at after each.
void runTncFor(double seconds);
// A new empty temporary directory.
std::string makeTempDir();
// CPU seconds (user + system) a process has used so far, from /proc; -1 when it is gone.
double cpuSeconds(int pid);

// Runs the built program headless on a script in a station directory; returns standard output.
struct ScriptResult {
  std::string output;
  int exitStatus;
};
ScriptResult runScript(const std::string& dir, const std::string& script,
                       const std::string& extraOptions = "");
// The lines of a run's output that begin with a prefix ("> ", "aux> ", "modem").
std::vector<std::string> outputLinesStarting(const std::string& output, const std::string& prefix);
// Whether a text holds a part.
bool contains(const std::string& text, const std::string& part);
// Runs a shell command; its standard output and error together, and its exit status.
ScriptResult runCommand(const std::string& command);
// The lines of output from a run's `screen` command number n (0-based), as 25 rows "NN|text".
std::vector<std::string> screenDumps(const std::string& output);
// Row n (1-25) of one screen dump, right-trimmed.
std::string dumpRow(const std::string& dump, int row);
