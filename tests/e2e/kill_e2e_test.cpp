// A power cut during saves: the real program, headless, saving its files over and over (the
// configuration with a view that changes between saves, backups with their track histories and
// beacon logs, screenshots, the street-map files of its moving stations, the simulated TNC's log
// of what it sent), killed with SIGKILL at a random moment, again and again in the same station
// directory. After every kill each file is whole, the old one or the new one: the configuration
// reads back with every line and keeps its mode, every backup reads back to its last line, the
// screenshot ends with its last chunk, every line of the other files is ended, and the log only
// ever grew by whole lines.
//
// The suite runs a few rounds; VEXA_KILL_ROUNDS makes it more (tools/kill_test.sh).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/app_state.h"
#include "files/backup_file.h"
#include "files/config_file.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atol(text) : fallback;
}

std::vector<std::string> crLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

class KillE2eTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto config = stationConfigLines("COM1:");
    config[25] = "-1 ";  // 26: the street-map files
    writeFileLines(dir + "/CFIG62.VEX", config);
    configLines = config.size();
    fs::copy_file(std::string(VEXA_TEST_DIR) + "/../data/demo/TRAFFIC.SIM", dir + "/TRAFFIC.SIM");
    // Saves back to back: the configuration with the view zoomed out and in between them, and a
    // screenshot; the stations of the traffic move meanwhile and the station transmits.
    // A backup (Ctrl-S) writes its track history and beacon log too.
    std::ofstream script(dir + "/.kill-script");
    script << "wait 4\nkey C\nkey G\n";  // the loG control on
    for (int i = 0; i < 4000; ++i)
      script << "key Alt-S\nkey S\nline\nkey Ctrl-S\nline\npng " << dir << "/shot.png\nkey "
             << (i % 2 ? "PgDn" : "PgUp") << "\nwait 0.5\n";
    // The operator's own mode on the configuration stays through every save.
    fs::permissions(dir + "/CFIG62.VEX", fs::perms::owner_read | fs::perms::owner_write);
  }

  // Starts the program on the script and kills it after `delay`; false when it ended first.
  bool runAndKill(std::chrono::microseconds delay) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
      const std::string script = dir + "/.kill-script";
      execl(VEXA_BINARY, VEXA_BINARY, "--headless", "--dir", dir.c_str(), "--script", script.c_str(),
            "--tnc", "sim", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }

  // Every file the program writes is whole.
  void checkFiles(int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string config = readFileBytes(dir + "/CFIG62.VEX");
    EXPECT_EQ(crLfLines(config).size(), configLines);
    EXPECT_EQ(config.substr(config.size() - 2), "\r\n");
    EXPECT_EQ(fs::status(dir + "/CFIG62.VEX").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    resetAppState();
    app.lastErrorCode = 0;
    chooseConfigFileName("");
    readConfig();
    EXPECT_EQ(app.lastErrorCode, 0);
    EXPECT_EQ(app.myCall, "N0CALL   ");
    int exponent = 0;  // the view as saved: a range of a power of two, whichever save it was
    EXPECT_EQ(std::frexp(app.mapView.range, &exponent), 0.5f) << app.mapView.range;

    if (fs::exists(dir + "/shot.png")) {
      const std::string png = readFileBytes(dir + "/shot.png");
      ASSERT_GT(png.size(), 20u);
      EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
      EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
    }
    for (const char* name : {"temp.pos", "STREETS.GPS"}) {
      if (!fs::exists(dir + "/" + name)) continue;
      const std::string bytes = readFileBytes(dir + "/" + name);
      if (bytes.empty()) continue;  // no station with a position yet
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
      for (const std::string& line : crLfLines(bytes)) EXPECT_NE(line.find(" Type"), std::string::npos) << name;
    }
    for (const char* folder : {"BAKS", "HSTS", "LOGS"}) {
      if (!fs::exists(dir + "/" + folder)) continue;
      for (const auto& entry : fs::directory_iterator(dir + "/" + folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".new~") != std::string::npos) continue;  // counted by the caller
        const std::string bytes = readFileBytes(entry.path().string());
        ASSERT_GE(bytes.size(), 2u) << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        if (std::string(folder) != "BAKS") continue;
        std::vector<std::string> lines;
        ASSERT_EQ(readTextFile(std::string("BAKS\\") + name, lines), 0);
        resetAppState();
        EXPECT_TRUE(readBackup(lines, BackupMode::Load)) << name;
        EXPECT_EQ(crLfLines(bytes).back().substr(0, 2), "h,") << name;  // the heard log ends it
      }
    }
    const std::string log = readFileBytes(dir + "/SIMTNC.LOG");
    EXPECT_EQ(log.compare(0, lastLog.size(), lastLog), 0) << "the log lost what it held";
    if (!log.empty()) {
      EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    }
    for (const std::string& line : crLfLines(log))  // "HH:MM:SS text"
      EXPECT_TRUE(line.size() > 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ') << line;
    lastLog = log;
  }

  size_t configLines = 0;
  std::string lastLog;
};

TEST_F(KillE2eTest, EveryFileIsTheOldOrTheNewOneWholeAfterAKillDuringSaves) {
  const long rounds = envNumber("VEXA_KILL_ROUNDS", 12);
  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  int killed = 0, leftovers = 0;
  for (int round = 0; round < rounds; ++round) {
    // The first fifth of a second or so passes in start-up; then the saves run back to back.
    if (runAndKill(std::chrono::microseconds(100000 + rng() % 1400000))) ++killed;
    checkFiles(round);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().filename().string().find(".new~") != std::string::npos) {
        ++leftovers;  // a save cut short: its temporary file, never the target
        fs::remove(entry.path());
      }
    if (HasFailure()) break;
  }
  std::printf("kill test: %d of %ld runs killed, %d of them during a write\n", killed, rounds, leftovers);
  EXPECT_GT(killed, 0);
}

}  // namespace
