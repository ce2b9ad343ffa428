// The configuration file: its name, its line layout (one table that the reader and the writer both
// walk), the reader and the writer. The reader fills the settings of app (and PList/LatestList
// entry 0, the path table and the preset views); the writer writes them back line for line.
// Start-up reads, SETUP S writes.
#include "files/config_file.h"

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "nav/time_stamp.h"
#include "platform/console.h"

namespace {

constexpr int kPrintZone = 14;              // columns of a print zone (line 46)
constexpr int kPathLines = 13;              // path table entries 1..13 on lines 47..59
constexpr int kViewSlots[] = {3, 5, 7, 9};  // preset views kept on lines 60..63
constexpr int kOlderFileLines = 63;         // lines after these were added later
constexpr const char* kPasscodeStem = "\\FEEDPASS.";  // + the configuration's extension
constexpr const char* kMaxPeriodNote = ", Maximum time period between packets";

// ---- reading: a read past the end reports 62 and leaves its target as it was ----

bool pastEnd(const InputFile& file) { return !file.open || file.line >= file.lines.size(); }

void readText(InputFile& file, std::string& target) {
  const bool end = pastEnd(file);
  std::string text = readField(file);
  if (!end) target = std::move(text);
}

void readWhole(InputFile& file, std::string& target) {
  const bool end = pastEnd(file);
  std::string text = readWholeLine(file);
  if (!end) target = std::move(text);
}

template <int N>
void readWholeRecord(InputFile& file, FixedText<N>& target) {
  const bool end = pastEnd(file);
  const std::string text = readWholeLine(file);
  if (!end) target.assign(text);
}

void readValue(InputFile& file, float& target) {
  const bool end = pastEnd(file);
  const float value = readNumber(file);
  if (!end) target = value;
}

void readFlag(InputFile& file, bool& target) {
  const bool end = pastEnd(file);
  const float value = readNumber(file);
  if (!end) target = value != 0;
}

// ---- the layout: one row per line of the file, read and written through the same table ----

enum class Field {
  Text,        // a text up to its first comma
  WholeLine,   // the whole line (the UNPROTO path may hold commas)
  Flag,        // -1 or 0
  OffFlag,     // a flag written the other way round: 0 while it is on, as older files hold it
  Number,      // a number in the printed form
  PeriodNote,  // a number followed by a note that the reader skips
  Reserved,    // a line kept for an old setting: a blank line written, anything read
  ReservedNumber,  // the same, written as 0
  Record,      // a fixed-width record, written without its trailing blanks
  AlarmLimits, // the four weather alarm limits in print zones of 14 columns
  View,        // a preset view: latitude, longitude, range
};

using FieldTarget = std::variant<std::monostate, std::string*, bool*, float*, Record80*, Record120*,
                                 Record64*, std::array<float, 4>*, MapView*>;

struct ConfigLine {
  int line;  // 1-based line of the file
  Field kind;
  FieldTarget target;
};

// The file's layout. Line 1 (the own position record) gets the load time in columns 11-16 and
// gives the call sign; line 3 must name a MAPLIST file.
const std::vector<ConfigLine>& configLayout() {
  static const std::vector<ConfigLine> layout = [] {
    std::vector<ConfigLine> v = {
        {1, Field::Record, &app.plist[0]},
        {2, Field::Record, &app.latestList[0]},
        {3, Field::Text, &app.mapListFileName},
        {4, Field::Text, &app.tncPort},
        {5, Field::Text, &app.portOneDevice},
        {6, Field::Flag, &app.tncIsAea},
        {7, Field::Flag, &app.tncIsKam},
        {8, Field::Flag, &app.tncPresent},
        {9, Field::Text, &app.tncBaud},
        {10, Field::Flag, &app.auxReceiver600},
        {11, Field::Number, &app.mapView.latitude},
        {12, Field::Number, &app.mapView.longitude},
        {13, Field::Number, &app.mapView.range},
        {14, Field::PeriodNote, &app.maxBeaconPeriod},
        {15, Field::WholeLine, &app.unprotoPath},
        {16, Field::Reserved, {}},
        {17, Field::Flag, &app.hfMode},
        {18, Field::Flag, &app.gpsOnAux},
        {19, Field::Text, &app.auxPort},
        {20, Field::Flag, &app.spmMode},
        {21, Field::Flag, &app.hspMode},
        {22, Field::Text, &app.auxBaud},
        {23, Field::Flag, &app.wxOnAux},
        {24, Field::Number, &app.rainGaugeUnits},
        {25, Field::Number, &app.dfOnAux},
        {26, Field::Flag, &app.streetsOutput},
        {27, Field::Number, &app.auxRefreshPeriod},
        {28, Field::Number, &app.auxTransmitPeriod},
        {29, Field::Flag, &app.dgpsMode},
        {30, Field::Flag, &app.arnavMode},
        {31, Field::ReservedNumber, {}},
        {32, Field::ReservedNumber, {}},
        {33, Field::ReservedNumber, {}},
        {34, Field::ReservedNumber, {}},
        {35, Field::OffFlag, &app.modernForms},  // an older file's 0: today's forms on
        {36, Field::Number, &app.timeZoneHours},
        {37, Field::Flag, &app.clockIsUtc},
        {38, Field::Flag, &app.beaconsShown},
        {39, Field::Flag, &app.beepsOff},
        {40, Field::Flag, &app.screenSaverEnabled},
        {41, Field::Flag, &app.dxClusterMode},
        {42, Field::Number, &app.cwSpeed},
        {43, Field::Flag, &app.cwFreqMode},
        {44, Field::Number, &app.dxSpotFilter},
        {45, Field::Flag, &app.amtorMode},
        {46, Field::AlarmLimits, &app.weatherAlarmLimits},
    };
    for (int i = 1; i <= kPathLines; ++i)  // 47-59
      v.push_back({46 + i, Field::Record, &app.pathTable[static_cast<size_t>(i)]});
    int line = 47 + kPathLines;  // 60-63
    for (int slot : kViewSlots) v.push_back({line++, Field::View, &app.presetViews[static_cast<size_t>(slot)]});
    // Lines added later stand after all others, so older files still read line for line; an
    // older file that ends before them is complete.
    v.push_back({64, Field::Text, &app.feedPort});
    v.push_back({65, Field::WholeLine, &app.feedFilter});
    return v;
  }();
  return layout;
}

// ---- writing: numbers in the printed form, flags as -1 and 0 ----

std::string flagText(bool flag) { return formatNumber(flag ? -1 : 0); }

// A printed number followed by spaces up to the start of the next print zone.
std::string inPrintZone(const std::string& text) {
  return text + std::string(kPrintZone - text.size() % kPrintZone, ' ');
}

template <class T>
T& to(const ConfigLine& row) { return *std::get<T*>(row.target); }

std::string lineText(const ConfigLine& row) {
  switch (row.kind) {
    case Field::Text:
    case Field::WholeLine: return to<std::string>(row);
    case Field::Flag: return flagText(to<bool>(row));
    case Field::OffFlag: return flagText(!to<bool>(row));
    case Field::Number: return formatNumber(to<float>(row));
    case Field::PeriodNote: return formatNumber(to<float>(row)) + kMaxPeriodNote;
    case Field::Reserved: return "";
    case Field::ReservedNumber: return formatNumber(0);
    case Field::Record:
      if (auto* r80 = std::get_if<Record80*>(&row.target)) return (*r80)->trimmed();
      if (auto* r120 = std::get_if<Record120*>(&row.target)) return (*r120)->trimmed();
      return to<Record64>(row).trimmed();
    case Field::AlarmLimits: {
      const auto& limits = to<std::array<float, 4>>(row);
      return inPrintZone(formatNumber(limits[0])) + inPrintZone(formatNumber(limits[1])) +
             inPrintZone(formatNumber(limits[2])) + formatNumber(limits[3]);
    }
    case Field::View: {
      const MapView& view = to<MapView>(row);
      return formatNumber(view.latitude) + formatNumber(view.longitude) + formatNumber(view.range);
    }
  }
  return "";
}

std::vector<std::string> configLines() {
  std::vector<std::string> lines;
  for (const ConfigLine& row : configLayout()) lines.push_back(lineText(row));
  return lines;
}

// One line of the file into its setting.
void readLine(InputFile& file, const ConfigLine& row) {
  switch (row.kind) {
    case Field::Text: readText(file, to<std::string>(row)); break;
    case Field::WholeLine: readWhole(file, to<std::string>(row)); break;
    case Field::Flag: readFlag(file, to<bool>(row)); break;
    case Field::OffFlag: {
      bool off = !to<bool>(row);
      readFlag(file, off);
      to<bool>(row) = !off;
      break;
    }
    case Field::Number: readValue(file, to<float>(row)); break;
    case Field::PeriodNote:
      readValue(file, to<float>(row));
      skipRestOfLine(file);
      break;
    case Field::Reserved: {
      std::string ignored;
      readText(file, ignored);
      break;
    }
    case Field::ReservedNumber: {
      float ignored = 0;
      readValue(file, ignored);
      break;
    }
    case Field::Record:
      if (auto* r80 = std::get_if<Record80*>(&row.target)) readWholeRecord(file, **r80);
      else if (auto* r120 = std::get_if<Record120*>(&row.target)) readWholeRecord(file, **r120);
      else readWholeRecord(file, to<Record64>(row));
      break;
    case Field::AlarmLimits:
      for (float& limit : to<std::array<float, 4>>(row)) readValue(file, limit);
      break;
    case Field::View: {
      MapView& view = to<MapView>(row);
      readValue(file, view.latitude);
      readValue(file, view.longitude);
      readValue(file, view.range);
      break;
    }
  }
}

// The feed's passcode lives beside the configuration in a file that only its owner may read, never
// in the configuration itself (which operators copy and show around): "\FEEDPASS." + the
// configuration's extension, one line.
std::string passcodeFileName() {
  const std::string& name = app.configFileName;
  const size_t dot = name.find('.');
  return kPasscodeStem + (dot == std::string::npos ? std::string("VEX") : name.substr(dot + 1));
}

void readPasscode() {
  const std::string name = passcodeFileName();
  if (!fileExists(name)) return;
  app.currentFileName = name;
  std::vector<std::string> lines;
  if (readTextFile(name, lines) == 0 && !lines.empty()) app.feedPasscode = trimBoth(lines[0]);
  app.currentFileName = app.configFileName;
}

// Written with the configuration; a station that never had a passcode gets no file.
void writePasscode() {
  const std::string name = passcodeFileName();
  if (trimBoth(app.feedPasscode).empty() && !fileExists(name)) return;
  app.currentFileName = name;
  writePrivateTextFile(name, {trimBoth(app.feedPasscode)});
  app.currentFileName = app.configFileName;
}

}  // namespace

void chooseConfigFileName(const std::string& commandLine) {
  const size_t slash = commandLine.find('/');
  const std::string extension =
      slash == std::string::npos ? "VEX" : commandLine.substr(slash + 1, 3);
  app.configFileName = "\\CFIG62." + extension;
}

void readConfig() {
  app.currentFileName = app.configFileName;
  InputFile file;
  if (openInputFile(file, app.configFileName) != 0) return;  // the handler shows "-NotFound"

  // The own position record is stamped with the time it was loaded; its first 9 columns are the
  // call sign. A map list that is not a MAPLIST file gives way to the default one.
  buildTimeStamp();
  for (const ConfigLine& row : configLayout()) {
    if (row.line > kOlderFileLines && pastEnd(file)) break;
    readLine(file, row);
  }
  setField(app.plist[0], 11, 16, app.stampDigits);
  app.myCall = std::string(col(app.plist[0], 1, 9));
  if (app.mapListFileName.rfind("MAPLIST", 0) != 0) app.mapListFileName = "MAPLIST.VEX";
  // Files saved before the weather alarms existed hold four zeros on line 46, which would raise
  // the temperature alarm for every station at or above 0: they get the default limits.
  const auto& limits = app.weatherAlarmLimits;
  if (limits[0] == 0 && limits[1] == 0 && limits[2] == 0 && limits[3] == 0)
    app.weatherAlarmLimits = kDefaultWeatherAlarmLimits;
  readPasscode();
}

void writeConfig() {
  askConfigExtension();
  app.currentFileName = app.configFileName;
  printAt(23, 1, " Saving Config to " + app.configFileName + "...");
  if (writeTextFile(app.configFileName, configLines()) == 0) writePasscode();  // a failure has gone to the handler
  app.savedView = app.mapView;
  drawStatusLine();
}

void askConfigExtension() {
  printAt(24, 1, " You may specify a 3 char extension to your CFIG filename so that when you");
  printAt(25, 1, " invoke VEXA from DOS, you can use a /XXX switch to choose your CFIG file.");
  boxRows(24, 25, 0, 639, 14);
  std::string extension =
      askInPromptBox("Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VEX)");
  if (extension.empty()) extension = "VEX";
  if (extension[0] == '/') extension.erase(0, 1);
  const std::string& name = app.configFileName;
  const size_t dot = name.find('.');
  const std::string stem = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
  app.configFileName = stem + extension.substr(0, 3);
}
