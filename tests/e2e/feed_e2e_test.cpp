// The station on the internet feed, the whole program on the real clock against a feed server
// written here on loopback: the server checks the login line, serves the recorded stream
// (data/feed_stream.txt, looped) at 200 lines per second and then drops the link; every line
// served before the drop reaches the heard log, the station logs in again within a few seconds and
// what comes then arrives too, and the CPU the station used while the stream ran is printed.
//
// The stream runs 10 s here; VEXA_FEED_SECONDS and VEXA_FEED_RATE make it longer or faster, and
// VEXA_FEED_LOG=off switches the loG control off (tools/feed_load.sh runs the full 60 s and checks
// the CPU goal).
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
  return readFileLines(std::string(VEXA_TEST_DIR) + "/e2e/data/feed_stream.txt");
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
  double catchUpSeconds = -1;          // from the stream's end until the station had read it all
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

  const Clock::time_point ended = Clock::now();
  server.finishClient(30000);  // returns once the station has read everything and closed its end
  run.catchUpSeconds = since(ended);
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
  // VEXA_FEED_LOG=off: the loG control off (CONTROLS G), so no beacon log or track history is written.
  const char* log = std::getenv("VEXA_FEED_LOG");
  std::ofstream(dir + "/script.txt") << (log && std::string(log) == "off" ? "key C\nkey G\n" : "") << "wait "
                                     << seconds + 15 << "\nkey H\nscreen\nkey PgDn\nscreen\n"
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
  std::printf("feed load: %d lines/s for %.1f s (served in %.1f s, all read %.1f s after its end): the station "
              "used %.2f s of CPU, %.2f %% of one core\n",
              rate, seconds, run.streamSeconds, run.catchUpSeconds, run.cpuSeconds,
              100 * run.cpuSeconds / run.streamSeconds);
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

// While a prompt is open no line is taken, and the station sleeps: the feed's waiting input does
// not keep it awake. Afterwards every line that piled up arrives.
TEST_F(FeedE2eTest, WhileAPromptWaitsTheStationSleepsAndLosesNothing) {
  std::ofstream(dir + "/script.txt") << "wait 2\nkey Alt-B\nwait 8\nkey Enter\nwait 8\nquit\n";
  TcpServer server;
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  const pid_t station =
      startProgram("--headless --realtime --dir " + dir + " --script " + dir + "/script.txt --tnc feed:127.0.0.1:" +
                       std::to_string(server.port()),
                   out, err);
  double idle = -1;
  long served = 0;
  std::thread feed([&] {
    if (!server.accept(60000)) return;
    loginLine(server);
    const std::vector<std::string> stream = recordedStream();
    const Clock::time_point start = Clock::now();
    double cpuBefore = -1;
    size_t next = 0;
    while (since(start) < 10) {
      const long due = static_cast<long>(since(start) * 200);
      std::string batch;
      while (served < due) {
        const std::string& line = stream[next++ % stream.size()];
        batch += line + "\r\n";
        if (!line.empty() && line[0] != '#') ++served;
      }
      if (!batch.empty()) server.send(batch);
      // The prompt is open from 2 s to 10 s of the run.
      if (cpuBefore < 0 && since(start) >= 4) cpuBefore = cpuSeconds(station);
      if (idle < 0 && since(start) >= 8) idle = cpuSeconds(station) - cpuBefore;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    server.finishClient();
  });
  int status = 0;
  ASSERT_EQ(waitpid(station, &status, 0), station);
  feed.join();
  const std::string errors = readFileBytes(err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
  EXPECT_GE(idle, 0);
  EXPECT_LT(idle, 1.0) << "CPU seconds used in 4 s with a prompt open and the feed sending";
  EXPECT_NE(errors.find(std::to_string(served) + " packet lines received before the link went down"),
            std::string::npos)
      << "served " << served << "; " << errors;
}

// The passcode in SETUP F: typed as stars, a wrong one refused with the one before kept, the
// right one accepted; saved with SETUP S into its own file that only the owner may read, never
// into the configuration, and never shown.
TEST_F(FeedE2eTest, ThePasscodeIsTypedAsStarsCheckedAndSavedApart) {
  const std::string script =
      "wait 1\nkey Alt-S\nkey F\nkey P\ntype 1302\nscreen\nline 4\nscreen\n"
      "key Alt-S\nkey F\nkey P\nline 13023\nscreen\n"
      "key Alt-S\nkey F\nkey S\nline kisstcp:localhost\nscreen\n"
      "key Alt-S\nkey F\nkey F\nline t/poimqstunw\n"
      "key Alt-S\nkey S\nline\nwait 1\nquit\n";
  const auto run = runScript(dir, script);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 4u) << run.output;
  EXPECT_EQ(dumpRow(dumps[0], 23), " Feed passcode of N0CALL (none), new one, NONE or Enter? ****_");
  EXPECT_EQ(dumpRow(dumps[1], 25), " That is not the passcode of N0CALL: the one before is kept");
  EXPECT_EQ(dumpRow(dumps[2], 25), " Passcode accepted: own packets go to the feed (SETUP S saves it)");
  EXPECT_EQ(dumpRow(dumps[3], 25), " Not a feed: feed:HOST or feed:HOST:PORT (port 14580 when none is given)");
  EXPECT_EQ(run.output.find("1302"), std::string::npos) << "never on the screen";

  EXPECT_EQ(readFileBytes(dir + "/FEEDPASS.VEX"), "13023\r\n");
  EXPECT_EQ(fs::status(dir + "/FEEDPASS.VEX").permissions(), fs::perms(0600));
  const std::string config = readFileBytes(dir + "/CFIG62.VEX");
  EXPECT_EQ(config.find("13023"), std::string::npos);
  EXPECT_NE(config.find("\r\nNONE\r\nt/poimqstunw\r\n"), std::string::npos) << "lines 64 and 65";
}

// A radio TNC (the script's port) and the feed beside it (--feed): the feed's packet and the
// radio's copy of it a moment later are counted once, VIEW shows where each line came from, the
// radio gets nothing of the feed, and without a passcode the feed logs in receive-only while the
// radio's XMT stays as it was.
TEST_F(FeedE2eTest, APacketHeardOnTheRadioAndTheFeedIsCountedOnce) {
  TcpServer server;
  std::string login;
  std::thread feed([&] {
    if (!server.accept(60000)) return;
    login = loginLine(server);
    server.send("# vexatest 1.0 T2TEST\r\n"
                "K1ABC-9>APDW16,WIDE1*,WIDE2-1,qAR,K1IG:!3500.50N/10601.00W>on the road\r\n"
                "VK2ABC>APDW16,TCPIP*,qAC,T2TEST:>from far away\r\n");
    server.receive(8000);  // held open until the station ends
  });
  const std::string script =
      "wait 3\ntnc K1ABC-9>APDW16,WIDE1*,WIDE2-1:!3500.50N/10601.00W>on the road\nwait 1\n"
      "sent\nkey C\nscreen\nkey Enter\nkey H\nscreen\nkey V\nscreen\nquit\n";
  const auto run = runScript(dir, script, "--realtime --feed feed:127.0.0.1:" + std::to_string(server.port()));
  feed.join();
  EXPECT_EQ(login, "user N0CALL pass -1 vers vexa 6.2a filter r/35/-106/155\r\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 3u) << run.output;
  EXPECT_EQ(dumpRow(dumps[0], 24).substr(0, 5), " XMT ") << "the radio transmits as before";
  const std::map<std::string, int> heard = heardCounts({dumps[1]});
  EXPECT_EQ(heard.count("K1ABC-9") ? heard.at("K1ABC-9") : 0, 1);
  EXPECT_EQ(heard.count("VK2ABC") ? heard.at("VK2ABC") : 0, 1);
  EXPECT_EQ(dumpRow(dumps[2], 21), "NET K1ABC-9>APDW16,WIDE1*,WIDE2-1,qAR,K1IG:!3500.50N/10601.00W>on the road");
  EXPECT_EQ(dumpRow(dumps[2], 22), "NET VK2ABC>APDW16,TCPIP*,qAC,T2TEST:>from far away");
  EXPECT_EQ(dumpRow(dumps[2], 23), "RF =K1ABC-9>APDW16,WIDE1*,WIDE2-1:!3500.50N/10601.00W>on the road");
  EXPECT_EQ(run.output.find("> K1ABC"), std::string::npos) << "the radio gets nothing of the feed";
  EXPECT_EQ(run.output.find("> VK2ABC"), std::string::npos);
}
