// The station left running: days of mixed traffic through the real program, headless, fed as a
// script on its standard input while its memory is sampled. Recorded traffic of both eras with
// hundreds of stations coming and going, objects, messages to the station (each acknowledged) and
// from it (each acknowledged by its addressee), a GPS on the second port moving the station, the
// list screens and the map in turn, the configuration and a backup saved (with the track history
// and the beacon log) and a screenshot taken every day, the logs written whenever their memory
// fills, hourly ticks and midnights. At the end: memory flat, the lists within their capacity, the
// transmit schedule on its periods with the right date in its stamps, and every file the program
// wrote read back by its own reader (the last backup loaded again, a track history replayed).
//
// The suite runs a short form; VEXA_SOAK_PACKETS and VEXA_SOAK_DAYS make it longer (tools/soak.sh
// runs one million packets over 30 days), VEXA_SOAK_KEEP=FILE keeps the program's output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/text.h"
#include "files/backup_file.h"
#include "files/config_file.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atol(text) : fallback;
}

// Memory growth is not measured under AddressSanitizer, whose quarantine holds freed memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif
#else
constexpr bool kMeasureMemory = true;
#endif

// The program on a script read from a pipe, its output into a file.
struct RunningProgram {
  pid_t pid = -1;
  FILE* script = nullptr;
};

RunningProgram startProgram(const std::string& dir, const std::string& outputPath) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
    if (!std::freopen(outputPath.c_str(), "w", stdout)) _exit(126);
    if (!std::freopen((dir + "/.soak-stderr").c_str(), "w", stderr)) _exit(126);
    execl(VEXA_BINARY, VEXA_BINARY, "--headless", "--dir", dir.c_str(), "--script", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  return {pid, fdopen(fds[1], "w")};
}

// Resident memory of a process in KiB, from /proc; -1 when it is gone.
long residentKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\\') out += "\\\\";
    else if (static_cast<unsigned char>(ch) < 32) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(ch));
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

// An NMEA sentence with its checksum.
std::string nmea(const std::string& body) {
  unsigned char sum = 0;
  for (char ch : body) sum ^= static_cast<unsigned char>(ch);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

// DDMM.mm and DDDMM.mm of a position in degrees (north and west positive).
std::string nmeaDegrees(double degrees, int width) {
  const int whole = static_cast<int>(degrees);
  char text[24];
  std::snprintf(text, sizeof text, "%0*d%05.2f", width, whole, (degrees - whole) * 60);
  return text;
}

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SoakE2eTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    config = stationConfigLines("COM1:");
    config[17] = "-1 ";    // 18: a GPS on the second port
    config[18] = "COM2:";  // 19: the second port (the script's own)
    config[21] = "4800";   // 22
    config[26] = " 30 ";   // 27: GPS read every 30 s
    config[27] = " 600 ";  // 28: a moving station's position every 600 s
    writeFileLines(dir + "/CFIG62.VEX", config);
  }
  std::vector<std::string> config;
};

TEST_F(SoakE2eTest, DaysOfTrafficLeaveMemoryListsSchedulesAndFilesSound) {
  const long packets = envNumber("VEXA_SOAK_PACKETS", 30000);
  const long days = envNumber("VEXA_SOAK_DAYS", 3);
  const double seconds = static_cast<double>(days) * 86400;
  const double gap = seconds / static_cast<double>(packets);

  std::vector<std::string> traffic;
  for (const char* name : {"/packets/data/traffic.txt", "/packets/data/todays_traffic.txt"})
    for (const std::string& line : fileLines(std::string(VEXA_TEST_DIR) + name)) traffic.push_back(line);
  ASSERT_GT(traffic.size(), 3000u);

  const std::string outputPath = dir + "/.soak-output";
  RunningProgram program = startProgram(dir, outputPath);
  ASSERT_GT(program.pid, 0);
  ASSERT_NE(program.script, nullptr);
  auto say = [&](const std::string& line) { std::fputs((line + "\n").c_str(), program.script); };

  std::mt19937 rng(20260115);
  std::vector<long> memory;  // KiB, sampled a hundred times over the run
  std::map<std::string, std::vector<int>> messagesIn;  // sender -> numbers sent to the station
  int operatorMessages = 0;
  const char* screens[] = {"Space", "L", "P", "A", "H", "V", "Space", ">"};
  double now = 0, nextGps = 0, nextHour = 3600, nextDay = 43200;
  // The own GPS drives around a circle of a tenth of a degree; its clock is on UTC (the station's
  // time zone is -7).
  auto gpsFix = [&](double t) {
    const double angle = t / 3600.0;
    const double lat = 35 + 0.1 * std::sin(angle), lon = 106 + 0.1 * std::cos(angle);
    setVirtualClock("2026-01-15 19:00:04");
    advanceVirtualClock(t);
    const std::string date = dateText(), time = timeText();  // MM-DD-YYYY, HH:MM:SS
    say("aux " + nmea("GPRMC," + time.substr(0, 2) + time.substr(3, 2) + time.substr(6, 2) + ",A," +
                      nmeaDegrees(lat, 2) + ",N," + nmeaDegrees(lon, 3) + ",W,012.0,090.0," +
                      date.substr(3, 2) + date.substr(0, 2) + date.substr(8, 2) + ",,"));
  };
  long nextSample = 0;
  int screenTurn = 0;
  say("wait 4");
  say("key C");  // CONTROLS loG: track histories and beacon logs written when their memory fills
  say("key G");
  for (long i = 0; i < packets; ++i) {
    // A third of the packets come from stations of a pool of 400 calls that changes over the run,
    // so that the lists keep filling and dropping their oldest entries.
    std::string line = traffic[static_cast<size_t>(i) % traffic.size()];
    if (rng() % 3 == 0) {
      const size_t arrow = line.find('>');
      const unsigned n = static_cast<unsigned>(rng() % 400 + static_cast<unsigned>(i / 20000) * 37);
      line = "S" + std::string(1, static_cast<char>('A' + n % 26)) +
             std::string(1, static_cast<char>('A' + n / 26 % 26)) + std::to_string(n % 10) +
             line.substr(arrow);
    }
    say("tnc " + escaped(line));
    if (i % 997 == 500) {
      const std::string sender = "SM" + std::to_string(i % 7) + "SG";
      const int number = static_cast<int>(messagesIn[sender].size() % 99) + 1;
      messagesIn[sender].push_back(number);
      say("tnc " + sender + ">APDW16,WIDE2-1::N0CALL   :soak message{" + std::to_string(number));
      // The operator reads it and takes the oldest line out of the message window (K), so the
      // window has room for the station's own messages.
      say("wait 1");
      say("key K");
    }
    now += gap;
    say("wait " + std::to_string(gap));

    while (now >= nextGps) {
      gpsFix(nextGps);
      nextGps += 30;
    }
    while (now >= nextHour) {  // every hour: another screen, the bytes sent so far
      say(std::string("key ") + screens[screenTurn++ % 8]);
      say("sent");
      if (static_cast<long>(nextHour / 3600) % 6 == 3) {  // every six hours a message, acked
        ++operatorMessages;
        say("key S");
        say("line n0ack");
        say("line soak message " + std::to_string(operatorMessages));
        say("wait 20");
        say("tnc N0ACK>APDW16,WIDE2-1::N0CALL   :ack" + std::to_string((operatorMessages - 1) % 9 + 1));
      }
      nextHour += 3600;
    }
    while (now >= nextDay) {  // every day: the configuration, a backup (and logs), a screenshot
      say("key Alt-S");
      say("key S");
      say("line");
      say("key Ctrl-S");
      say("line");
      say("png " + dir + "/soak.png");
      nextDay += 86400;
    }
    if (i >= nextSample) {
      std::fflush(program.script);
      memory.push_back(residentKib(program.pid));
      nextSample += packets / 100;
    }
  }

  // The last hour: the bytes sent every 10 s, then the lists and the own station.
  say("wait 60");
  say("sent");
  for (int i = 0; i < 360; ++i) {
    if (i % 3 == 0) gpsFix(now + 60 + 10 * i);
    say("wait 10");
    say("sent");
    say("modem");
  }
  for (const char* key : {"P", "L", "H", "A"}) {
    say(std::string("key ") + key);
    say("screen");
  }
  say("key Space");
  say("screen");
  // A last backup under a name, loaded again by FILE Load.
  for (const char* line : {"key Ctrl-S", "line soakend", "wait 2", "key F", "key L", "line soakend",
                           "wait 2", "key L", "screen", "quit"})
    say(line);
  std::fclose(program.script);
  int status = 0;
  waitpid(program.pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the program was killed by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << readFileBytes(dir + "/.soak-stderr");
  const std::string output = readFileBytes(outputPath);
  if (const char* keep = std::getenv("VEXA_SOAK_KEEP")) {  // the run's output, to look at
    std::ofstream(keep, std::ios::binary) << output;
  }

  // Memory: flat once the lists have filled (the first fifth of the run).
  if (kMeasureMemory) {
    ASSERT_GE(memory.size(), 50u);
    const std::vector<long> settled(memory.begin() + static_cast<long>(memory.size() / 5), memory.end());
    const long low = *std::min_element(settled.begin(), settled.end());
    const long high = *std::max_element(settled.begin(), settled.end());
    std::printf("soak: %ld packets over %ld days; resident memory %ld KiB at the start, %ld..%ld KiB "
                "once settled, %ld KiB at the end\n",
                packets, days, memory.front(), low, high, memory.back());
    EXPECT_GT(low, 0);
    EXPECT_LE(high - low, 4096) << "resident memory grew from " << low << " KiB to " << high << " KiB";
  }

  // The lists: full, and never past their capacity (16 lines a page).
  const auto dumps = screenDumps(output);
  ASSERT_EQ(dumps.size(), 6u);
  for (int d : {0, 1, 2, 3, 5}) {  // the last one: LATEST loaded again from the backup
    const std::string pages = dumpRow(dumps[static_cast<size_t>(d)], 5).substr(70);
    int page = 0, of = 0;
    ASSERT_EQ(std::sscanf(pages.c_str(), "Pg %d of %d", &page, &of), 2) << dumps[static_cast<size_t>(d)];
    EXPECT_EQ(of, 5) << dumps[static_cast<size_t>(d)];  // 78 or 79 entries
  }

  // The schedule at the end: the beacon text every maxBeaconPeriod (750 s), the moving station's
  // position every 600 s, stamped with the UTC time of its GPS after all the midnights (a few
  // minutes behind: the receiver is read every 30 s, and up to 500 bytes of older sentences wait).
  std::vector<int> beacons, positions;
  std::string positionStamp;
  {
    const size_t start = output.find("\nmodem ");
    ASSERT_NE(start, std::string::npos);
    std::istringstream in(output.substr(start + 1));
    std::string text;
    int marks = 0;
    while (std::getline(in, text)) {
      if (text.rfind("modem ", 0) == 0) ++marks;
      else if (marks == 0) continue;  // sent before the last hour
      else if (text == "> @000000/VEXA 6.2a on line.") beacons.push_back(marks * 10);
      else if (text.rfind("> @", 0) == 0 && text.find("N/10") != std::string::npos) {
        positions.push_back(marks * 10);
        positionStamp = text.substr(3, 7);
      }
    }
  }
  const auto onPeriod = [](const std::vector<int>& times, int period, const char* what) {
    ASSERT_GE(times.size(), static_cast<size_t>(3600 / period - 1)) << what;
    for (size_t k = 1; k < times.size(); ++k)
      EXPECT_NEAR(times[k] - times[k - 1], period, 15) << what << " " << k;
  };
  onPeriod(beacons, 750, "beacon");
  onPeriod(positions, 600, "position");
  setVirtualClock("2026-01-15 19:00:04");
  advanceVirtualClock(now + 60 + positions.back());
  const auto minutes = [](const std::string& ddhhmm) {
    return std::atoi(ddhhmm.substr(0, 2).c_str()) * 1440 + std::atoi(ddhhmm.substr(2, 2).c_str()) * 60 +
           std::atoi(ddhhmm.substr(4, 2).c_str());
  };
  const std::string clockStamp = dateText().substr(3, 2) + timeText().substr(0, 2) + timeText().substr(3, 2);
  EXPECT_NEAR(minutes(positionStamp), minutes(clockStamp) - 2, 3) << positionStamp << " at " << clockStamp;
  EXPECT_EQ(positionStamp.substr(6, 1), "z");

  // Messages both ways: every message to the station answered (acknowledged, or rejected once its
  // window is full of them), every one of its own sent and acknowledged.
  for (const auto& [sender, numbers] : messagesIn) {
    char addressee[16];
    std::snprintf(addressee, sizeof addressee, ":%-9s:", sender.c_str());
    for (int number : numbers) {
      const std::string n = std::to_string(number) + "\n";
      EXPECT_GE(countOf(output, addressee + ("ack" + n)) + countOf(output, addressee + ("rej" + n)), 1u)
          << sender << " " << number;
    }
  }
  EXPECT_GE(countOf(output, ":N0ACK    :soak message "), static_cast<size_t>(operatorMessages));
  EXPECT_EQ(dumpRow(dumps[4], 1).find(" M", 59), std::string::npos) << dumps[4];  // nothing pending

  // The files it wrote, read back: the configuration and every backup by the program's own
  // readers, every track history and beacon log line by line (whole records, ended lines), the
  // newest track history replayed by the program, the screenshot whole.
  setStationDirectory(dir);
  resetAppState();
  app.lastErrorCode = 0;
  chooseConfigFileName("");
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.myCall, "N0CALL   ");
  EXPECT_TRUE(app.gpsOnAux);
  EXPECT_EQ(app.auxPort, "COM2:");
  EXPECT_EQ(app.maxBeaconPeriod, 750);
  EXPECT_EQ(app.auxTransmitPeriod, 600);
  const auto folderFiles = [&](const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/" + folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> backups = folderFiles("BAKS");
  EXPECT_GE(backups.size(), static_cast<size_t>(days));
  for (const std::string& name : backups) {
    std::vector<std::string> lines;
    ASSERT_EQ(readTextFile("BAKS\\" + name, lines), 0) << name;
    resetAppState();
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA 6.2a on line.");
    EXPECT_TRUE(readBackup(lines, BackupMode::Load)) << name;
    EXPECT_GT(app.plistCount, 0) << name;
  }
  const std::vector<std::string> histories = folderFiles("HSTS");
  EXPECT_GT(histories.size(), static_cast<size_t>(days));
  std::string newestHistory;
  for (const char* folder : {"HSTS", "LOGS"}) {
    for (const std::string& name : folderFiles(folder)) {
      const std::string bytes = readFileBytes(dir + "/" + folder + "/" + name);
      ASSERT_GE(bytes.size(), 2u) << name;
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
      // Track histories hold P-list records (a key and the receive stamp); beacon logs ALL records,
      // the messages among them without a stamp.
      const bool history = std::string(folder) == "HSTS";
      for (const std::string& line : fileLines(dir + "/" + folder + "/" + name)) {
        EXPECT_LE(line.size(), history ? 80u : 120u) << name << ": " << line;
        if (history) {
          EXPECT_TRUE(line.size() >= 16 && std::isdigit(static_cast<unsigned char>(line[10])) &&
                      std::isdigit(static_cast<unsigned char>(line[15])))
              << name << ": " << line;
        }
      }
      if (std::string(folder) == "HSTS" &&
          std::filesystem::last_write_time(dir + "/HSTS/" + name) >=
              std::filesystem::last_write_time(dir + "/HSTS/" + (newestHistory.empty() ? name : newestHistory)))
        newestHistory = name;
    }
  }
  const std::vector<std::string> replayed = fileLines(dir + "/HSTS/" + newestHistory);
  ASSERT_FALSE(replayed.empty());
  const auto replay = runScript(dir, "wait 4\nkey F\nkey R\nline " + newestHistory +
                                         "\nline\nkey F\nwait " + std::to_string(replayed.size() + 10) +
                                         "\nscreen\nquit\n",
                                "--tnc NONE");  // no TNC: nothing sent, no notice over row 25
  const auto replayDumps = screenDumps(replay.output);
  ASSERT_EQ(replayDumps.size(), 1u) << replay.output;
  EXPECT_EQ(dumpRow(replayDumps[0], 25), trimRight(fitted(replayed.back(), 79))) << replayDumps[0];

  const std::string png = readFileBytes(dir + "/soak.png");
  ASSERT_GT(png.size(), 20u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
