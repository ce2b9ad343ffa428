// The frame around the map and list screens: top status line, status and flag lines, row 25, the
// prompt box and the one-key menus, the channel-load meter. It writes nothing but the screen, apart
// from app.lastKey (menus), app.lastInput (prompts), the channel-load counters and the digipeat check.
#include "base/screen_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/app_state.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"

int rowTop(int row) { return (row - 1) * app.rowHeight; }
int rowBottom(int row) { return row * app.rowHeight - 1; }

// A box around one whole text row of the screen's own height is the text grid's box of that row,
// which is not drawn again while it shows.
static bool wholeRowBox(int firstRow, int lastRow, int x1, int x2) {
  return firstRow == lastRow && firstRow >= 1 && firstRow <= kTextRows && x1 == 0 &&
         x2 == kScreenWidth - 1 && app.rowHeight == cellHeight();
}

void boxRows(int firstRow, int lastRow, int x1, int x2, int colour) {
  if (wholeRowBox(firstRow, lastRow, x1, x2)) boxTextRow(firstRow, colour);
  else drawLine(x1, rowTop(firstRow), x2, rowBottom(lastRow), colour, LineShape::Box);
}

void printRowInBox(int row, std::string_view text, int colour) {
  if (wholeRowBox(row, row, 0, kScreenWidth - 1)) {
    printBoxedRow(row, text, colour);
    return;
  }
  char cells[kTextColumns];
  const size_t n = std::min(text.size(), sizeof cells);
  std::copy_n(text.data(), n, cells);
  std::fill(cells + n, cells + sizeof cells, ' ');
  printAt(row, 1, std::string_view(cells, sizeof cells));
  boxRows(row, row, 0, kScreenWidth - 1, colour);
}

void printAt(int row, int column, std::string_view text) {
  moveTextCursor(row, column);
  printText(text);
}

void blankAt(int row, int column, int count) {
  static constexpr std::string_view kBlanks = "                                                                                ";
  moveTextCursor(row, column);
  for (int left = std::max(count, 0); left > 0; left -= static_cast<int>(kBlanks.size()))
    printText(kBlanks.substr(0, std::min<size_t>(static_cast<size_t>(left), kBlanks.size())));
}

// ---- the prompt box and menus ----

void openPromptBox() {
  blankAt(23, 1, 79);
  drawLine(0, rowBottom(22), 639, rowBottom(23), 11, LineShape::Box);
  moveTextCursor(23, 2);
}

void closePromptBox() {
  blankAt(23, 1, 80);
  drawLine(0, rowBottom(22), 639, rowBottom(23), 0, LineShape::Box);
}

std::string askInPromptBox(std::string_view question) {
  openPromptBox();
  app.lastInput = readLine(question);
  closePromptBox();
  return app.lastInput;
}

std::string askOneKeyInPromptBox(std::string_view question) {
  openPromptBox();
  printText(question);
  std::string key = waitForKey(20);
  if (key == "\r") key.clear();
  closePromptBox();
  return upperCase(key);
}

std::string askSecretInPromptBox(std::string_view question) {
  openPromptBox();
  std::string answer = readLine(question, 78, true);
  closePromptBox();
  return answer;
}

std::string waitForKey(float seconds) {
  const float start = clockSeconds();
  for (;;) {
    std::string key = readKey();
    if (!key.empty() || clockSeconds() - start > seconds) return key;
    waitFor(0.05, [] { return keyWaiting(); });
  }
}

std::string menuPrompt(std::string_view text) {
  std::string shown = " " + std::string(text) + " ? _" + std::string(40, ' ');
  printAt(25, 1, shown.substr(0, 80));
  boxRows(25, 25, 0, 639, 11);
  std::string key = waitForKey(20);
  if (key == "\r") key.clear();
  app.lastKey = upperCase(key);
  blankAt(25, 1, 80);
  return app.lastKey;
}

void waitForEnter() {
  try {
    for (;;) {
      if (readKey() == "\r") return;
      waitFor(0.05, [] { return keyWaiting(); });
    }
  } catch (const ProgramEnd&) {
    endProgram(1);
  }
}

void showRow25(std::string_view text, int colour) {
  printAt(25, 1, text);
  boxRows(25, 25, 0, 639, colour);
}


void showHeldNotice(std::string_view text) {
  app.heldNotice = fitted(text, 80);  // the whole row
  showRow25(app.heldNotice, 14);
}

// ---- status line (row 23) and flag line (row 24) ----

std::string statusLineText() {
  std::string device = app.wxOnAux ? "| wx  " : "| TNC ";
  if (app.dfOnAux != 0) device = "| df  ";
  if (app.spmMode) device = "| spm ";
  if (app.hspMode) device = "| hsp ";
  if (app.gpsOnAux) device = "| gps ";
  if (app.streetsOutput) device = "|strts";
  if (app.arnavMode) device = "|arnav";
  // The device that supplied the field is configured, so it reads in capitals.
  std::string text = "     " + upperCase(device);
  text += app.screenSaverEnabled ? "| SCRNSVR " : "| ScrnSvr ";
  text += "|" + formatNumber(app.cwSpeed);
  text += "| P-rate" + formatNumber(app.auxRefreshPeriod) + "/" + formatNumber(app.auxTransmitPeriod);
  text += app.dgpsMode ? "|DGPS" : "|dgps";
  text += "| MYA " + fitted(app.tncAlias, 17);
  text += app.beepsOff ? "| beeps " : "| BEEPS ";
  return text;
}

std::string flagLineText() {
  if (!app.tncPresent || app.tncReceiveOnly) app.transmitEnabled = false;
  std::string text = app.transmitEnabled ? " XMT " : " xmt ";
  text += app.logEnabled ? "| LOG " : "| log ";
  text += app.uplinksEnabled ? "| UP " : "| up ";
  text += app.drEnabled ? "| DR " : "| dr ";
  text += app.cwFreqMode ? "|FREQ" : (app.cwIdEnabled ? "| CW " : "| cw ");
  text += app.positionFilter ? "| pfl" : "| PFL";
  if (app.dxClusterMode) text += "| *DX* ";
  else if (!app.beaconsShown) text += "| othr ";
  else if (app.specialMode) text += "|*SPCL*";
  else text += "| BCNS ";
  text += app.hfMode ? "| HF  " : "| VHF ";
  text += app.fadeEnabled ? "|FADE" : "|fade";
  text += "| VIA " + fitted(app.unprotoPath, 24);
  return text;
}

void drawFlagLine() {
  printAt(24, 1, flagLineText());
  boxRows(24, 24, 0, 639, 14);
}

void drawStatusLine() {
  printAt(23, 1, statusLineText());
  drawFlagLine();
  boxRows(23, 23, 0, 639, 14);
}

// ---- top status line (row 1) ----

std::string toGoText(float seconds) {
  // A timer far off (a period from a hand-edited configuration) or not a number shows as far off;
  // one long overdue is cut before it becomes a whole number.
  if (!(seconds < 600)) return ">9";
  const long t = static_cast<long>(std::floor(std::max(seconds, -1e6f)));
  if (t < 99) return std::to_string(std::labs(t));
  if (t < 600) return std::to_string(t / 60) + "m";
  return ">9";
}

void drawTopStatus() {
  const float now = clockSeconds();
  int boxColour = 0;
  drawPortNotice();
  if (app.tncPresent) {
    boxColour = app.transmitEnabled ? 12 : 13;
    printAt(1, 60, std::string(app.transmitEnabled ? " ToGo:" : " OFF! ") + std::string(15, ' '));
    std::string timers = "B" + toGoText(app.beaconDue - now) + " P" + toGoText(app.positDue - now);
    timers += app.ownObjectsExist ? " O" + toGoText(app.objectsDue - now) : std::string(4, ' ');
    timers += app.pendingMessages > 0 ? " M" + toGoText(app.messagesDue - now) : std::string(4, ' ');
    printAt(1, 66, timers.substr(0, 15));
  }
  printAt(1, 52, "At " + app.stampDigits.substr(2, 4) + (app.clockIsUtc ? "z" : " "));
  drawLine(404, 0, 639, rowBottom(1), boxColour, LineShape::Box);

  if (app.streetsOutput) blankAt(1, 18, 31);
  if (app.autoTracking) {
    printAt(1, 23, " AUTO-TRACK MODE IS ON ");
    drawLine(180, 0, 354, rowBottom(1), 14, LineShape::Box);
  }
  if (app.gpsTimeSync) printAt(1, 17, " WAITING FOR NEXT GPS TIME... ");
  if (app.dxClusterMode) printAt(1, 18, " DX CLUSTER MODE  IS ON  ");

  // Digipeat check: after each transmission, sleep until the next one (or 15 minutes). Nothing
  // went out while the TNC port is down, so nothing is missed then; the feed has no digipeaters.
  if (app.unprotoPath.size() >= 3 && app.transmitEnabled && app.tncPresent &&
      portKind(kTncChannel) != PortKind::Feed && now - app.lastTransmitTime > 12) {
    app.lastTransmitTime = now + 900;
    if (now - app.ownHeardTime > 18 && !portDown(kTncChannel)) {
      printAt(25, 1, " VEXA did not see a DIGIpeat of your last packet...  ");
      drawLine(1, rowTop(25), 408, rowBottom(25), 12, LineShape::Box);
    }
  }
  if (app.amtorMode) {
    printAt(1, 18, " AMTOR MODE ");
    drawLine(132, 0, 242, rowBottom(1), 14, LineShape::Box);
  }
}

// ---- port notice ----

namespace {

constexpr int kNoticeColumn = 18;
constexpr int kNoticeWidth = 33;  // up to column 50; the counter box begins in column 51

// "TNC /dev/ttyUSB0: join group dialout", shortened to fit: the "TNC " goes first, then the
// device's folders, then the port.
std::string noticeText(const std::string& who, const PortFault& fault) {
  std::string port = fault.port;
  if (const size_t slash = port.rfind('/'); slash != std::string::npos) port.erase(0, slash + 1);
  for (const std::string& text : {who + " " + fault.port + ": " + fault.reason,
                                  fault.port + ": " + fault.reason, port + ": " + fault.reason}) {
    if (text.size() <= kNoticeWidth) return text;
  }
  return who + ": " + fault.reason;
}

}  // namespace

void drawPortNotice() {
  PortFault fault = portFault(kTncChannel);
  std::string who = "TNC";
  if (fault.reason.empty()) {
    fault = portFault(kAuxChannel);
    who = "Port 2";
  }
  // The box runs through the blank columns 17 and 51, clear of the read-out and counter boxes.
  const int x1 = (kNoticeColumn - 2) * 8 + 3, x2 = (kNoticeColumn - 1 + kNoticeWidth) * 8 + 2;
  if (fault.reason.empty()) {
    if (app.portNoticeShown) {
      blankAt(1, kNoticeColumn - 1, kNoticeWidth + 1);
      drawLine(x1, 0, x2, rowBottom(1), 0, LineShape::Box);
    }
    app.portNoticeShown = false;
    return;
  }
  printAt(1, kNoticeColumn - 1, " " + fitted(noticeText(who, fault), kNoticeWidth));
  drawLine(x1, 0, x2, rowBottom(1), 12, LineShape::Box);
  app.portNoticeShown = true;
}

// ---- channel load ----

void measureChannelLoad() {
  const float now = clockSeconds();
  const float elapsed = now - app.channelLoadTime;
  if (elapsed < 600 && elapsed > 0) {
    const int load = static_cast<int>(std::floor(app.linesReceived * 200.0f / elapsed));
    const int colour = load > 90 ? 12 : (load > 60 ? 14 : 10);
    if (load > 30) {
      printAt(25, 53, " Channel Load is at" + formatNumber(load) + "% ");
      drawLine(416, rowTop(25), 639, rowBottom(25), colour, LineShape::Box);
    }
  }
  app.channelLoadTime = now;
  app.linesReceived = 0;
}

// ---- whole-screen notices ----

void showResumed() {
  clearScreen();
  printLine("VEXA HAS RESUMED PROCESSING...");
  printAt(23, 1, "Enter next VEXA command...");
}

void showViewBanner() {
  if (app.currentScreen != "VIEW") {
    app.currentScreen = "VIEW";
    app.messageScreenShown = false;
    clearScreen();
  }
  printAt(25, 1, "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
  boxRows(25, 25, 0, 639, 12);
}
