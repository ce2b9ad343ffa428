// The station on the internet feed, the whole program on the real clock against a feed server
// written here on loopback: the server checks the login line, serves the recorded stream
// (data/feed_stream.txt, looped) at 200 lines per second and then drops the link; every line
// served before the drop reaches the heard log, the station logs in again within a few seconds and
// what comes then arrives too, and the CPU the station used while the stream ran is printed.
//
// The stream runs 10 s here; VEXA_FEED_SECONDS and VEXA_FEED_RATE make it longer or faster
// (tools/feed_load.sh runs the full 60 s and checks the CPU goal).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/tcp_peer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLogin = "user N0CALL pass 13023 vers vexa 6.2a filter r/35/-106/155\r\n";
constexpr const char* kBackStation = "ZZ9BACK";
constexpr int kBackLines = 3;
constexpr int kHeardCap = 99;  // the heard log holds at most this per hour

double setting(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atof(text) : fallback;
}

std::vector<std::string> recordedStream() {
  std::ifstream in(std::string(VEXA_TEST_DIR) + "/e2e/data/feed_stream.txt", std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the server saw and served.
struct FeedRun {
  std::string firstLogin, secondLogin;
  long served = 0;                     // packet lines before the drop
  std::map<std::string, int> perStation;
  double streamSeconds = 0;            // real time the stream took
  double cpuSeconds = -1;              // CPU the station used meanwhile
  double reconnectSeconds = -1;        // from the drop to the next connection
};

// The login line of a new connection (the station sends it when it first looks at the link).
std::string loginLine(TcpServer& server) {
  std::string line;
  const Clock::time_point start = Clock::now();
  while (line.find('\n') == std::string::npos && since(start) < 20) line += server.receive(100);
  return line;
}

void serve(TcpServer& server, pid_t station, double seconds, int rate, FeedRun& run) {
  if (!server.accept(60000)) return;
  run.firstLogin = loginLine(server);
  server.send("# vexatest 1.0 T2TEST\r\n# logresp N0CALL verified, server T2TEST\r\n");
  const std::vector<std::string> stream = recordedStream();
  if (stream.empty()) return;
  const Clock::time_point start = Clock::now();
  const double cpuBefore = cpuSeconds(station);
  const long total = std::lround(seconds * rate);
  size_t next = 0;
  while (run.served < total) {
    const long due = std::min<long>(total, static_cast<long>(since(start) * rate));
    std::string batch;
    while (run.served < due) {
      const std::string& line = stream[next++ % stream.size()];
      batch += line + "\r\n";
      if (line.empty() || line[0] == '#') continue;  // the server's comments
      ++run.served;
      ++run.perStation[line.substr(0, line.find('>'))];
    }
    if (!batch.empty()) server.send(batch);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.streamSeconds = since(start);
  run.cpuSeconds = cpuSeconds(station) - cpuBefore;

  server.closeClient();
  const Clock::time_point dropped = Clock::now();
  if (!server.accept(30000)) return;
  run.reconnectSeconds = since(dropped);
  run.secondLogin = loginLine(server);
  std::string after = "# vexatest 1.0 T2TEST\r\n";
  for (int i = 1; i <= kBackLines; ++i)
    after += std::string(kBackStation) + ">APDW16,TCPIP*,qAC,T2TEST:>back again " + std::to_string(i) + "\r\n";
  server.send(after);
  run.perStation[kBackStation] = kBackLines;
}

// Starts the program with its output in files; returns its process id.
pid_t startProgram(const std::string& args, const std::string& outFile, const std::string& errFile) {
  const std::string command = std::string("exec ") + VEXA_BINARY + " " + args + " >" + outFile + " 2>" + errFile;
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The heard counts of the H screen's pages: each station's counts summed over the hours.
std::map<std::string, int> heardCounts(const std::vector<std::string>& dumps) {
  std::map<std::string, int> counts;
  for (const std::string& dump : dumps) {
    for (int row = 6; row <= 22; ++row) {
      const std::string text = dumpRow(dump, row);
      if (text.size() <= 10 || text[0] == ' ') continue;
      std::istringstream numbers(text.substr(10));
      std::string word;
      int sum = 0;
      while (numbers >> word)
        if (word != ".") sum += std::atoi(word.c_str());
      const std::string key = text.substr(0, text.find(' '));
      counts[key] = sum;
    }
  }
  return counts;
}

}  // namespace

class FeedE2eTest : public StationDirectoryTest {};

TEST_F(FeedE2eTest, TheStationKeepsUpWithTheFeedAndLogsInAgainAfterADrop) {
  const double seconds = setting("VEXA_FEED_SECONDS", 10);
  const int rate = static_cast<int>(setting("VEXA_FEED_RATE", 200));
  writeFileLines(dir + "/FEEDPASS.VEX", {"13023"});
  fs::permissions(dir + "/FEEDPASS.VEX", fs::perms(0600));
  std::ofstream(dir + "/script.txt") << "wait " << seconds + 15 << "\nkey H\nscreen\nkey PgDn\nscreen\n"
                                     << "key PgDn\nscreen\nquit\n";

  TcpServer server;
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  const pid_t station =
      startProgram("--headless --realtime --dir " + dir + " --script " + dir + "/script.txt --tnc feed:127.0.0.1:" +
                       std::to_string(server.port()),
                   out, err);
  FeedRun run;
  std::thread feed([&] { serve(server, station, seconds, rate, run); });
  int status = 0;
  ASSERT_EQ(waitpid(station, &status, 0), station);
  feed.join();
  const std::string errors = readFileBytes(err);
  ASSERT_TRUE(WIFEXITED(status)) << errors;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors;

  EXPECT_EQ(run.firstLogin, kLogin);
  EXPECT_EQ(run.secondLogin, kLogin) << errors;
  ASSERT_GT(run.served, 0);
  std::printf("feed load: %d lines/s for %.1f s (served in %.1f s): the station used %.2f s of CPU, %.2f %% of one core\n",
              rate, seconds, run.streamSeconds, run.cpuSeconds, 100 * run.cpuSeconds / run.streamSeconds);
  RecordProperty("cpu_percent", std::to_string(100 * run.cpuSeconds / run.streamSeconds));

  // Every line before the drop reached the station and its heard log; the lines after the new
  // login too.
  EXPECT_NE(errors.find(std::to_string(run.served) + " packet lines received before the link went down"),
            std::string::npos)
      << "served " << run.served << "; " << errors;
  EXPECT_GE(run.reconnectSeconds, 0);
  EXPECT_LT(run.reconnectSeconds, 10) << "logged in again within a few seconds";
  const std::map<std::string, int> heard = heardCounts(screenDumps(readFileBytes(out)));
  for (const auto& [call, lines] : run.perStation)
    EXPECT_EQ(heard.count(call) ? heard.at(call) : 0, std::min(lines, kHeardCap)) << call;
  EXPECT_EQ(heard.size(), run.perStation.size()) << "no other station on the lists";
  EXPECT_EQ(errors.find("13023"), std::string::npos) << "the passcode is never logged";
}
