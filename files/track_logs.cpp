// The track-history and beacon-log writers and the replay's file choice.
#include "files/track_logs.h"

#include <algorithm>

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

}  // namespace

void writeTrackHistory() {
  const std::string name = "TK" + app.stampDigits + ".HST";
  if (app.trackCount < 1) return;
  if (app.logEnabled || app.logForced) {
    appendToRow25(" | TRACK-HISTORY=" + name);
    app.logForced = false;
    std::vector<std::string> lines;
    const int count = std::min(app.trackCount, kTrackSlots - 1);
    for (int i = 1; i <= count; ++i) lines.push_back(fileLine(app.trackHistory[i].view()));
    // The memory is kept when the file could not take it (a missing HSTS, a full disk).
    if (writeLogFile(inFolder(kTrackFolder, name), lines) != 0) return;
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
    app.logForced = false;
    std::vector<std::string> lines;
    const int count = std::min(app.allCount, kListSlots - 1);
    for (int i = 1; i <= count; ++i) lines.push_back(fileLine(app.allList[i].view()));
    // A log that could not be written (the trap said why) is not tried again for every packet
    // that follows: the next attempt comes when these records are about to go, as after a write.
    app.lastLoggedAll = app.allList[count - 1];
    if (writeLogFile(inFolder(kBeaconLogFolder, name), lines) != 0) return;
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
