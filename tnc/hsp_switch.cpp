// The hardware single-port (HSP) switch: one port shared by the TNC and a GPS through a switch box on
// the DTR line (high = TNC, low = GPS). The main loop calls one step per pass while hspMode is set;
// it writes dtrDropTime and auxPollTime.
#include "tnc/tnc_line.h"

#include <cmath>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "platform/console.h"

constexpr float kGpsListenSeconds = 2;  // DTR stays low this long for the NMEA sentences

void hspSwitchStep() {
  // Only a port with a known modem control register ("COM1:", "COM2:") is switched.
  if (app.tncModemControlAddress == 0) return;
  const int r = readModemControl(kTncChannel);
  const float now = clockSeconds();
  if ((r & 1) && std::fabs(now - app.auxPollTime) > app.auxRefreshPeriod) {
    printAt(1, 60, " Toggling for NMEA...");
    boxRows(1, 1, 404, 639, 10);
    writeModemControl(kTncChannel, r & ~1);
    app.dtrDropTime = now;
  }
  // The value read above decides, so DTR never comes back in the step that dropped it.
  if (!(r & 1) && std::fabs(now - app.dtrDropTime) > kGpsListenSeconds) {
    writeModemControl(kTncChannel, r | 3);
    app.auxPollTime = now;
  }
}
