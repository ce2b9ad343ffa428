// The central error handler: a short text at row 1, column 60, a two-tone sound, and per code a
// retry, a continue, or the fatal screen that waits for Enter and ends the program (exit status 1).
#include "base/error_trap.h"

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"

// The fatal screen: the diagnostic block serves the maintainers.
[[noreturn]] static void fatalError(int code) {
  printLine("");
  printLine("***");
  if (code == 7) {
    printLine("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  } else {
    printLine("LM,PM:" + formatNumber(app.latestCount) + formatNumber(app.plistCount));
    printLine("a,I,J,K,fdx,LDx:" + formatNumber(app.allCount) + formatNumber(app.hookedIndex) +
              formatNumber(app.trackedIndex) + formatNumber(app.trackCount) +
              formatNumber(app.heardHour) + formatNumber(app.errorCount));
    printLine("X,Y,X1,Y1" + formatNumber(app.cursorLon) + formatNumber(app.cursorLat) +
              formatNumber(app.mapView.longitude) + formatNumber(app.mapView.latitude));
    const struct {
      const char* label;
      const std::string& text;
    } texts[] = {{"A$ ", app.lastKey}, {"c$ ", app.currentFileName}, {"ES$ ", app.lastInput}};
    for (const auto& t : texts) {
      std::string line = t.label;
      line.append(t.text, 0, 70);
      printLine(line);
    }
  }
  printLine("OOOPS! ERR number " + numberText(code) + "  Hit ENTER to return to DOS");
  waitForEnter();
  endProgram(1);
}

void errorTrap(int code) {
  app.lastErrorCode = code;
  moveTextCursor(1, 60);
  app.errorCount += 1;

  if (code == 57) {
    // A port fault: which port and why, in plain words, left of the counter box.
    drawPortNotice();
    if (!app.portNoticeShown) printAt(1, 17, " I/O-glitch-");
    return;  // the serial operation retries
  }
  if (code == 69) {
    if (!app.gpsOnAux) printText(" Comm-buffer-overflow");
    app.terminalActive = false;  // the first overflow after the terminal starts clears its marker
    return;
  }
  if (!app.beepsOff) {
    playTone(800, 3);
    playTone(400, 3);
  }
  switch (code) {
    case 53: printText(app.currentFileName + "-NotFound"); return;
    case 52: printText(app.currentFileName + "-Bad#"); return;
    case 64: printText(app.currentFileName + "-BadName"); return;
    case 62: return;
    case 76: printText("ERROR! Check your VEXA SUBDIRECTORIES"); return;
    case 2: printText("SYNTAX-error"); break;
    default: break;
  }
  fatalError(code);
}
