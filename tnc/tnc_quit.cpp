// The TNC part of the quit sequence: the beacon question, the notice of the parameters the program
// changed, the operator's own settings from RESTORE.TNC and the auto line feed. Called by the quit
// command once Q was confirmed, before the backup is written, and by a stop signal.
#include "tnc/tnc_control.h"

#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"
#include "tnc/tnc_line.h"

constexpr const char* kRestoreFile = "RESTORE.TNC";

void restoreTncOnQuit(bool askBeacon) {
  sendToTnc("\x03");
  beep();
  const int top = static_cast<int>(140 * app.verticalScale);
  const int bottom = static_cast<int>(198 * app.verticalScale);
  drawLine(0, top, 639, bottom, 14, LineShape::FilledBox);
  printAt(12, 3, "VEXA has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
  printAt(13, 3, "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ");
  moveTextCursor(13, 74);
  std::string answer = askBeacon ? readLine("", 6) : "";
  if (answer.empty()) answer = "120";
  sendToTnc("B E " + answer);
  tncDelay(0.02f);
  if (app.unprotoPath.find("GATE") != std::string::npos) sendToTnc("UN VEXA VIA RELAY");

  printAt(17, 1, " VEXA  has modified the following TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW ");
  printAt(18, 1, " HEADERLINE, LFADD, SCRN, and  AUTOLF.   It will restore these to your settings ");
  printAt(19, 1, " as set in the  RESTORE.TNC file.   Use an EDITOR  to modify them  as you like. ");
  printAt(20, 1, " If you have an AEA TNC,  use the N command to see what AEA commands were used. ");

  std::vector<std::string> lines;
  if (fileExists(kRestoreFile) && readTextFile(kRestoreFile, lines) == 0) {
    // The first line is the file's title and is never sent.
    for (size_t i = 1; i < lines.size(); ++i) {
      sendToTnc(lines[i]);
      tncDelay(0.02f);
    }
  } else {
    printAt(21, 2, "File RESTORE.TNC not found!...");
  }
  sendToTnc(app.tncIsAea ? "ALFD ON" : "AUTOLF ON");
}
