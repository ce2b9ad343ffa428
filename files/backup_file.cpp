// The backup writer and reader, the FILE menu's Load, Append and Save, the quit screen, and the
// stop from outside, each of which saves the lists on the way out.
#include "files/backup_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "files/data_files.h"
#include "files/track_logs.h"
#include "nav/time_stamp.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/tnc_control.h"

namespace {

constexpr std::string_view kQuitBackupName = "BACKUP.BK";
constexpr int kStationsHeld = kLatestCapacity - 1;  // LATEST and P-list records a file gives, 78
constexpr int kAllHeld = kAllCapacity - 1;          // ALL records, 79
constexpr int kHeardSlotsRead = 25;                 // numbers read from one heard-log line
constexpr int kHeardSlotsKept = 22;                 // heardHour after a load, at most
constexpr int kRowEnd = 990;                        // a number of 990 or more ends a heard-log row
constexpr float kNewMessageInterval = 8;            // s, the repeat interval of a new outgoing line

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// ---- writing ----

// A heard-log line: the name field, one number per hour slot 1..heardHour, then the row's end.
std::string heardLine(std::string_view name, int row) {
  std::string line = "h," + lineBytes(name) + ",";
  const int hours = std::clamp(app.heardHour, 0, kHeardHours - 1);
  for (int h = 1; h <= hours; ++h) line += formatNumber(heardCount(row, h));
  return line + ", 999";
}

// ---- reading ----

// One more record for a list of `count` held at `limit`: the slot it goes to (the last slot again
// once the list is full), or 0 when the list can take none.
int nextSlot(int& count, int limit) {
  if (limit < 1) return 0;
  if (count < limit) ++count;
  else count = limit;
  return count;
}

// The numbers of a line, separated by commas or spaces (empty fields are not numbers).
std::vector<double> numbersOf(std::string_view text) {
  std::vector<double> numbers;
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && (text[p] == ',' || text[p] == ' ')) ++p;
    size_t end = p;
    while (end < text.size() && text[end] != ',' && text[end] != ' ') ++end;
    if (end > p) numbers.push_back(leadingNumber(text.substr(p, end - p)));
    p = end;
  }
  return numbers;
}

bool isBackupTag(std::string_view tag) {
  return tag.size() == 1 && std::string_view("clpaursth").find(tag[0]) != std::string_view::npos;
}

// The map view of a "c" line, when its three numbers make one.
void readView(std::string_view text) {
  const std::vector<double> n = numbersOf(text);
  if (n.size() < 3) return;
  const bool usable = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]) &&
                      std::fabs(n[0]) <= 90 && std::fabs(n[1]) <= 180 && n[2] > 0;
  if (!usable) return;
  app.mapView.latitude = static_cast<float>(n[0]);
  app.mapView.longitude = static_cast<float>(n[1]);
  app.mapView.range = std::clamp(static_cast<float>(n[2]), 0.125f, 8192.0f);
}

// The LATEST row of a heard-log line's station: the row in file order when its key is there, else
// the first row with that key; -1 when no station has it.
int heardRowOf(std::string_view key, int rowInOrder) {
  const std::string wanted = stationKey(key);
  if (rowInOrder >= 1 && rowInOrder <= app.latestCount && recordKey(app.latestList[rowInOrder]) == wanted)
    return rowInOrder;
  for (int i = 1; i <= app.latestCount; ++i)
    if (recordKey(app.latestList[i]) == wanted) return i;
  return -1;
}

// A heard-log line: row 0 (the hour labels) for the first one, then the station whose key it
// names; the number that ends the row sets heardHour.
void readHeardLine(std::string_view text, int& heardLines) {
  // The name field is the record's 10 key columns, or (a file written otherwise) up to a comma.
  size_t comma = text.size() > 10 && text[10] == ',' ? 10 : text.find(',');
  if (comma == std::string_view::npos) comma = text.size();
  const std::string_view name = text.substr(0, comma);
  const std::vector<double> numbers = numbersOf(text.substr(std::min(comma + 1, text.size())));
  const int row = heardLines == 0 ? 0 : heardRowOf(name, heardLines);
  ++heardLines;
  if (row < 0 || row >= kHeardRows) return;
  int slots = 0;
  for (size_t i = 0; i < numbers.size() && slots < kHeardSlotsRead; ++i) {
    if (numbers[i] >= kRowEnd) {
      app.heardHour = std::min(slots, kHeardSlotsKept);
      return;
    }
    ++slots;
    const double held = std::clamp(std::isfinite(numbers[i]) ? numbers[i] : 0.0, 0.0,
                                   static_cast<double>(kHeardCountLimit));
    setHeardCount(row, slots, static_cast<int>(held));
  }
}

void clearHeardRow(int row) {
  for (int h = 0; h < kHeardHours; ++h) setHeardCount(row, h, 0);
}

// What Load empties before it reads.
void emptyForLoad() {
  for (auto& header : app.rawHeaders) header = Record80();
  app.heardLog = HeardLog{};
  for (auto& entry : app.mailRing) entry = Record80();
  app.latestCount = app.plistCount = app.allCount = 0;
  app.heardHour = 0;
  app.inCount = app.outCount = 0;
  app.dxMailCount = 0;  // the DX mail list lives in the header table
  app.mailIndex = 0;
  app.trackedIndex = app.alarmIndex = app.hookedIndex = -1;
  app.latestIndex = app.plistIndex = -1;
}

}  // namespace

// ---- names ----

std::string loadFileName(const std::string& answer) {
  std::string name = upperCase(trimBoth(answer));
  if (name.empty()) return "";
  if (name == "B") name = std::string(kQuitBackupName);
  if (allDigits(name)) {
    if (!app.hfMode && name.size() < 5) name = "FREQ" + name;
    else if (app.hfMode && name.size() < 7) name = "HF" + name;
  }
  if (findFrom(name, 2, '.') == 0) name += ".BK";
  return name;
}

std::string saveName(const std::string& answer, const std::string& defaultName) {
  std::string name = upperCase(trimBoth(answer));
  if (name.empty()) return defaultName;
  if (findFrom(name, 3, '.') == 0) name += ".BK";
  return name;
}

// ---- the record writer ----

std::vector<std::string> backupLines() {
  std::vector<std::string> lines;
  const MapView& v = app.mapView;
  lines.push_back("c," + formatNumber(v.latitude) + "," + formatNumber(v.longitude) + "," +
                  formatNumber(v.range));
  const int latest = std::clamp(app.latestCount, 0, kListSlots - 1);
  const int posits = std::clamp(app.plistCount, 0, kListSlots - 1);
  const int all = std::clamp(app.allCount, 0, kListSlots - 1);
  for (int i = 0; i <= latest; ++i) lines.push_back("l," + fileLine(app.latestList[i].view()));
  for (int i = 1; i <= posits; ++i) lines.push_back("p," + fileLine(app.plist[i].view()));
  for (int i = 1; i <= all; ++i) lines.push_back("a," + fileLine(app.allList[i].view()));
  // The MAIL ring oldest first: the entry after the last one written comes first.
  const int last = std::clamp(app.mailIndex, 0, kMailRingUsed);
  for (int k = 1; k <= kMailRingUsed; ++k)
    lines.push_back("r," + fileLine(app.mailRing[(last + k - 1) % kMailRingUsed + 1].view()));
  for (int i = 1; i <= std::clamp(app.outCount, 0, kOutgoingSlots - 1); ++i)
    lines.push_back("s," + fileLine(app.outMsgs[i]));
  for (int i = 1; i <= std::clamp(app.inCount, 0, kIncomingSlots - 1); ++i)
    lines.push_back("t," + fileLine(app.inMsgs[i]));
  lines.push_back(heardLine("TIME      ", 0));
  for (int i = 1; i <= std::min(latest, kHeardRows - 1); ++i)
    lines.push_back(heardLine(col(app.latestList[i], 1, 10), i));
  return lines;
}

int writeBackup(const std::string& fileName) {
  app.currentFileName = fileName;
  const int code = writeTextFile(fileName, backupLines());
  if (code != 0) return code;
  if (!app.beepsOff) beep();
  boxRows(23, 24, 0, 639, 14);
  return 0;
}

// ---- the record reader ----

bool readBackup(const std::vector<std::string>& lines, BackupMode mode) {
  // A file none of whose lines is a backup record is not a backup: nothing is emptied for it.
  const bool backup = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    const size_t comma = line.find(',');
    return comma != std::string::npos && isBackupTag(std::string_view(line).substr(0, comma));
  });
  if (!backup) return false;

  if (app.plistCount < 1 || app.latestCount < 1) mode = BackupMode::Load;
  const bool load = mode == BackupMode::Load;
  if (load) emptyForLoad();
  const float now = clockSeconds();
  const std::string ownCall(col(app.latestList[0], 1, 9));
  bool ownFile = false, firstLatest = true;
  int mailRead = 0, heardLines = 0;

  for (const std::string& line : lines) {
    const size_t comma = line.find(',');
    const std::string_view tag = std::string_view(line).substr(0, comma);
    const std::string_view rest =
        comma == std::string::npos ? std::string_view() : std::string_view(line).substr(comma + 1);
    if (tag.size() != 1) continue;  // empty, or not a tag of this file
    switch (tag[0]) {
      case 'c':
        readView(rest);
        break;
      case 'l': {
        const Record120 record(rest);
        if (firstLatest) {
          firstLatest = false;
          // The own station's file: its own record is not kept (entry 0 stays as it is).
          if (trimRight(ownCall).size() > 0 && col(record, 1, 9) == ownCall) {
            ownFile = true;
            break;
          }
        }
        const int slot = nextSlot(app.latestCount, kStationsHeld);
        app.latestList[slot] = record;
        app.rawHeaders[slot] = Record80();
        clearHeardRow(slot);
        break;
      }
      case 'p': {
        Record80 record(rest);
        if (plistReportType(record) == '+') setPlistReportType(record, '*');  // an own uplink
        const int slot = nextSlot(app.plistCount, kStationsHeld);
        app.plist[slot] = record;
        app.specialMark[slot] = 0;
        app.nextSendTime[slot] = 0;
        app.sendInterval[slot] = 8;
        break;
      }
      case 'a':
        app.allList[nextSlot(app.allCount, kAllHeld)].assign(rest);
        break;
      case 'r':
        if (load) app.mailRing[nextSlot(mailRead, kMailRingUsed)].assign(rest);
        break;
      case 's':
        if (load && ownFile) {
          // The window holds both kinds of line: the outgoing ones leave room for those already in.
          const int slot = nextSlot(app.outCount, std::min(kOutgoingQueued, kMessageWindowRows - app.inCount));
          if (slot == 0) break;
          app.outMsgs[slot] = std::string(rest);
          // Due at once, as a new line: the times of the saved queue meant another run's clock.
          app.outNextSend[slot] = now - 1;
          app.outInterval[slot] = kNewMessageInterval;
        }
        break;
      case 't':
        if (load && ownFile) {
          const int slot = nextSlot(app.inCount, std::min(kIncomingSlots - 1, kMessageWindowRows - app.outCount));
          if (slot == 0) break;
          app.inMsgs[slot] = std::string(rest);
          app.dupeCount[slot] = 0;
        }
        break;
      case 'h':
        if (load) readHeardLine(rest, heardLines);
        break;
      default:
        break;
    }
  }
  if (load) app.mailIndex = mailRead;
  return true;
}

// ---- the FILE menu ----

bool loadBackup(BackupMode mode) {
  clearScreen();
  app.currentScreen = "OTHR";
  moveTextCursor(1, 1);
  printLine("The following backup files are available.  Typically you save files for special");
  printLine("events and for each frequency you monitor.  To facilitate reloading frequency ");
  printLine("files, you only need to type the numeric digits (for the band you are on).");
  listFolder(std::string(kBackupFolder) + "\\*.*", 5);

  const std::string name = loadFileName(askInPromptBox("Enter file for reload (B for BACKUP or CR for none):"));
  if (name.empty()) {
    openPromptBox();
    printText("load aborted... ");
    return false;
  }
  if (startsWith(name, "FREQ") || startsWith(name, "HF")) app.currentBackupName = name;
  const std::string fileName = inFolder(kBackupFolder, name);
  app.currentFileName = fileName;
  std::vector<std::string> lines;
  if (readTextFile(fileName, lines) != 0) return false;  // the trap said why; nothing changed
  if (!readBackup(lines, mode)) {
    openPromptBox();
    printText(name + " is not a backup file; nothing was loaded.");
    return false;
  }
  if (upperCase(fileName) != "BAKS\\BACKUP.BK") {
    app.fadeEnabled = false;
    app.fadeTime = clockSeconds();
  }
  return true;
}

bool saveBackupNamed(const std::string& name) {
  buildTimeStamp();  // the files of this save carry the minute it happened
  if (name == "NONE.BK") return true;
  printAt(24, 1, fitted("SAVING BACKUP=" + name, kTextColumns));
  const std::string fileName = inFolder(kBackupFolder, name);
  if (upperCase(fileName) == "BAKS\\NONE.BK") return true;
  const int code = writeBackup(fileName);
  if (!endsWith(upperCase(name), kQuitBackupName)) {
    app.logForced = true;
    writeTrackHistory();
    app.logForced = true;
    writeBeaconLog();
    app.logForced = false;
  }
  return code == 0;
}

void saveBackup() {
  buildTimeStamp();
  const std::string defaultName =
      app.currentBackupName.empty() ? "BK" + app.stampDigits + ".BK" : app.currentBackupName;
  blankAt(25, 1, kTextColumns);
  printAt(24, 1, fitted("Consider using the format FREQxxxx or HFxxxxx for saving stations on this freq", kTextColumns));
  boxRows(24, 24, 0, 639, 11);
  const std::string answer = askInPromptBox("Enter NONE or filename if other than (" + defaultName + ")");
  saveBackupNamed(saveName(answer, defaultName));
}

// ---- quitting and stopping ----

namespace {

// One key of the quit screen; closing the window again while the question stands confirms it.
bool quitKeyIsQ() {
  std::string key;
  while ((key = readKey()).empty()) {
    if (takeCloseRequest()) return true;
    waitFor(0.05, [] { return keyWaiting() || closeRequestPending(); });
  }
  return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'Q';
}

// Whether the lists hold anything a backup keeps: the own records are always there, and the MAIL
// ring gets its hourly time tick from the first housekeeping pass on.
bool listsHoldData() {
  if (app.latestCount > 0 || app.plistCount > 0 || app.allCount > 0 || app.outCount > 0 || app.inCount > 0)
    return true;
  for (int i = 1; i <= kMailRingUsed; ++i)
    if (!recordEmpty(app.mailRing[i]) && !startsWith(app.mailRing[i].view(), "TIME*TICK:")) return true;
  return false;
}

// BACKUP.BK on the way out. A station that holds nothing (just started, nothing heard or loaded)
// writes none, so a quick restart never replaces the backup of the run before it.
bool saveQuitBackup() {
  return !listsHoldData() || saveBackupNamed(std::string(kQuitBackupName));
}

}  // namespace

bool quitWithBackup() {
  clearScreen();
  moveTextCursor(1, 1);
  printLine(" All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");
  printLine(" command.  To also save a Track History and Beacon log, you must give a name");
  printLine(" other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG");
  printLine(" and HST files are saved.  Filenames include the date/time as follows:");
  printLine("");
  printLine("       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST");
  printAt(10, 1, " Hit RETURN to go back to program.  Hit Q to quit..");
  if (!quitKeyIsQ()) return false;
  writeGatheredLogs(true);
  // The backup first: when it cannot be written the operator may still go back, the TNC untouched.
  if (!saveQuitBackup()) {
    showRow25(" BACKUP.BK could NOT be written.  Hit Q to quit anyway, RETURN to go back", 12);
    if (!quitKeyIsQ()) return false;
  }
  if (app.tncPresent) restoreTncOnQuit();
  endProgram(0);
}

void stopWithBackup() {
  writeGatheredLogs(true);
  if (!saveQuitBackup()) std::fprintf(stderr, "vexa: stopping: BACKUP.BK could not be written\n");
  // Before the ports are open (the first-run questions) there is no TNC to give back.
  if (app.tncPresent && portKind(kTncChannel) != PortKind::None) restoreTncOnQuit(false);
  endProgram(0);
}
