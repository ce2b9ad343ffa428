// The configuration file: its name, its line layout, the reader and the writer. The reader fills
// the settings of app (and PList/LatestList entry 0, the path table and the preset views); the
// writer writes them back in the same order. Start-up reads, SETUP S writes.
#include "files/config_file.h"

#include <string>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "nav/time_stamp.h"
#include "platform/console.h"

namespace {

constexpr int kPrintZone = 14;              // columns of a print zone (line 46)
constexpr int kPathLines = 13;              // path table entries 1..13 on lines 47..59
constexpr int kViewSlots[] = {3, 5, 7, 9};  // preset views kept on lines 60..63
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

// ---- writing: numbers in the printed form, flags as -1 and 0 ----

std::string flagText(bool flag) { return formatNumber(flag ? -1 : 0); }

// A printed number followed by spaces up to the start of the next print zone.
std::string inPrintZone(const std::string& text) {
  return text + std::string(kPrintZone - text.size() % kPrintZone, ' ');
}

std::vector<std::string> configLines() {
  std::vector<std::string> lines;
  auto add = [&](std::string text) { lines.push_back(std::move(text)); };
  add(app.plist[0].trimmed());                              // 1
  add(app.latestList[0].trimmed());                         // 2
  add(app.mapListFileName);                                 // 3
  add(app.tncPort);                                         // 4
  add(app.portOneDevice);                                   // 5
  add(flagText(app.tncIsAea));                              // 6
  add(flagText(app.tncIsKam));                              // 7
  add(flagText(app.tncPresent));                            // 8
  add(app.tncBaud);                                         // 9
  add(flagText(app.auxReceiver600));                        // 10
  add(formatNumber(app.mapView.latitude));                  // 11
  add(formatNumber(app.mapView.longitude));                 // 12
  add(formatNumber(app.mapView.range));                     // 13
  add(formatNumber(app.maxBeaconPeriod) + kMaxPeriodNote);  // 14
  add(app.unprotoPath);                                     // 15
  add("");                                                  // 16 reserved
  add(flagText(app.hfMode));                                // 17
  add(flagText(app.gpsOnAux));                              // 18
  add(app.auxPort);                                         // 19
  add(flagText(app.spmMode));                               // 20
  add(flagText(app.hspMode));                               // 21
  add(app.auxBaud);                                         // 22
  add(flagText(app.wxOnAux));                               // 23
  add(formatNumber(app.rainGaugeUnits));                    // 24
  add(formatNumber(app.dfOnAux));                           // 25
  add(flagText(app.streetsOutput));                         // 26
  add(formatNumber(app.auxRefreshPeriod));                  // 27
  add(formatNumber(app.auxTransmitPeriod));                 // 28
  add(flagText(app.dgpsMode));                              // 29
  add(flagText(app.arnavMode));                             // 30
  for (int i = 0; i < 5; ++i) add(formatNumber(0));         // 31-35 reserved
  add(formatNumber(app.timeZoneHours));                     // 36
  add(flagText(app.clockIsUtc));                            // 37
  add(flagText(app.beaconsShown));                          // 38
  add(flagText(app.beepsOff));                              // 39
  add(flagText(app.screenSaverEnabled));                    // 40
  add(flagText(app.dxClusterMode));                         // 41
  add(formatNumber(app.cwSpeed));                           // 42
  add(flagText(app.cwFreqMode));                            // 43
  add(formatNumber(app.dxSpotFilter));                      // 44
  add(flagText(app.amtorMode));                             // 45
  const auto& limits = app.weatherAlarmLimits;              // 46
  add(inPrintZone(formatNumber(limits[0])) + inPrintZone(formatNumber(limits[1])) +
      inPrintZone(formatNumber(limits[2])) + formatNumber(limits[3]));
  for (int i = 1; i <= kPathLines; ++i) add(app.pathTable[i].trimmed());  // 47-59
  for (int slot : kViewSlots) {                                           // 60-63
    const MapView& view = app.presetViews[slot];
    add(formatNumber(view.latitude) + formatNumber(view.longitude) + formatNumber(view.range));
  }
  return lines;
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

  // Own position record, stamped with the time it was loaded; the call sign is its first 9 columns.
  buildTimeStamp();
  readWholeRecord(file, app.plist[0]);  // 1
  setField(app.plist[0], 11, 16, app.stampDigits);
  app.myCall = std::string(col(app.plist[0], 1, 9));
  readWholeRecord(file, app.latestList[0]);  // 2
  readText(file, app.mapListFileName);       // 3
  if (app.mapListFileName.rfind("MAPLIST", 0) != 0) app.mapListFileName = "MAPLIST.VEX";

  readText(file, app.tncPort);             // 4
  readText(file, app.portOneDevice);       // 5
  readFlag(file, app.tncIsAea);            // 6
  readFlag(file, app.tncIsKam);            // 7
  readFlag(file, app.tncPresent);          // 8
  readText(file, app.tncBaud);             // 9
  readFlag(file, app.auxReceiver600);      // 10
  readValue(file, app.mapView.latitude);   // 11
  readValue(file, app.mapView.longitude);  // 12
  readValue(file, app.mapView.range);      // 13
  readValue(file, app.maxBeaconPeriod);    // 14, the note after it
  skipRestOfLine(file);
  readWhole(file, app.unprotoPath);  // 15 (may hold commas)
  std::string reserved;
  readText(file, reserved);                // 16
  readFlag(file, app.hfMode);              // 17
  readFlag(file, app.gpsOnAux);            // 18
  readText(file, app.auxPort);             // 19
  readFlag(file, app.spmMode);             // 20
  readFlag(file, app.hspMode);             // 21
  readText(file, app.auxBaud);             // 22
  readFlag(file, app.wxOnAux);             // 23
  readValue(file, app.rainGaugeUnits);     // 24
  readValue(file, app.dfOnAux);            // 25
  readFlag(file, app.streetsOutput);       // 26
  readValue(file, app.auxRefreshPeriod);   // 27
  readValue(file, app.auxTransmitPeriod);  // 28
  readFlag(file, app.dgpsMode);            // 29
  readFlag(file, app.arnavMode);           // 30
  float ignored = 0;
  for (int i = 0; i < 5; ++i) readValue(file, ignored);                           // 31-35
  readValue(file, app.timeZoneHours);                                             // 36
  readFlag(file, app.clockIsUtc);                                                 // 37
  readFlag(file, app.beaconsShown);                                               // 38
  readFlag(file, app.beepsOff);                                                   // 39
  readFlag(file, app.screenSaverEnabled);                                         // 40
  readFlag(file, app.dxClusterMode);                                              // 41
  readValue(file, app.cwSpeed);                                                   // 42
  readFlag(file, app.cwFreqMode);                                                 // 43
  readValue(file, app.dxSpotFilter);                                              // 44
  readFlag(file, app.amtorMode);                                                  // 45
  for (float& limit : app.weatherAlarmLimits) readValue(file, limit);             // 46
  for (int i = 1; i <= kPathLines; ++i) readWholeRecord(file, app.pathTable[i]);  // 47-59
  for (int slot : kViewSlots) {                                                   // 60-63
    MapView& view = app.presetViews[slot];
    readValue(file, view.latitude);
    readValue(file, view.longitude);
    readValue(file, view.range);
  }
}

void writeConfig() {
  askConfigExtension();
  app.currentFileName = app.configFileName;
  printAt(23, 1, " Saving Config to " + app.configFileName + "...");
  writeTextFile(app.configFileName, configLines());  // a failure has gone to the handler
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
