// Shared helpers of the tests.
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "app/station_display.h"
#include "base/app_state.h"
#include "base/station_lists.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/serial.h"
#include "tnc/internet_feed.h"
#include "tnc/kiss_tnc.h"
#include "tnc/sim_tnc.h"

namespace fs = std::filesystem;

// Lets tests exercise the program in two ways: inside the test process, through fixtures that
// reset the shared app and console state before a test, and from outside, by running the built
// binary through the shell. In-process tests queue keys or port bytes, have the TNC port looked
// at, and read back screen rows or list records. Out-of-process tests fill a station directory,
// hand runScript a script and take its captured output apart with screenDumps, dumpRow and
// outputLinesStarting. The handler here keeps the latest error code, so a later error replaces an
// earlier one.
static void recordError(int code) { app.lastErrorCode = code; }

void HeadlessTest::SetUp() {
  // Static, so it outlives the fixture object: the platform start and the install calls run for
  // the first test of the process alone, while the resets below run before each test.
  static bool started = false;
  if (!started) {
    PlatformOptions options;
    options.headless = true;
    startPlatform(options);
    installSimTnc();
    installKissTnc();
    installFeed();
    installStationHooks();
    started = true;
  }
  resetConsoleState();
  // Replaces the whole struct, which drops what an earlier test set in it; headless must therefore
  // be set again afterwards.
  consoleState().options = PlatformOptions{};
  consoleState().options.headless = true;
  resetAppState();
  portClose(1);
  portClose(2);
  portClose(kFeedChannel);
  scriptInput(1).clear();
  scriptInput(2).clear();
  scriptOutput(1).clear();
  scriptOutput(2).clear();
  setVirtualClock("2026-01-15 12:00:00");
  setErrorHandler(recordError);
  setScreenMode(ScreenMode::Ega16);
  dir = makeTempDir();
  setStationDirectory(dir);
}

void HeadlessTest::TearDown() {
  // With an error_code a failed removal goes unreported instead of throwing out of TearDown.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void StationListTest::SetUp() {
  HeadlessTest::SetUp();
  app.stampDigits = "151200";
  app.receiveStamp = "151200 ";
  app.ownTimeStamp = "@151200/";
  // Record columns: the call padded with blanks to 10, the stamp in 11-16, a blank, then the text
  // from 18 on. So '@' stands in column 18 and the latitude begins in 26.
  app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W-Home");
  app.latestList[0].assign("N0CALL    151200 @151200/VEXA on line");
}

std::string positOf(const std::string& key) {
  // Entry 0 is a valid find (StationListTest puts N0CALL there), so a negative index alone means
  // not listed.
  const int i = findPosit(key);
  return i < 0 ? "(none)" : app.plist[static_cast<size_t>(i)].trimmed();
}

std::string latestOf(const std::string& key) {
  const int i = findLatest(key);
  return i < 0 ? "(none)" : latestTextTrimmed(app.latestList[static_cast<size_t>(i)]);
}

void HeadlessTncTest::SetUp() {
  HeadlessTest::SetUp();
  // Has to follow the base SetUp, which resets app and closes the ports; set earlier, both
  // settings would be lost.
  app.tncPresent = true;
  portOpen(kTncChannel, "script", "9600");
}

void StationDirectoryTest::SetUp() {
  dir = makeTempDir();
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines("COM1:"));
}

void StationDirectoryTest::TearDown() {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void typeKeys(const std::string& text) {
  // Builds a string of one character per key, since the queue holds strings: a special key can
  // take more than one byte.
  for (char ch : text) consoleState().keys.emplace_back(1, ch);
}

void typeLine(const std::string& text) {
  typeKeys(text);
  consoleState().keys.emplace_back("\r");
}

void pressKey(const std::string& name) {
  static const struct {
    const char* name;
    std::string key;
  } kKeys[] = {{"Enter", "\r"}, {"Esc", "\x1b"}, {"Tab", "\t"}, {"Backspace", "\b"}};
  for (const auto& k : kKeys) {
    if (name == k.name) {
      consoleState().keys.push_back(k.key);
      return;
    }
  }
  if (name.rfind("Alt-", 0) == 0 && name.size() == 5) {
    // The table is indexed from 'A', so the fifth character must be a letter of either case:
    // "Alt-S" and "Alt-s" both take entry 18.
    consoleState().keys.push_back(extendedKey(scan::kAlt[std::toupper(name[4]) - 'A']));
    return;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    // Function keys count from 1: "F3" gives kF1 + 2. A lone "F" is too short for this branch and
    // is queued as the letter.
    consoleState().keys.push_back(extendedKey(scan::kF1 + std::atoi(name.c_str() + 1) - 1));
    return;
  }
  consoleState().keys.push_back(name);
}

std::string screenRow(int row) {
  std::string text = textRowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void writeFileLines(const std::string& path, const std::vector<std::string>& lines) {
  // Binary mode keeps the CR LF as written. An existing file is replaced, and the last line gets
  // its line end too.
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : lines) out << line << "\r\n";
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> readFileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void writeStationConfig(const std::string& dir, const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> lines = stationConfigLines("COM1:");
  for (const auto& [number, text] : changes) lines[static_cast<size_t>(number - 1)] = text;
  writeFileLines(dir + "/CFIG62.VEX", lines);
}

// Searching backwards from position 0 can match at the start alone, so a prefix found later in a
// line does not count.
std::vector<std::string> outputLinesStarting(const std::string& output, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void writeEmptyWorldMap(const std::string& dir) {
  fs::create_directories(dir + "/MAPS");
  writeFileLines(dir + "/MAPS/WORLD.MAP", {"0, origin", "0, origin", "1000, units", "0", "0", "0", "0", "skipped",
                                           "0,1,6 none", "0,-1,0 end"});
  writeFileLines(dir + "/MAPLIST.VEX", {"35", "106", "64", "0", "text", "* BEGIN *", "WORLD.MAP, 0, 0, 10800, the world"});
}

void pumpTncUntil(const std::function<bool()>& condition) {
  // The condition is tested before each wait, so one that already holds costs no time. 200 rounds
  // of 10 ms make the 2 s limit; running out is not reported, so the caller checks the condition
  // again.
  for (int i = 0; i < 200 && !condition(); ++i) {
    bytesWaiting(kTncChannel);
    usleep(10000);
  }
}

void runTncFor(double seconds) {
  // Moves the virtual clock without sleeping: 0.2 s is four steps, and zero or less is none.
  for (double t = 0; t < seconds; t += 0.05) {
    advanceVirtualClock(0.05);
    bytesWaiting(kTncChannel);
  }
}

// What a shell command writes on standard output, and its exit status (-1 when it did not exit).
static ScriptResult commandOutput(const std::string& shellCommand) {
  ScriptResult result{"", -1};
  FILE* pipe = popen(shellCommand.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code. A shell ended by a signal has no exit code and
  // keeps the -1 that also stands for a failed popen.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The braces make 2>&1 cover a whole list such as "a; b", not just its last command. The closing
// "; " is added here, so the command must not end in a semicolon.
ScriptResult runCommand(const std::string& command) { return commandOutput("{ " + command + "; } 2>&1"); }

std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "vexa-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the pattern itself becomes the
  // result.
  if (!mkdtemp(pattern.data())) return ".";
  return pattern;
}

double cpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold blanks or ')', so fields are
  // counted from the last ')'. A missing process gives an empty text and ends here with -1.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  long utime = 0, stime = 0;
  // Skipping ") " makes field 3 the first one read; fields 14 and 15 are user and system time in
  // clock ticks. With 100 ticks a second, 150 and 50 come out as 2.0 seconds.
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atol(f.c_str());
    if (i == 15) stime = std::atol(f.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ScriptResult runScript(const std::string& dir, const std::string& script,
                       const std::string& extraOptions) {
  const std::string scriptPath = dir + "/.test-script";
  {
    // The inner scope closes the stream, which flushes the script to disk before the program opens
    // it.
    std::ofstream out(scriptPath);
    out << script;
  }
  // The directory stands in single quotes and so must not contain one; extraOptions is unquoted,
  // so the shell splits it into separate arguments.
  const std::string command = std::string(VEXA_BINARY) + " --headless --dir '" + dir +
                              "' --script '" + scriptPath + "' " + extraOptions + " 2>/dev/null";
  const ScriptResult result = commandOutput(command);
  fs::remove(scriptPath);
  return result;
}

std::vector<std::string> screenDumps(const std::string& output) {
  std::vector<std::string> dumps;
  std::istringstream in(output);
  std::string line, current;
  int rows = 0;
  while (std::getline(in, line)) {
    // Rows are recognised by their "NN|" start, so other output between them is skipped.
    if (line.size() >= 3 && line[2] == '|' && std::isdigit(line[0]) && std::isdigit(line[1])) {
      current += line + "\n";
      // A dump is complete after 25 matching rows, counted rather than read from their numbers; an
      // unfinished one at the end is dropped.
      if (++rows == 25) {
        dumps.push_back(current);
        current.clear();
        rows = 0;
      }
    }
  }
  return dumps;
}

std::vector<std::string> stationConfigLines(const std::string& tncPort) {
  const bool tnc = tncPort != "NONE";
  // The position in this list is the line number in the file, so adding or removing an entry
  // shifts the ones after it.
  std::vector<std::string> lines = {
      "N0CALL    000000 @000000/3500.00N/10600.00W-Home station",  // 1 own position record
      "N0CALL    000000 @000000/VEXA 6.2a on line.",               // 2 own beacon record
      "MAPLIST.VEX", tncPort, "TNC", " 0 ", " 0 ",
      tnc ? "-1 " : " 0 ",                                          // 8 a TNC is present
      "9600", " 0 ", " 35 ", " 106 ", " 64 ", " 750 , Maximum time period between packets",
      "RELAY", "",                                                  // 15 path, 16 reserved
      " 0 ", " 0 ", "NONE", " 0 ", " 0 ", "4800", " 0 ", " 0 ", " 0 ", " 0 ", " 30 ", " 600 ",
      " 0 ", " 0 ",                                                 // 17-30
      " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",                            // 31-35 reserved
      "-7 ", " 0 ", "-1 ", " 0 ", " 0 ", " 0 ", " 15 ", " 0 ", " 0 ", " 0 ",  // 36-45
      " 0             0             0             0 ",              // 46
  };
  for (int i = 47; i <= 59; ++i) lines.push_back(i == 47 ? "RELAY" : "");
  for (int i = 60; i <= 63; ++i) lines.push_back(" 0  0  0 ");
  lines.push_back("NONE");  // 64 no internet feed beside the radio
  lines.push_back("");      // 65 its filter: the default
  return lines;
}

std::string dumpRow(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i) {
    if (i != row) continue;
    // Drops the "NN|" in front. The row is found by its place in the dump, and a row past the end
    // gives an empty string.
    std::string text = line.size() > 3 ? line.substr(3) : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  return "";
}
