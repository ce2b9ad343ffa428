// The TNC terminal (also connected mode and the GPS behind the shared port) and the second-port
// terminal. Both run their own loop until Esc, so nothing is monitored, sent or drawn meanwhile;
// they write app.terminalActive, app.currentScreen and the TNC port's modem lines.
#include "tnc/tnc_terminal.h"

#include <algorithm>
#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "tnc/tnc_line.h"

namespace {

const char kCtrlC[] = "\x03";
const char kEsc[] = "\x1b";
constexpr int kAltXScanCode = 45;
constexpr float kSecondsPerDay = 86400;

// The rows received text is shown in, with its own cursor (the echo of typed keys prints
// elsewhere); the bottom row scrolls the area up.
struct TextArea {
  int lastRow;              // rows 1..lastRow
  int row = 1, column = 1;  // where the next character goes; column 81 = wrap before it
  bool afterCr = false;     // the last byte was a carriage return (its line feed is dropped)
};

void nextLine(TextArea& area) {
  area.column = 1;
  if (area.row < area.lastRow) ++area.row;
  else scrollTextRows(1, area.lastRow);
}

// Received bytes as a plain terminal shows them: CR, LF or CR LF end a line, backspace moves left,
// other control bytes are not shown.
void showReceived(TextArea& area, std::string_view bytes) {
  for (const char ch : bytes) {
    const bool lineFeedOfCr = ch == '\n' && area.afterCr;
    area.afterCr = ch == '\r';
    if (lineFeedOfCr) continue;
    if (ch == '\r' || ch == '\n') {
      nextLine(area);
    } else if (ch == '\b') {
      area.column = std::max(1, area.column - 1);
    } else if (static_cast<unsigned char>(ch) >= 32 && ch != 127) {
      if (area.column > kTextColumns) nextLine(area);
      printAt(area.row, area.column, std::string_view(&ch, 1));
      ++area.column;
    }
  }
}

// Seconds since `since` on the clock that wraps at midnight.
float secondsSince(float since) {
  const float elapsed = clockSeconds() - since;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

bool startsTerminal(std::string_view banner) {
  return startsWith(banner, "***") || startsWith(banner, "Ent");
}

}  // namespace

void tncTerminal(std::string_view kind, std::string_view banner) {
  app.terminalActive = true;
  if (!app.tncPresent) return;
  const bool gps = kind == "G";
  // The shared port's switch box: DTR low connects the GPS, DTR and RTS high the TNC.
  const int lines = readModemControl(kTncChannel);
  writeModemControl(kTncChannel, gps ? (lines & ~1) : (lines | 3));
  app.currentScreen = "TERM";

  TextArea area{24};
  if (startsTerminal(banner)) {
    sendToTnc(kCtrlC);
    tncDelay(0.1f);
    clearScreen();
    printLine(banner);
    printLine("");
    app.messageScreenShown = false;
    for (const char* c : {"FLOW on", "BK off", "Echo ON"}) sendTncCommand(c);
    if (startsWith(banner, "*** CONN")) {
      // Another station connected: back to converse mode, so typed text goes to it.
      tncDelay(0.2f);
      sendToTnc("K");
    }
    printAt(25, 1,
            "****** VEXA monitoring is disabled.      To return to VEXA, hit ESCAPE  ******");
    area.row = 3;  // below the banner, which stays in sight
  }
  flushTncInput();
  if (app.displayAdapter == "EGA") setTextColours(15, 1);

  // No key and no byte for the idle limit closes the terminal as Esc does.
  const float idleLimit = 120 + 120 * static_cast<float>(app.hfFactor);
  float idleStart = clockSeconds();
  bool backspaceMode = false;  // TNCs echo a deleted character as a lone backslash
  bool quiet = false;
  while (!closeRequestPending()) {
    const long waiting = bytesWaiting(kTncChannel);
    if (waiting > 0) {
      const std::string chunk = readBytes(kTncChannel, waiting);
      if (!(backspaceMode && chunk == "\\")) showReceived(area, chunk);
      idleStart = clockSeconds();
      continue;
    }
    const std::string key = readKey();
    if (key.empty()) {
      const float idle = secondsSince(idleStart);
      if (idle >= idleLimit) break;
      waitFor(idleLimit - idle, [] {
        return keyWaiting() || bytesWaiting(kTncChannel) > 0 || closeRequestPending();
      });
      continue;
    }
    idleStart = clockSeconds();
    if (key == extendedKey(kAltXScanCode)) {
      quiet = true;
      break;
    }
    if (key == kEsc) break;
    backspaceMode = key == "\b";
    if (key.size() != 1) continue;  // cursor and function keys have no character to send
    writeBytes(kTncChannel, key);   // Enter sends its own carriage return
    if (backspaceMode && area.column > 1) {
      --area.column;
      printAt(area.row, area.column, " ");
    }
  }

  if (app.displayAdapter == "EGA") setTextColours(15, 0);
  // A quiet exit leaves the connection and the TNC's settings as they are.
  if (!quiet) {
    sendToTnc(kCtrlC);
    for (const char* c : {"Echo OFF", "FLOW off", "MCON off", "D", "CONV"}) sendTncCommand(c);
  }
  showResumed();
  if (gps) writeModemControl(kTncChannel, readModemControl(kTncChannel) | 3);
  app.terminalActive = false;
}

void auxTerminal() {
  if (!app.gpsOnAux && !app.wxOnAux && app.dfOnAux == 0) {
    openPromptBox();
    printText("COMM port not activated for that device...");
    return;
  }
  app.currentScreen = "TERM";
  clearScreen();
  printAt(25, 41, "[ ***  Hit ESC to return to VEXA *** ]");

  // Received text above, the typed line on row 25 (40 columns, beside the notice) and the line
  // sent last on row 24.
  constexpr int kEchoWidth = 40;
  TextArea area{23};
  std::string typed;
  bool lineOpen = false;
  while (!closeRequestPending()) {
    const long waiting = bytesWaiting(kAuxChannel);
    if (waiting > 0) {
      showReceived(area, readBytes(kAuxChannel, waiting));
      continue;
    }
    const std::string key = readKey();
    if (key.empty()) {
      waitFor(1, [] {
        return keyWaiting() || bytesWaiting(kAuxChannel) > 0 || closeRequestPending();
      });
      continue;
    }
    if (key == kEsc) break;
    if (key.size() != 1) continue;
    if (!lineOpen) {
      blankAt(25, 1, kEchoWidth);
      typed.clear();
      lineOpen = true;
    }
    writeBytes(kAuxChannel, key);
    if (key == "\r") {
      writeBytes(kAuxChannel, "\n");
      blankAt(24, 1, kTextColumns);
      printAt(24, 1, lastChars(typed, kTextColumns));
      lineOpen = false;
      continue;
    }
    if (key == "\b") {
      if (!typed.empty()) typed.pop_back();
    } else {
      typed += key;
    }
    printAt(25, 1, fitted(lastChars(typed, kEchoWidth), kEchoWidth));
  }
  clearScreen();
  printLine("Enter next VEXA command...");
}
