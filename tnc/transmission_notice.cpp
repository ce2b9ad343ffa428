// The notice before every transmission: "Sending to TNC" on row 1, the tone, the GATE warning,
// and the time of the last transmission (the digipeat check counts from it).
#include "tnc/transmission_notice.h"

#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"

void announceTransmission() {
  app.lastTransmitTime = clockSeconds();
  printAt(1, 60, " Sending to TNC      ");
  drawLine(404, 0, 639, rowBottom(1), 14, LineShape::Box);
  if (!app.beepsOff) playTone(3000, 1);
  waitSeconds(0.2f);
  if (app.unprotoPath.find("GATE") != std::string::npos && !app.hfMode) {
    beep();
    drawLine(120, static_cast<int>(118 * app.verticalScale), 526,
             static_cast<int>(246 * app.verticalScale), 12, LineShape::FilledBox);
    static const char* const kWarning[] = {
        " You have GATE included in your VHF path!  Every ",
        " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
        " sends is being forced out onto HF via the local ",
        " GATEway.  HF is four times slower and a few VHF ",
        " stations with GATE set, will tie up the HF VEXA ",
        " net nationwide!  GATE was designed for HF boats ",
        " and mobiles to relay their  movements back home ",
        " onto VHF.  The net will choke if VHFers use it. ",
    };
    for (int i = 0; i < 8; ++i) printAt(10 + i, 17, kWarning[i]);
    beep();
  }
}
