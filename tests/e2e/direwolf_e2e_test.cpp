// The real program against a real soundcard TNC: Debian's direwolf, started by the test as a KISS
// TCP server on a free loopback port, hears audio made by its gen_packets tool and fed to it near
// real time. The packets must reach the program's lists, and the program's own beacon and position
// must go out as the frames direwolf transmits. Killing and restarting direwolf neither ends nor
// spins the program: it reconnects, sends what it held meanwhile and goes on hearing. Skipped, with
// a message, where direwolf is not installed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRate = 22050;
constexpr double kAudioChunkSeconds = 0.05;

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(std::string(path ? path : "") + ":/usr/bin:/usr/local/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// A loopback port nothing listens on, below the range the system hands out to outgoing
// connections (direwolf takes KISS ports from 1024 to 49151 only).
int freeLoopbackPort() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int port = 20000 + (getpid() * 7 + attempt * 131) % 12000;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (free) return port;
  }
  return 0;
}

// A child process with its standard input on a pipe and its standard output collected by a thread.
class Child {
 public:
  ~Child() { stop(); }
  // Standard error goes to `errorFile`, or with standard output when it is empty.
  bool start(const std::vector<std::string>& argv, const std::string& errorFile = "") {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (errorFile.empty()) dup2(out[1], 2);
      else if (!freopen(errorFile.c_str(), "w", stderr)) _exit(126);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t n;
      while ((n = read(out_, buffer, sizeof buffer)) > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<size_t>(n));
      }
    });
    return true;
  }
  bool write(const std::string& bytes) {
    size_t done = 0;
    while (in_ >= 0 && done < bytes.size()) {
      const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return in_ >= 0;
  }
  std::string output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  pid_t pid() const { return pid_; }
  // Waits for the process to end by itself (at most `seconds`); its exit status, or -1.
  int waitForExit(double seconds) {
    for (double t = 0; t < seconds && pid_ > 0; t += 0.05) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        stop();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  // Kills the process (SIGKILL, no chance to say goodbye) and collects what it printed.
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (reader_.joinable()) reader_.join();
    if (out_ >= 0) close(out_);
    out_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

// Samples of a WAV file made by gen_packets: 16-bit mono at kSampleRate.
std::string packetAudio(const std::string& genPackets, const std::string& dir, const std::vector<std::string>& packets) {
  static int made = 0;
  const std::string base = dir + "/packets" + std::to_string(++made);
  {
    std::ofstream text(base + ".txt");
    for (const std::string& p : packets) text << p << "\n";
  }
  const std::string command = "'" + genPackets + "' -r " + std::to_string(kSampleRate) + " -o '" + base +
                              ".wav' '" + base + ".txt' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  const std::string wav = readFileBytes(base + ".wav");
  const size_t data = wav.find("data");
  return data == std::string::npos || data + 8 > wav.size() ? "" : wav.substr(data + 8);
}

// Direwolf as the station's TNC: a KISS TCP server whose radio hears the audio the test plays,
// silence between packets, written to its standard input at the pace of real time.
class SoundcardTnc {
 public:
  ~SoundcardTnc() { stop(); }
  bool start(const std::string& direwolf, const std::string& dir, int port) {
    const std::string config = dir + "/direwolf.conf";
    std::ofstream(config) << "ADEVICE stdin null\nARATE " << kSampleRate << "\nACHANNELS 1\nMODEM 1200\nKISSPORT "
                          << port << "\nAGWPORT 0\n";
    if (!child_.start({direwolf, "-c", config, "-t", "0", "-q", "d", "-"})) return false;
    running_ = true;
    feeder_ = std::thread([this] { feed(); });
    return waitFor("Ready to accept KISS TCP client", 10);
  }
  void play(const std::string& samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ += samples;
  }
  std::string output() const { return child_.output(); }
  bool waitFor(const std::string& text, double seconds) const {
    for (double t = 0; t < seconds; t += 0.05) {
      if (output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void stop() {
    running_ = false;
    if (feeder_.joinable()) feeder_.join();
    child_.stop();
  }

 private:
  void feed() {
    const size_t chunk = static_cast<size_t>(kSampleRate * kAudioChunkSeconds) * 2;
    auto due = Clock::now();
    while (running_) {
      std::string bytes;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes = queued_.substr(0, chunk);
        queued_.erase(0, bytes.size());
      }
      bytes.resize(chunk, '\0');
      if (!child_.write(bytes)) return;
      due += std::chrono::milliseconds(static_cast<int>(kAudioChunkSeconds * 1000));
      std::this_thread::sleep_until(due);
    }
  }

  Child child_;
  std::thread feeder_;
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::string queued_;
};

// The program on the real clock, its script given line by line on its standard input. Every wait
// of the test is spent in short script waits, so the program always has its next command.
class LiveProgram {
 public:
  bool start(const std::string& dir, const std::string& tncPort) {
    return child_.start({VEXA_BINARY, "--headless", "--realtime", "--dir", dir, "--script", "-", "--tnc", tncPort},
                        dir + "/stderr.txt");
  }
  pid_t pid() const { return child_.pid(); }
  void command(const std::string& line) { child_.write(line + "\n"); }
  void pump(double seconds) {
    for (auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000)); Clock::now() < end;) {
      command("wait 0.2");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
      if (done()) return true;
      pump(0.2);
    }
    return done();
  }
  // The screen after the keys (script lines), once the program has shown it.
  std::string screen(const std::string& keys = "") {
    const size_t before = screenDumps(child_.output()).size();
    if (!keys.empty()) command(keys);
    command("wait 0.5");
    command("screen");
    pumpUntil([&] { return screenDumps(child_.output()).size() > before; }, 10);
    const auto dumps = screenDumps(child_.output());
    return dumps.size() > before ? dumps.back() : "";
  }
  int quit() {
    command("quit");
    return child_.waitForExit(10);
  }

 private:
  Child child_;
};

// Rows of a screen dump that begin with a station key.
bool listShows(const std::string& dump, const std::string& key, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    const std::string line = dumpRow(dump, row);
    if (line.rfind(key, 0) == 0 && line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The frames direwolf transmitted ("[0L] SOURCE>DEST,PATH:info"), after `from` in its output.
std::vector<std::string> transmitted(const std::string& output, size_t from = 0) {
  std::vector<std::string> frames;
  std::istringstream in(output.substr(std::min(from, output.size())));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("[0L] ", 0) == 0) frames.push_back(line.substr(5));
  }
  return frames;
}

bool sent(const std::vector<std::string>& frames, const std::string& prefix, const std::string& suffix) {
  for (const std::string& f : frames) {
    if (f.rfind(prefix, 0) == 0 && f.size() >= prefix.size() + suffix.size() &&
        f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

const std::string kHeader = "N0CALL>VEXA,RELAY,WIDE2-2:";

bool beaconAndPositionSent(const std::vector<std::string>& frames) {
  return sent(frames, kHeader + "@000000/VEXA 6.2a on line.", "") &&
         sent(frames, kHeader + "@", "/3500.00N/10600.00W-Home station");
}

}  // namespace

TEST(DirewolfEndToEndTest, PacketsHeardByASoundcardTncReachTheListsAndTheStationTransmitsThroughIt) {
  const std::string direwolf = findProgram("direwolf");
  const std::string genPackets = findProgram("gen_packets");
  if (direwolf.empty() || genPackets.empty())
    GTEST_SKIP() << "direwolf is not installed (Debian package direwolf): no soundcard TNC to test against";
  signal(SIGPIPE, SIG_IGN);

  const std::string dir = makeTempDir();
  std::vector<std::string> config = stationConfigLines("COM1:");
  config[14] = "RELAY,WIDE2-2";  // line 15: the path
  writeFileLines(dir + "/CFIG62.VEX", config);
  const std::string heardFirst = packetAudio(
      genPackets, dir,
      {"K0ROAM-9>VEXA,RELAY*,WIDE2-1:@151200/3457.40N/10613.50W>090/045/Eastbound on I-40",
       "W0ABC>VEXA:>Status through the soundcard TNC"});
  const std::string heardLater = packetAudio(genPackets, dir, {"KB0XYZ-7>VEXA,WIDE2*:>Heard after the restart"});
  ASSERT_FALSE(heardFirst.empty());
  ASSERT_FALSE(heardLater.empty());

  const int port = freeLoopbackPort();
  ASSERT_NE(port, 0);
  auto tnc = std::make_unique<SoundcardTnc>();
  ASSERT_TRUE(tnc->start(direwolf, dir, port)) << tnc->output();
  LiveProgram program;
  ASSERT_TRUE(program.start(dir, "kisstcp:127.0.0.1:" + std::to_string(port)));

  // Start-up: the program connects, sets up its TNC and sends its beacon and position.
  EXPECT_TRUE(program.pumpUntil([&] { return beaconAndPositionSent(transmitted(tnc->output())); }, 20))
      << tnc->output();

  // What the radio hears reaches the LATEST list.
  tnc->play(heardFirst);
  std::string latest;
  EXPECT_TRUE(program.pumpUntil(
      [&] {
        latest = program.screen("key L");
        return listShows(latest, "K0ROAM-9", "Eastbound on I-40") &&
               listShows(latest, "W0ABC ", ">Status through the soundcard TNC");
      },
      20))
      << latest << tnc->output();

  // The TNC dies. The program stays idle while it is away, says so, and holds what it sends.
  tnc->stop();
  program.pump(0.5);
  const double cpuBefore = cpuSeconds(program.pid());
  program.pump(1);
  program.command("key X");  // transmit now: beacon and position, while the TNC is away
  program.pump(2);
  const double cpuUsed = cpuSeconds(program.pid()) - cpuBefore;
  EXPECT_GE(cpuBefore, 0);
  EXPECT_LT(cpuUsed, 0.5) << "CPU seconds used in 3 s with the TNC away";
  EXPECT_NE(dumpRow(program.screen(), 1).find(" KISS TNC away"), std::string::npos);

  // Back again on the same port: the program reconnects within its longest retry pause, sends the
  // held beacon and position, and goes on hearing.
  tnc = std::make_unique<SoundcardTnc>();
  ASSERT_TRUE(tnc->start(direwolf, dir, port)) << tnc->output();
  EXPECT_TRUE(program.pumpUntil([&] { return tnc->output().find("Attached to KISS TCP client") != std::string::npos; }, 10))
      << "no reconnection";
  EXPECT_TRUE(program.pumpUntil([&] { return beaconAndPositionSent(transmitted(tnc->output())); }, 10))
      << tnc->output();
  tnc->play(heardLater);
  EXPECT_TRUE(program.pumpUntil(
      [&] {
        latest = program.screen("key L");
        return listShows(latest, "KB0XYZ-7", ">Heard after the restart");
      },
      20))
      << latest << tnc->output();
  EXPECT_EQ(program.quit(), 0);
  tnc->stop();

  const std::string errors = readFileBytes(dir + "/stderr.txt");
  EXPECT_NE(errors.find("kisstcp:127.0.0.1:" + std::to_string(port) + ": connection lost"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("packet not sent"), std::string::npos) << errors;
  std::filesystem::remove_all(dir);
}
