// The station run as a service (--service): headless on the real clock with no script, refused at
// once for a directory that was never set up, and running on when it was.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using ServiceTest = StationDirectoryTest;

// Starts the program with its standard error in `errFile`; returns its process id.
pid_t startProgram(const std::string& args, const std::string& errFile) {
  const std::string command = std::string("exec ") + VEXA_BINARY + " " + args + " 2>" + errFile;
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(ServiceModeTest, ADirectoryThatWasNeverSetUpIsRefusedAtOnce) {
  const std::string dir = makeTempDir();
  const std::string err = dir + "/err.txt";
  const pid_t pid = startProgram("--service --dir " + dir, err);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(readFileBytes(err).find("holds no configuration"), std::string::npos) << readFileBytes(err);
  EXPECT_FALSE(fs::exists(dir + "/MAPLIST.VEX"));  // nothing was started
  fs::remove_all(dir);
}

TEST_F(ServiceTest, ASetUpStationRunsWithoutAScriptUntilItIsStopped) {
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines("NONE"));  // no serial device touched
  const std::string err = dir + "/err.txt";
  const pid_t pid = startProgram("--service --dir " + dir, err);
  // It starts up (the default maps are copied in) and keeps running: no script ends it.
  for (int i = 0; i < 100 && !fs::exists(dir + "/MAPLIST.VEX"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << readFileBytes(err);
  EXPECT_TRUE(fs::exists(dir + "/MAPLIST.VEX"));
  kill(pid, SIGTERM);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
}

}  // namespace
