// Backups, track histories and the replay end to end: the real program, run headless on a script,
// saves BACKUP.BK when it quits and when a stop signal ends it, loads it again on the next start
// (the same lists, the same messages), writes a track history once the memory holds 198 moved
// records, and replays a track on the map record by record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class BackupsE2eTest : public StationDirectoryTest {};

// The traffic of a small station database: positions, a status, an object and a message to the
// station.
const std::vector<std::string> kTraffic = {
    "TEST1>VEXA,RELAY*:!3500.00N/10600.00W-Home of test1",
    "TEST2>BEACON,WIDE*:>status text of test2",
    "TEST3>VEXA,RELAY,WIDE*:@151158/3510.00N/10610.00W>090/045mobile test3",
    "TEST1>VEXA:TORNADO  *151159/3520.00N/10620.00W!",
    "TEST2>VEXA:N0CALL   :hello there{1",
    "TEST4>VEXA:TEST5    :traffic between others",
};

std::string trafficScript() {
  std::string script = "wait 3\n";
  for (const auto& line : kTraffic) script += "tnc " + line + "\n";
  return script + "wait 2\n";
}

bool hasLine(const std::vector<std::string>& lines, const std::string& head) {
  for (const auto& l : lines)
    if (l.rfind(head, 0) == 0) return true;
  return false;
}

// Rows 2-22 of a screen dump: the list itself.
std::string listRows(const std::string& dump) {
  std::string rows;
  for (int r = 2; r <= 22; ++r) rows += dumpRow(dump, r) + "\n";
  return rows;
}

TEST_F(BackupsE2eTest, QuitWritesBackupBkAndTheNextStartLoadsItBack) {
  const auto first = runScript(dir, trafficScript() + "key L\nscreen\nkey P\nscreen\nkey R\nscreen\n"
                                                     "key Q\nscreen\nkey Q\nline\n");
  ASSERT_EQ(first.exitStatus, 0);
  const auto before = screenDumps(first.output);
  ASSERT_EQ(before.size(), 4u) << first.output;
  EXPECT_EQ(dumpRow(before[3], 1),
            " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");

  const auto backup = readFileLines(dir + "/BAKS/BACKUP.BK");
  EXPECT_TRUE(hasLine(backup, "l,N0CALL")) << readFileBytes(dir + "/BAKS/BACKUP.BK");
  EXPECT_TRUE(hasLine(backup, "l,TEST2     151200 >status text of test2"));
  EXPECT_TRUE(hasLine(backup, "p,TORNADO   151200 *151159/3520.00N/10620.00W!"));
  EXPECT_TRUE(hasLine(backup, "t,TEST2    :hello there{1"));
  // No track history or beacon log for BACKUP.BK.
  EXPECT_TRUE(fs::is_empty(dir + "/HSTS"));
  EXPECT_TRUE(fs::is_empty(dir + "/LOGS"));

  // The next start: FILE Load, B.
  const auto second = runScript(dir, "wait 3\nkey F\nkey L\nline B\nscreen\nkey P\nscreen\nkey R\nscreen\nquit\n");
  const auto after = screenDumps(second.output);
  ASSERT_EQ(after.size(), 3u) << second.output;
  EXPECT_EQ(listRows(after[0]), listRows(before[0]));  // LATEST
  EXPECT_EQ(listRows(after[1]), listRows(before[1]));  // POSITIONS
  EXPECT_EQ(listRows(after[2]), listRows(before[2]));  // MAIL
  // The message to the station is in the window again.
  EXPECT_NE(second.output.find("Fm TEST2    :hello there"), std::string::npos) << after[0];
}

TEST_F(BackupsE2eTest, ASaveUnderAFrequencyNameWritesTheLogsAndAppendAddsItsStations) {
  const auto first = runScript(dir, trafficScript() + "key C\nkey G\nscreen\nkey F\nkey S\nline 1450\nquit\n");
  const auto dumps = screenDumps(first.output);
  ASSERT_EQ(dumps.size(), 1u) << first.output;
  EXPECT_EQ(dumpRow(dumps[0], 24).substr(5, 6), "| log ");  // loG switched off
  ASSERT_TRUE(fs::exists(dir + "/BAKS/1450.BK"));
  // Logged although the loG control is off, under the minute of the save.
  std::vector<std::string> logs;
  for (const char* folder : {"/HSTS", "/LOGS"})
    for (const auto& entry : fs::directory_iterator(dir + folder)) logs.push_back(entry.path().filename().string());
  std::sort(logs.begin(), logs.end());
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "BL151200.LOG");
  EXPECT_EQ(logs[1], "TK151200.HST");
  EXPECT_TRUE(hasLine(readFileLines(dir + "/LOGS/BL151200.LOG"), "TEST2     151200 >status text of test2"));

  // Another run with a station of its own appends the saved ones after it.
  const auto second = runScript(dir, "wait 3\ntnc OTHER>VEXA:!3501.00N/10601.00W-the first here\nwait 1\n"
                                     "key F\nkey A\nline 1450.BK\nscreen\nquit\n");
  const auto appended = screenDumps(second.output);
  ASSERT_EQ(appended.size(), 1u) << second.output;
  const std::string rows = listRows(appended[0]);
  const size_t other = rows.find("OTHER"), test1 = rows.find("TEST1");
  ASSERT_NE(other, std::string::npos) << appended[0];
  ASSERT_NE(test1, std::string::npos) << appended[0];
  EXPECT_LT(other, test1);
}

// A service manager's SIGTERM saves BACKUP.BK too, before the TNC is given back. The program runs
// on the real clock; it is stopped once its LATEST screen shows the stations.
TEST_F(BackupsE2eTest, AStopSignalWritesBackupBk) {
  std::string script = "wait 2\n";
  for (const auto& line : kTraffic) script += "tnc " + line + "\n";
  script += "wait 1\nkey L\nscreen\nwait 120\n";
  writeFileLines(dir + "/script", {script});
  const std::string out = dir + "/out.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    freopen(out.c_str(), "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(VEXA_BINARY, VEXA_BINARY, "--headless", "--realtime", "--dir", dir.c_str(), "--script",
          (dir + "/script").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 300 && readFileBytes(out).find("TEST3") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const auto backup = readFileLines(dir + "/BAKS/BACKUP.BK");
  EXPECT_TRUE(hasLine(backup, "l,TEST1")) << readFileBytes(dir + "/BAKS/BACKUP.BK");
  EXPECT_TRUE(hasLine(backup, "p,TEST3"));
  EXPECT_TRUE(hasLine(backup, "t,TEST2    :hello there{1"));
}

// A station that has heard nothing yet leaves the BACKUP.BK of the run before it alone.
TEST_F(BackupsE2eTest, QuittingWithEmptyListsKeepsTheEarlierBackup) {
  fs::create_directories(dir + "/BAKS");
  writeFileLines(dir + "/BAKS/BACKUP.BK", {"l,N0CALL", "l,KEPT      151200 >from the run before"});
  const auto run = runScript(dir, "wait 10\nkey Q\nkey Q\nline\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(readFileLines(dir + "/BAKS/BACKUP.BK"),
            (std::vector<std::string>{"l,N0CALL", "l,KEPT      151200 >from the run before"}));
}

// The moves of one station, a little further east each time: `count` position reports.
std::string movesScript(int count) {
  std::string script = "wait 3\n";
  for (int i = 0; i < count; ++i) {
    const int hundredths = 1000 + i * 10;  // minutes x 100 of longitude west of 105 degrees
    script += "tnc K0MOV>VEXA:!3505.00N/105" + std::to_string(hundredths / 100) + "." +
              std::to_string(hundredths % 100 + 100).substr(1) + "W>moving\n";
    if (i % 10 == 9) script += "wait 1\n";
  }
  return script + "wait 2\n";
}

TEST_F(BackupsE2eTest, A199thMoveWritesTheTrackHistoryOf198RecordsWhichFileReplayShows) {
  runScript(dir, movesScript(210) + "quit\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir + "/HSTS")) files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename().string().substr(0, 6), "TK1512");
  const auto lines = readFileLines(files[0]);
  ASSERT_EQ(lines.size(), 198u);
  for (const auto& line : lines) EXPECT_EQ(line.substr(0, 10), "K0MOV     ") << line;
  EXPECT_NE(lines.front(), lines.back());

  // The next start replays the file (FILE Replay): its records come up on row 25 in their order.
  const std::string name = fs::path(files[0]).stem().string();
  std::string script = "wait 3\nkey F\nkey R\nline " + name + "\nline\n";
  for (int i = 0; i < 4; ++i) script += "wait 0.45\nscreen\n";
  const auto replay = screenDumps(runScript(dir, script + "quit\n").output);
  ASSERT_EQ(replay.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dumpRow(replay[static_cast<size_t>(i)], 25), lines[static_cast<size_t>(i) + 1]) << i;
    EXPECT_EQ(dumpRow(replay[static_cast<size_t>(i)], 1).substr(50), " **** REPLAYING TRACKS ***");
  }
}

// OPERATIONS ReplayTrks shows the records one by one on the map: row 25 steps through them while the
// banners are up, and the replay ends by itself.
TEST_F(BackupsE2eTest, AReplayShowsTheTrackRecordByRecordOnTheMap) {
  std::string script = movesScript(6) + "key O\nkey R\nline K0MOV\n";
  for (int i = 0; i < 6; ++i) script += "screen\nwait 0.45\n";
  script += "png " + dir + "/replay.png\nwait 5\nscreen\nquit\n";
  const auto run = runScript(dir, script);
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 7u) << run.output;
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dumpRow(dumps[i], 1).substr(50), " **** REPLAYING TRACKS ***") << dumps[i];
    EXPECT_EQ(dumpRow(dumps[i], 24),
              " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Slow, Fast, Pause, Quit");
    const std::string row = dumpRow(dumps[i], 25);
    EXPECT_EQ(row.substr(0, 10), "K0MOV     ") << dumps[i];
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  EXPECT_GE(shown.size(), 5u);  // the records followed one another
  EXPECT_EQ(dumpRow(dumps[6], 24), "");  // over: the command line is gone
  EXPECT_TRUE(fs::exists(dir + "/replay.png"));
}

}  // namespace
