// The monitor-line dispatcher: the reading loop, the raw-line stage (VIEW ring, NMEA, DX listings,
// AMTOR), the header stage with its accept rules, the routing by information characters, the
// position tests, queries and the beacon step. Writes LATEST, ALL, raw headers, the heard log and
// the VIEW ring, and the current line, its tag and the pending line of AppState. Called by the
// main loop.
#include "packets/monitor_dispatcher.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/app_state.h"
#include "base/message_form.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "dx/dx_cluster.h"
#include "nav/gps_input.h"
#include "nav/own_report.h"
#include "packets/list_screens.h"
#include "packets/modern_forms.h"
#include "packets/report_decoding.h"
#include "platform/console.h"
#include "tnc/line_sources.h"
#include "tnc/tnc_line.h"
#include "tnc/tnc_terminal.h"
#include "wx/weather_station.h"
#include "xmit/messages.h"
#include "xmit/transmit_scheduler.h"

namespace {

constexpr int kLongLine = 128;     // longer lines are not parsed
constexpr int kShownLength = 12;   // longer lines show their tag on row 25
constexpr int kRingLast = kViewRingUsed - 1;
constexpr std::string_view kBlankRow =
    "                                                                                ";  // 80 columns


// ---- row 25 ----

// The line shown on row 25 from column 5 while a handler that pauses runs (GPS sentences, ARNAV
// records): it is drawn only before such a handler, since the tag replaces it at the end of every
// line before the screen is ever presented otherwise.
void showPreview() {
  if (app.rowPreview.empty()) return;
  const bool ours = !app.row25Text.empty() && textRowView(25) == app.row25Text;
  printAt(25, 5, app.rowPreview);
  app.rowPreview.clear();
  if (ours) app.row25Text.assign(textRowView(25));
  else app.row25Text.clear();
}

// Row 25 cleared and the tag shown from column 1. Cells that already show the right character
// (the dispatcher left them there) are not drawn again.
void showTag() {
  app.rowPreview.clear();
  const std::string_view tag = app.lineTag.view().substr(0, kTextColumns);
  const std::string_view shown = textRowView(25);  // each column is read before it is printed
  if (app.row25Text.size() == kTextColumns && shown == app.row25Text) {
    // Past both the old text and the tag the row is blank either way (mostly the old text was a tag
    // too, no longer than this one).
    const std::string_view old = app.row25Text;
    const size_t end = old.substr(tag.size()) == kBlankRow.substr(tag.size()) ? tag.size() : trimmedLength(old);
    char wanted[kTextColumns];
    std::memcpy(wanted, tag.data(), tag.size());
    std::memset(wanted + tag.size(), ' ', end - tag.size());
    // Each run of cells that differ is printed at once, and kept in the string's own buffer.
    for (size_t i = 0; i < end;) {
      if (shown[i] == wanted[i]) {
        ++i;
        continue;
      }
      size_t run = i + 1;
      while (run < end && shown[run] != wanted[run]) ++run;
      printAt(25, static_cast<int>(i) + 1, std::string_view(wanted + i, run - i));
      std::copy(wanted + i, wanted + run, app.row25Text.begin() + static_cast<std::ptrdiff_t>(i));
      i = run;
    }
    return;
  }
  blankAt(25, 1, kTextColumns);
  printAt(25, 1, app.lineTag.view());
  // The row as it is now left.
  app.row25Text.assign(tag);
  app.row25Text.resize(kTextColumns, ' ');
}

// The colour-14 box around text row 23 of the VIEW screen, where the newest line stands.
void drawPositionBox() {
  if (app.currentScreen != "VIEW") return;
  drawLine(0, 22 * app.rowHeight, kScreenWidth - 1, 23 * app.rowHeight, 14, LineShape::Box);
}

std::string_view infoField(const MonitorLine& m) { return textFrom(m.line, m.colonPos + 1); }
// Information character p (1-based), 0 outside.
char infoChar(const MonitorLine& m, int p) { return charAt(m.line, m.colonPos + p); }

bool acceptedDestination(std::string_view prefix) {
  static constexpr std::string_view kDestinations[] = {"BE", "CQ", "DF", "GP", "ID", "MA",
                                                       "QS", "SK", "SP", "WX", "VE"};
  if (prefix.size() != 2) return false;  // every one is two letters
  return std::any_of(std::begin(kDestinations), std::end(kDestinations), [&](std::string_view d) {
    return d[0] == prefix[0] && d[1] == prefix[1];
  });
}

// ---- dispatch stage ----

// A tracker that sends raw NMEA has no other text: its LATEST entry shows its latest sentence,
// unless it holds a status text of the station, whose time is then kept current.
void keepTrackerText(const MonitorLine& m) {
  const int station = app.latestIndex;
  if (station <= 0 || station > app.latestCount) return;
  Record120& latest = app.latestList[static_cast<size_t>(station)];
  if (latestIsNew(latest) || startsWith(latestText(latest), "$")) {
    setReceiveStamp(latest, app.receiveStamp);
    setLatestText(latest, infoField(m));
  } else {
    setRecordStamp(latest, app.stampDigits);
  }
}

void beaconStep(MonitorLine& m);

// The position tests; true when a position was stored. Today's forms are tried only when the
// older ones found no report; an item's "!" ends its name, so it is no position after other text.
bool positionTests(MonitorLine& m) {
  const char type = m.typeChar;
  bool found = false;
  if (type == '[' || type == '@') found = decodeGridReport(m) || found;
  if (type == '@' || type == 'z') found = decodeTimedReport(m) || found;
  if (type == '*' || type == '-' || type == '/' || type == '#') found = decodeTimedReport(m) || found;
  const int bang = findFrom(m.line, 7, '!');
  const bool item = app.modernForms && type == ')';
  if (!item && bang > 0 && charAt(m.line, bang + 5) == '.') found = decodePlainReport(m) || found;
  if (!found && app.modernForms) decodeModernReport(m);
  return !app.pendingPosit.empty();
}

void dispatchPacket(MonitorLine& m) {
  const int accept = parseMonitorHeader(m);
  if (accept == 0) return;
  if (accept == 99) {
    positionChanged(app.plistIndex);
    return;
  }
  if (infoChar(m, 1) == '\x02') {
    showPreview();
    parseArnav(m, app.pendingLine);
  }
  if (m.colonPos > m.sourceLength + 1)
    copyText(m.pathText, midText(m.line, m.sourceLength + 2, m.colonPos - m.sourceLength - 2));
  else
    m.pathText.clear();
  m.tenthChar = infoChar(m, 10);
  if (app.modernForms && modernPositionForm(m)) m.tenthChar = ' ';  // part of the position there
  if (m.tenthChar == '_') m.line[static_cast<size_t>(m.colonPos) + 9] = '-';
  m.typeChar = infoChar(m, 1);

  const int index = findLatest(m.sourceKey);
  if (!(index < 0 && m.tenthChar == '_')) {
    if (index < 0) addLatest(m.sourceKey);
    const int station = app.latestIndex;
    if (!app.dxClusterMode) setRawHeader(app.rawHeaders[station], midText(m.line, 1, m.colonPos));
    if (station > 0) {
      const int hour = std::clamp(app.heardHour, 0, kHeardHours - 1);
      setHeardCount(station, hour, std::min(heardCount(station, hour) + 1, kHeardCountLimit));
    }
  }

  // A message: ":" as information character 10, or today's form (":" as characters 1 and 11).
  if (m.tenthChar == ':' || (app.modernForms && isTodaysMessage(infoField(m)))) {
    app.lineTag = "Msg:";
    receiveMessage(m);
    return;
  }
  if (m.tenthChar == '*' || m.tenthChar == '_') reheaderObject(m);
  m.typeChar = infoChar(m, 1);
  if (m.typeChar != '$') {
    if (repairGgaPacket(m)) {
      m.lineLength = static_cast<int>(m.line.size());
      m.typeChar = infoChar(m, 1);
    }
  }
  if (m.typeChar == '$') {
    showPreview();
    handleNmeaSentence(m.line, m.colonPos, m.sourceKey, kTrackerMark);
    keepTrackerText(m);
    app.lineTag = std::string(midText(m.line, m.colonPos + 4, 3)) + ":";
    drawPositionBox();
    return;
  }
  app.lineTag = "VEX:";
  copyText(m.infoText, infoField(m));
  app.duplicatePacket = false;
  app.pendingPosit.clear();
  if (positionTests(m)) {
    drawPositionBox();
    return;
  }
  const std::string_view info = m.infoText;
  if (upperCaseEquals(info.substr(0, 6), "?VEXA?")) {
    scheduleQueryResponse(1);
    return;
  }
  if (startsWith(info, "?WX?")) {
    app.positDue = clockSeconds() + randomNumber() * 10;
    return;
  }
  if (startsWith(info, "Ping! ")) return;
  beaconStep(m);
}

// The DX-cluster tests of the beacon step; true when one of them took the packet.
bool dxClusterTests(MonitorLine& m) {
  const std::string_view info = m.infoText;
  const std::string_view head = info.substr(0, 6);
  bool taken = true;
  bool newSpot = false;
  if (head == "DX de ") newSpot = handleSpot(m, kSpotKind);
  else if (head == "To All" || head == "To LOC" || head == "WX de " || head == "WWV de")
    newSpot = handleSpot(m, kAnnouncementKind);
  else if (midText(info, 46, 2) == "Z " && handleMailListing(m.line, m.colonPos)) {
    // a mail-listing line, now in the DX mail list
  }
  else if (const int de = findFrom(info, 5, " de "); de >= 5 && de <= 10) handleTalk(m);
  else if (head == "User  ") handleUserLine(m, 0);
  else if (head == "Locati") handleUserLine(m, 1);
  else taken = false;
  if (newSpot && app.currentScreen == "ALL") showAllScreen();
  return taken;
}

void beaconStep(MonitorLine& m) {
  const int station = app.latestIndex;
  if (station < 0) return;  // a "_" packet of an unlisted station is not entered
  Record120& latest = app.latestList[station];
  const int n = m.lineLength - m.colonPos;
  const std::string_view stored = latest.trimmedView();
  app.duplicatePacket = lastChars(m.infoText, n) == lastChars(stored, n);

  if (!(app.dxClusterMode && dxClusterTests(m))) {
    if (m.destPrefix != "ID" || latestIsNew(latest) || app.duplicatePacket) {
      // The entry keeps its own key (an object's packet updates the sender's entry): the rest of
      // the record is written anew.
      setReceiveStamp(latest, app.receiveStamp);
      setLatestText(latest, m.infoText);
      app.lineTag = "BCN:";
      if (!app.dxClusterMode && !app.duplicatePacket && (app.beaconsShown || app.gridReportMode)) {
        appendAll(latest.view());
        announceNewBeacon();
        app.lineTag = "New:";
        if (!app.beepsOff) playTone(1200, 3);
      }
    }
  }
  // A DX spot may have added its user to a full LATEST, moving the station down one place.
  const Record120& shown = app.latestIndex >= 0 ? app.latestList[app.latestIndex] : latest;
  if (!(m.destPrefix == "ID" && app.duplicatePacket)) showListLine(shown.view(), "Bcn", app.duplicatePacket);
}

// ---- the raw-line stage; false when the line is finished here ----

bool rawLineStage(MonitorLine& m) {
  app.viewRing[static_cast<size_t>(app.viewRingIndex)].assign(m.line);
  const char source = app.lineSource == LineSource::Feed ? 'F' : 'R';
  app.viewRingSource[static_cast<size_t>(app.viewRingIndex)] = app.lineHeardBefore ? source + 32 : source;
  app.viewRingIndex = app.viewRingIndex >= kRingLast ? 0 : app.viewRingIndex + 1;
  // The channel load is the radio's: the feed's lines do not count.
  if (app.lineSource == LineSource::Radio) app.linesReceived += 1;
  if (app.currentScreen == "VIEW") printViewRing();

  if (startsWith(m.line, "cmd:") || startsWith(m.line, "pms:")) m.line.erase(0, 4);
  m.lineLength = static_cast<int>(m.line.size());
  if (m.lineLength > kLongLine) {
    app.lineTag = "Long";
    return false;
  }
  if (m.lineLength > kShownLength && (readModemControl(kTncChannel) & 1)) app.rowPreview = m.line;
  if (app.spmMode && startsWith(m.line, "$") && charAt(m.line, 7) == ',') {
    showPreview();
    handleSharedPortSentence(m.line);
    return false;
  }
  if (isVtgLine(m.line)) {
    app.lineTag = "LN2:";
    handleVtg(m.line, 7);
    return false;
  }
  // A listing line of a DX cluster without a header; any other line with "Z " there goes on.
  if (midText(m.line, 46, 2) == "Z " && handleMailListing(m.line, 0)) return false;
  if (startsWith(m.line, "VEXA DE ")) {
    convertAmtorLine(m.line);
    m.lineLength = static_cast<int>(m.line.size());
  }
  return true;
}

// Finishing a line: the tag on row 25 for a line longer than 12 characters.
void finishLine(const MonitorLine& m) {
  if (m.lineLength > kShownLength) showTag();
  app.rowPreview.clear();
}

}  // namespace


int parseMonitorHeader(MonitorLine& m) {
  int accept = 0;
  app.lineTag = "To?";
  m.lineLength = static_cast<int>(m.line.size());

  const int gt = findFrom(m.line, 4, '>');
  m.sourceLength = gt - 1;
  if (m.sourceLength < 3 || m.sourceLength > 9) {
    app.lineTag = "No>:";
    return 0;
  }
  std::string_view source = midText(m.line, 1, m.sourceLength);
  if (source.back() == '*') source.remove_suffix(1);
  m.sourceKey.clear();
  appendStationKey(m.sourceKey, source);
  // Read only (std::as_const): an entry taken for writing has its key read again at the next look-up.
  if (m.sourceKey == recordKey(std::as_const(app.plist)[0])) {
    app.lineTag = "My:";
    app.ownHeardTime = clockSeconds();
    return 0;
  }

  m.colonPos = findFrom(m.line, 7, ':');
  if (m.colonPos == 0 || m.colonPos > m.lineLength - 3) {
    app.lineTag = "Hdr?";
    return 0;
  }
  if (app.tncIsAea) {
    // FROM>DIGI1>DIGI2*>TO: the source field ends at the last ">" of the header.
    int previous = gt;
    for (int hit = findFrom(m.line, previous + 4, '>'); hit > 0 && hit < m.colonPos;
         hit = findFrom(m.line, previous + 4, '>')) {
      m.sourceLength = hit - 1;
      previous = hit;
    }
  }

  const std::string_view destination = midText(m.line, m.sourceLength + 2, 4);
  copyText(m.destPrefix, destination.substr(0, 2));
  const std::string_view info = infoField(m);
  if (destination == "DGPS") {
    printAt(1, 60, " DGPS ACTIVE ON FREQ");
    boxRows(1, 1, 404, 639, 11);
    if (app.gpsOnAux && app.dgpsMode) writeBytes(kAuxChannel, std::string(info) + "\r");
    if (charAt(info, 20) == '.') accept = 1;
  }
  // The destination decides only while no other rule below does.
  const bool destinationDecides = !app.specialMode && app.beaconsShown;
  if (destinationDecides && (acceptedDestination(m.destPrefix) ||
                             (app.modernForms && modernDestination(destinationCall(m), info))))
    accept = 1;
  if (app.specialMode)
    accept = (destination == "SPCL" || upperCaseEquals(midText(info, 10, 4), ":ACK") ||
              (app.modernForms && upperCaseEquals(midText(info, 11, 4), ":ACK")))
                 ? 1
                 : 0;
  if (!app.beaconsShown) accept = 1;

  // Weather-station strings relayed by radio.
  if ((info.size() == 14 && info[0] == '*') || info[0] == '#') {
    app.lineTag = "WX:";
    const std::string weather = decodeWxStationLine(textFrom(m.line, m.colonPos), 99);
    const int index = findPosit(m.sourceKey);
    if (index > 0 && plistSymbol(std::as_const(app.plist)[index]) == '_') {
      Record80& entry = app.plist[index];
      const Record80 before = entry;
      setPlistStamps(entry, app.receiveStamp, app.ownTimeStamp);
      setPlistWeatherText(entry, weather);
      setPlistRemoteMark(entry, "remote)       ");
      app.positionMoved = movementTest(before, entry);
      accept = 99;
    }
  }
  return accept;
}

void reheaderObject(MonitorLine& m) {
  if (infoChar(m, 26) != '/') return;
  placeObjectReport(m, midText(infoField(m), 1, 9), textFrom(infoField(m), 10));
}

void placeObjectReport(MonitorLine& m, std::string_view name, std::string_view report) {
  // The new line is built beside the old one, which name and report may point into.
  std::string& line = m.scratch;
  line.clear();
  appendStationKey(line, name);
  line += midText(m.line, m.sourceLength + 1, m.colonPos - m.sourceLength);  // ">" to ":"
  const int colon = static_cast<int>(line.size());
  line += report;
  line.append(80, ' ');
  const std::string_view sender = trimRightView(m.sourceKey);
  const std::string_view last = lastChars(sender, 3);
  line[static_cast<size_t>(colon) + 58] = '<';
  line.replace(static_cast<size_t>(colon) + 59, last.size(), last);
  line[static_cast<size_t>(colon) + 59 + last.size()] = '>';
  m.line.swap(line);
  m.lineLength = static_cast<int>(m.line.size());
  m.colonPos = colon;
  m.sourceLength = kKeyLength;
  m.sourceKey.assign(m.line, 0, kKeyLength);
}


void processMonitorLine(std::string_view text) {
  MonitorLine& m = app.monitorLine;
  resetMonitorLine(m);
  copyText(m.line, text);
  app.lineTag = "Hrd:";
  app.duplicatePacket = false;
  const bool counted = rawLineStage(m);
  if (counted && app.lineHeardBefore) {
    // The other source gave this packet a moment ago: shown on VIEW, counted once.
    app.lineTag = "Dup:";
    finishLine(m);
  } else if (counted) {
    for (;;) {
      dispatchPacket(m);
      finishLine(m);
      if (app.pendingLine.empty()) break;
      resetMonitorLine(m);
      m.line = std::move(app.pendingLine);
      app.pendingLine.clear();
    }
  } else {
    finishLine(m);
  }
}

void receiveMonitorLines() {
  std::string last;
  // Whole lines left in tncLineBuffer by an earlier read count as waiting too; the radio's lines
  // and the feed's come through here one at a time.
  while (anyMonitorLineWaiting()) {
    app.lastLineTime = clockSeconds();
    processMonitorLine(readMonitorLine());
    if (app.lineSource == LineSource::Radio) last = app.monitorLine.line;
  }
  // A connect notice comes from the radio TNC only.
  if (startsWith(last, "*** CONN")) {
    for (int i = 0; i < 3; ++i) {
      playTone(200, 3);
      playTone(700, 3);
      playTone(1500, 3);
    }
    tncTerminal("T", last);
  }
}
