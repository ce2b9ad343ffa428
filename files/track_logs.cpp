// The track-history and beacon-log writers and the replay's file choice.
#include "files/track_logs.h"

#include <algorithm>
#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "files/data_files.h"
#include "platform/console.h"

namespace {

// A written file is announced with a beep; with the log off nothing is written and nothing sounds
// (a full ALL list would otherwise beep at every packet).
void logBeep() {
  if (!app.beepsOff) beep();
}

// A log written within this many seconds gathers what follows until the housekeeping pass; a
// station that fills ALL every few minutes still writes each time at once.
constexpr float kLogGatherSeconds = 10;
// Gathered lines written at once when this many wait (ten times today's whole internet feed
// gives about 20,000 lines in the gathering time).
constexpr size_t kGatheredLinesMax = 20000;

float secondsSince(float time) { return std::fabs(clockSeconds() - time); }

// The waiting lines go to their file (read back and extended when it is there). They are let go
// also when the file could not take them (the trap has said why); the next lines handed over are
// then written at once again, not gathered, until a write succeeds. Returns 0 or the error code.
int writeGathered(GatheredLog& log) {
  if (log.lines.empty()) return 0;
  const int code = writeLogFile(log.fileName, log.lines);
  if (code == 0) log.lastWrite = clockSeconds();
  log.lines.clear();
  log.fileName.clear();
  return code;
}

// Hands lines to their file: written at once when the log's last write is long enough past (or
// `now`), gathered otherwise. Lines waiting for another file (an earlier minute's) are written
// first. Returns 0 (also when gathered) or the error code of a write.
int handToLog(GatheredLog& log, const std::string& fileName, std::vector<std::string>& lines, bool now) {
  if (!log.lines.empty() && log.fileName != fileName) writeGathered(log);
  log.fileName = fileName;
  log.lines.insert(log.lines.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  const bool due = now || secondsSince(log.lastWrite) >= kLogGatherSeconds || log.lines.size() >= kGatheredLinesMax;
  return due ? writeGathered(log) : 0;
}

}  // namespace

void writeGatheredLogs(bool all) {
  for (GatheredLog* log : {&app.trackLogWaiting, &app.beaconLogWaiting})
    if (!log->lines.empty() && (all || secondsSince(log->lastWrite) >= kLogGatherSeconds)) writeGathered(*log);
}

void writeTrackHistory() {
  const std::string name = "TK" + app.stampDigits + ".HST";
  if (app.trackCount < 1) return;
  if (app.logEnabled || app.logForced) {
    appendToRow25(" | TRACK-HISTORY=" + name);
    const bool now = app.logForced;
    app.logForced = false;
    std::vector<std::string> lines;
    const int count = std::min(app.trackCount, kTrackSlots - 1);
    for (int i = 1; i <= count; ++i) lines.push_back(fileLine(app.trackHistory[i].view()));
    // The memory is kept when the file could not take it (a missing HSTS, a full disk).
    if (handToLog(app.trackLogWaiting, inFolder(kTrackFolder, name), lines, now) != 0) return;
    logBeep();
  }
  // The next file starts with every station's current position.
  const int stations = std::clamp(app.plistCount, 0, kTrackSlots - 1);
  for (int i = 1; i <= stations; ++i) app.trackHistory[i] = app.plist[i];
  app.trackCount = stations;
}

void writeBeaconLog() {
  app.allLogDue = false;
  if (app.allCount < 1) return;
  const std::string name = (app.dxClusterMode ? "DX" : "BL") + app.stampDigits + ".LOG";
  if (app.logEnabled || app.logForced) {
    appendToRow25(" | BEACON-LOG=" + name);
    const bool now = app.logForced;
    app.logForced = false;
    std::vector<std::string> lines;
    const int count = std::min(app.allCount, kListSlots - 1);
    for (int i = 1; i <= count; ++i) lines.push_back(fileLine(app.allList[i].view()));
    // A log that could not be written (the trap said why) is not tried again for every packet
    // that follows: the next attempt comes when these records are about to go, as after a write.
    app.lastLoggedAll = app.allList[count - 1];
    if (handToLog(app.beaconLogWaiting, inFolder(kBeaconLogFolder, name), lines, now) != 0) return;
    logBeep();
  }
}

std::string trackFileName(const std::string& answer) {
  std::string name = answer;
  if (findFrom(name, 2, '.') == 0) name += ".HST";
  return inFolder(kTrackFolder, name);
}

void listFolder(const std::string& pattern, int row) {
  constexpr int kColumnWidth = 16, kLastRow = 22;
  const std::vector<std::string> names = listFiles(pattern);
  const int perRow = kTextColumns / kColumnWidth;
  const int room = std::max(0, (kLastRow - row + 1) * perRow);
  const bool cut = static_cast<int>(names.size()) > room;
  const int shown = cut ? std::max(0, room - perRow) : static_cast<int>(names.size());
  for (int i = 0; i < shown; ++i)
    printAt(row + i / perRow, 1 + (i % perRow) * kColumnWidth,
            fitted(names[static_cast<size_t>(i)], kColumnWidth - 1));
  if (cut)
    printAt(row + shown / perRow, 1,
            "... and " + numberText(static_cast<double>(names.size()) - shown) + " more files");
}

bool chooseTrackFile(std::vector<std::string>& lines) {
  clearScreen();
  app.currentScreen = "OTHR";
  moveTextCursor(1, 1);
  printLine("Track history files are automatically saved when ever a system save (ctrl-S)");
  printLine("is performed, or periodically whenever 100 position reports have been logged.");
  printLine("Track history files are named TKddhhmm.HST where ddhhmm is the day, hour and");
  printLine("minute that the file was saved. If several files result from one event, they");
  printLine("can be concatenated together using any editor and renamed for easy recall.");
  printLine("");
  printLine("The following TRACK HISTORY files are in this directory:");
  listFolder(std::string(kTrackFolder) + "\\*.*", 9);

  const std::string answer = trimBoth(askInPromptBox("Enter Filename desired"));
  if (answer.empty()) return false;
  const std::string name = trackFileName(answer);
  app.currentFileName = name;
  if (readTextFile(name, lines) != 0) {
    openPromptBox();
    printText("FILE ERROR!");
    return false;
  }
  return true;
}
