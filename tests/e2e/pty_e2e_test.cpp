// The real program on a pseudo-terminal: started on a station whose TNC is an AEA behind a device
// path, it sends the AEA initialisation; pulling the device (closing the master end) neither ends nor
// spins it, and it opens the device again when it comes back under the same name.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "support/pty_peer.h"

namespace {

std::vector<std::string> demoConfigLines() {
  return readFileLines(std::string(VEXA_DATA_DIR) + "/demo/CFIG62.VEX");
}

// The terminal devices the process has open.
std::vector<std::string> openTerminals(pid_t pid) {
  std::vector<std::string> found;
  const std::string base = "/proc/" + std::to_string(pid) + "/fd";
  if (DIR* d = opendir(base.c_str())) {
    while (dirent* e = readdir(d)) {
      char target[512];
      const ssize_t n = readlink((base + "/" + e->d_name).c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      target[n] = '\0';
      if (std::string(target).rfind("/dev/pts/", 0) == 0) found.push_back(target);
    }
    closedir(d);
  }
  return found;
}

bool alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

TEST(PtyEndToEndTest, TheProgramInitialisesItsTncSurvivesAPulledDeviceAndOpensItAgain) {
  const std::string dir = makeTempDir();
  std::vector<std::string> config = demoConfigLines();
  ASSERT_GE(config.size(), 63u);
  config[5] = "-1 ";  // line 6: an AEA TNC
  writeFileLines(dir + "/CFIG62.VEX", config);
  writeFileLines(dir + "/script", {"wait 120"});
  const std::string link = dir + "/ttyTNC";

  auto tnc = std::make_unique<PtyPeer>();
  ASSERT_TRUE(tnc->open());
  tnc->linkAs(link);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    for (int fd = 3; fd < 1024; ++fd) close(fd);  // the test's own terminal ends stay with the test
    freopen("/dev/null", "r", stdin);
    freopen("/dev/null", "w", stdout);
    freopen((dir + "/stderr.txt").c_str(), "w", stderr);
    execl(VEXA_BINARY, VEXA_BINARY, "--headless", "--realtime", "--dir", dir.c_str(), "--script",
          (dir + "/script").c_str(), "--tnc", link.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // The AEA's initialisation, up to the return to converse mode.
  std::string received;
  for (int i = 0; i < 100 && received.find("conv\r") == std::string::npos; ++i) received += tnc->readAll(100);
  const std::string expected =
      "\x03\x03\x03" "EXP on\rALFP off\rACRD 0\rALFD off\rMON 2\r"
      "Echo off\rFLow off\rPACLen 128\rMSTamp off\rNEWmode off\rMRPT ON\rHEA off\rDIGi on\rB E 0\r"
      "UN VEXA VIA RELAY,WIDE\rMYCALL N0VEXA\rMYA RELAY\rconv\r";
  EXPECT_EQ(visible(received.substr(0, expected.size())), visible(expected));
  tnc->write("cmd:");

  // Pull the device: the program keeps running and stays idle while it is away.
  tnc->closeMaster();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double before = cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const double used = cpuSeconds(pid) - before;
  EXPECT_TRUE(alive(pid));
  EXPECT_LT(used, 0.5) << "CPU seconds used in 2.5 s with the device pulled";
  EXPECT_TRUE(openTerminals(pid).empty());

  // Plug it in again under the same name: the program opens it within a few seconds.
  auto again = std::make_unique<PtyPeer>();
  ASSERT_TRUE(again->open());
  again->linkAs(link);
  bool reopened = false;
  for (int i = 0; i < 80 && !reopened; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const std::string& t : openTerminals(pid)) reopened = reopened || t == again->slavePath;
  }
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(alive(pid));

  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::ifstream errors(dir + "/stderr.txt");
  const std::string stderrText((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  EXPECT_NE(stderrText.find("device lost"), std::string::npos) << stderrText;
  std::filesystem::remove_all(dir);
}

namespace {

// Starts the program with these arguments (and environment additions) on a station directory;
// its standard error goes to stderr.txt there.
pid_t startProgram(const std::string& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  freopen("/dev/null", "r", stdin);
  freopen("/dev/null", "w", stdout);
  freopen((dir + "/stderr.txt").c_str(), "w", stderr);
  for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv{const_cast<char*>(VEXA_BINARY)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(VEXA_BINARY, argv.data());
  _exit(127);
}

// Waits at most `seconds` for the process to end; its exit status, or -1 (killed then) when it
// did not end in time or ended on a signal.
int endedWithin(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

struct StopCase {
  const char* name;
  int signal;
  bool window;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

// A service manager stops the station with a signal: the quit sequence runs without its questions
// (the beacon answer is the empty one, B E 120), the TNC gets RESTORE.TNC, and the program ends
// with status 0 at once, headless or in a window (SDL's dummy display here).
TEST_P(StopSignalTest, TheTncIsGivenBackAndTheProgramEndsCleanly) {
  const StopCase& c = GetParam();
  const std::string dir = makeTempDir();
  writeFileLines(dir + "/CFIG62.VEX", demoConfigLines());
  writeFileLines(dir + "/RESTORE.TNC", {"My own TNC settings", "MCOM ON", "ECHO ON"});
  writeFileLines(dir + "/script", {"wait 120"});
  const std::string link = dir + "/ttyTNC";
  PtyPeer tnc;
  ASSERT_TRUE(tnc.open());
  tnc.linkAs(link);
  const pid_t pid =
      c.window ? startProgram(dir, {"--dir", dir, "--tnc", link}, {"SDL_VIDEODRIVER=dummy"})
               : startProgram(dir, {"--headless", "--realtime", "--dir", dir, "--script",
                                    dir + "/script", "--tnc", link});
  ASSERT_GT(pid, 0);
  std::string received;
  for (int i = 0; i < 100 && received.find("conv\r") == std::string::npos; ++i) received += tnc.readAll(100);
  ASSERT_NE(received.find("conv\r"), std::string::npos) << "the TNC was initialised";
  tnc.write("cmd:");

  kill(pid, c.signal);
  EXPECT_EQ(endedWithin(pid, 2), 0) << "ended within 2 s with status 0";
  received += tnc.readAll();
  const std::string restore = "\x03" "B E 120\rMCOM ON\rECHO ON\rAUTOLF ON\r";
  ASSERT_GE(received.size(), restore.size());
  EXPECT_EQ(visible(received.substr(received.size() - restore.size())), visible(restore));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM, false},
                                           StopCase{"SIGINT", SIGINT, false},
                                           StopCase{"SIGHUP", SIGHUP, false},
                                           StopCase{"SIGTERM_in_a_window", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop during the first-run questions ends the program too (nothing to give back yet).
TEST(PtyEndToEndTest, AStopSignalDuringTheFirstRunQuestionsEndsCleanly) {
  const std::string dir = makeTempDir();
  writeFileLines(dir + "/script", {"wait 120"});
  const pid_t pid = startProgram(dir, {"--headless", "--realtime", "--dir", dir, "--script", dir + "/script"});
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  EXPECT_EQ(endedWithin(pid, 2), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/CFIG62.VEX")) << "the questions were not answered";
  std::filesystem::remove_all(dir);
}
