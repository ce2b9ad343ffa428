// The own report text, its sending and period rule, the grid form, and the AMTOR forms.
#include "nav/own_report.h"

#include <cstdlib>

#include "base/app_state.h"
#include "base/records.h"
#include "base/station_hooks.h"
#include "base/text.h"
#include "nav/locator_encode.h"
#include "nav/position_text.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"
#include "tnc/transmission_notice.h"

// Only the two stamp fields change; position, symbol and comment stay, and since reportText()
// starts at column 18 the next report carries the new time.
void refreshOwnStamp() {
  Record80& own = app.plist[0];
  setField(own, 11, 16, app.stampDigits);
  setField(own, 18, 25, app.ownTimeStamp);
}

// Character n of the report is column n + 17 of the record. In grid mode columns 18-25 hold the
// locator stamp and the position columns 26-44 are left out.
std::string reportText() {
  const Record80& own = app.plist[0];
  if (app.gridReportMode) return trimRight(std::string(col(own, 18, 25)) + std::string(col(own, 45, 80)));
  return trimRight(col(own, 18, 80));
}

// Characters from..to (1-based) of a text, empty past its end.
static std::string_view chars(std::string_view text, size_t from, size_t to) {
  // substr() throws when it starts beyond the end, so short texts stop here; from must be at least
  // 1.
  if (from > text.size()) return {};
  return text.substr(from - 1, std::min(to, text.size()) - from + 1);
}

static void sendAmtorPosition() {
  const Record80& own = app.plist[0];
  std::string text = "\r";
  text += "VEXA DE " + std::string(col(own, 1, 6)) + colChar(own, 8) + "/";
  text += std::string(col(own, 19, 24)) + "/" + std::string(col(own, 26, 32));
  // The hemisphere letters travel as punctuation: ' for N, a comma for S, ( for W, ) for E.
  // amtorAsMonitorLine() turns them back, so both must change together.
  text += colChar(own, 33) == 'N' ? "'" : ",";
  text += col(own, 35, 42);
  text += colChar(own, 43) == 'W' ? "(" : ")";
  text += trimRight(col(own, 44, 80));
  // The literal is split because "\x03E" would be read as the single character 0x3E.
  text += "\x03T\x03" "E";
  writeBytes(kTncChannel, text);
}

static bool ownPositionDue() { return app.positDue < clockSeconds() || sendingAtOnce(); }

// Ask before sendOwnPosition(), which moves positDue forward.
bool ownPositionGoesOut() { return ownPositionDue() && positionKnown(app.plist[0]); }

void sendOwnPosition() {
  if (!ownPositionDue()) return;
  Record80& own = app.plist[0];

  // Speed 0 unless a number stands in columns 49-51 (a PHG code or "%" there is no speed).
  const std::string_view speedText = col(own, 49, 51);
  float speed = 0;
  if (speedText.find('%') == std::string_view::npos && colChar(own, 45) != 'P')
    speed = static_cast<float>(leadingNumber(speedText));

  // Without a GPS the stamp stays current, except for a moving station or a weather station
  // with manual data, whose stamp keeps the time the data was set.
  if (!app.gpsOnAux && !app.spmMode && !app.gridReportMode) {
    if (trimRight(own.view()).ends_with("(auto)")) refreshOwnStamp();
    else if (plistSymbol(own) != '_' && speed == 0) refreshOwnStamp();
    else if (app.currentScreen == "MAP" && stationHooks().plotEntry)
      stationHooks().plotEntry(0);  // plotted again where it has moved to by now
  }

  // Taken after the stamp refresh, so the report carries the new time.
  const std::string report = reportText();
  if (positionKnown(own)) {
    if (app.amtorMode) sendAmtorPosition();
    else sendToTnc(report);
  }

  const std::string& last = app.lastPositionReport;
  // Report characters 1-7 (the time) and 42-52 are not compared, so a new time alone does not
  // count as a change.
  const bool changed = chars(report, 8, 41) != chars(last, 8, 41) ||
                       chars(report, 53, 10000) != chars(last, 53, 10000);
  if (changed) {
    const bool auxFeeds = app.gpsOnAux || app.spmMode || app.wxOnAux || app.dfOnAux != 0 ||
                          app.auxReceiver600;
    app.positPeriod = auxFeeds ? app.auxTransmitPeriod : 8;
    // The first character gives way to "/"; the min() keeps substr() from throwing on an empty
    // report.
    app.pendingBeaconCommand = trimRight("BT /" + report.substr(std::min<size_t>(1, report.size())));
  } else {
    // An unchanged report is sent ever more rarely: 8 s becomes 18, 38, then 78, up to
    // maxBeaconPeriod. Sending at once does not lengthen the period.
    if (!sendingAtOnce()) app.positPeriod = 2 + 2 * app.positPeriod;
    app.positPeriod = std::min(app.positPeriod, app.maxBeaconPeriod);
  }
  // Kept and rescheduled even when an unknown position held the sending back.
  app.lastPositionReport = report;
  app.positDue = clockSeconds() + app.positPeriod;
}

void setGridReport() {
  Record80& own = app.plist[0];
  Record120& beacon = app.latestList[0];
  if (app.gridReportMode) {
    // "@", six locator characters and "]" fill the eight stamp columns exactly; decodeLocator()
    // tells a six-character locator by that "]".
    const std::string stamp = "@" + locatorOf(app.cursorLat, app.cursorLon) + "]";
    setField(beacon, 18, 25, stamp);
    setField(own, 18, 25, stamp);
    setField(own, 45, 80, col(beacon, 26, 120));
  } else {
    setField(beacon, 18, 25, app.ownTimeStamp);
    setField(own, 18, 25, app.ownTimeStamp);
  }
}

void sendAmtorStatus() {
  const Record120& beacon = app.latestList[0];
  std::string text = "\r";
  text += "VEXA DE " + std::string(col(beacon, 1, 6)) + colChar(beacon, 8);
  text += "/" + std::string(col(beacon, 19, 24)) + " " + trimRight(col(beacon, 26, 120)) + "\r";
  text += "\x03T\x03" "E";
  writeBytes(kTncChannel, text);
}

// The monitor-line form of a received AMTOR line.
static std::string amtorAsMonitorLine(const std::string& line) {
  // Columns are 1-based; a short line reads as spaces.
  auto at = [&](size_t column) { return column <= line.size() ? line[column - 1] : ' '; };
  auto from = [&](size_t column) { return column <= line.size() ? line.substr(column - 1) : ""; };
  const std::string header = trimRight(chars(line, 9, 14)) + "-" + at(15) + ">VEXA:";

  std::string type;
  size_t latStart = 0;
  if (at(16) == '/') {
    const std::string time(chars(line, 17, 22));
    bool digitsOnly = time.size() == 6;
    for (char ch : time) digitsOnly = digitsOnly && ch <= '9';
    if (digitsOnly) type = "@" + time + "z";
    // With "/" in column 16 the time takes 17-22 and a separator 23, so the latitude starts at 24,
    // its hemisphere mark is at 31 and the longitude's at 40.
    latStart = 24;
  } else if (at(16) == '!') {
    latStart = 17;
  } else {
    return header + from(17);
  }

  const char ns = at(latStart + 7), ew = at(latStart + 16);
  const bool north = ns == '\'', south = ns == ',';
  const bool west = ew == '(', east = ew == ')';
  std::string position;
  if ((north || south) && (west || east)) {
    position = std::string(chars(line, latStart, latStart + 6)) + (north ? "N/" : "S/") + from(latStart + 8);
    // Seven latitude characters, "N/" and eight longitude characters put the mark at index 17.
    if (position.size() >= 18) position[17] = west ? 'W' : 'E';
    if (type.empty()) type = "!";
  } else {
    // Without both marks the text passes unchanged, behind the time if one was found, as with the
    // lines of sendAmtorStatus().
    position = from(latStart);
  }
  return header + type + position;
}

void convertAmtorLine(std::string& line) { line = amtorAsMonitorLine(line); }
