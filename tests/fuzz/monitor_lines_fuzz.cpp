// The whole road of received bytes: the TNC line reader, the dispatcher, every decoder (the older
// forms, today's, objects, messages and bulletins to and from the station, NMEA and DX lines), the
// lists, the in-place lines of the list screens and the plotting on the map, then a housekeeping
// pass and the screen drawn again over what was stored.
//
// Input: two option bytes, then the bytes the TNC sends. First byte: the screen (low four bits,
// modulo the screens), today's forms off (16), AEA TNC (32), DX cluster mode (64), special mode
// (128). Second byte: the other position filter (1), other packets instead of beacons (2), the
// first station heard hooked and tracked (4).
#include "app/main_loop.h"
#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"

FUZZ_TARGET(monitor_lines) {
  const unsigned screenBits = takeOptionByte(data);
  const unsigned modeBits = takeOptionByte(data);
  const auto screen = static_cast<FuzzScreen>((screenBits & 15) % kFuzzScreens);
  freshStation(screen);
  app.modernForms = !(screenBits & 16);
  app.tncIsAea = screenBits & 32;
  app.dxClusterMode = screenBits & 64;
  app.specialMode = screenBits & 128;
  app.positionFilter = modeBits & 1;
  app.beaconsShown = !(modeBits & 2);

  // The first line alone, so that its station can be hooked and tracked for the rest.
  const size_t firstEnd = data.find_first_of("\r\n");
  const std::string_view first = data.substr(0, firstEnd == std::string_view::npos ? data.size() : firstEnd + 1);
  scriptInput(kTncChannel).assign(first);
  runStep("the first line", receiveMonitorLines);
  if ((modeBits & 4) && app.plistCount > 0) {
    app.hookedIndex = app.trackedIndex = app.plistCount;
    app.autoTracking = true;
  }
  scriptInput(kTncChannel).assign(data.substr(first.size()));
  runStep("the lines", receiveMonitorLines);
  advanceVirtualClock(6);
  runStep("housekeeping", housekeepingPass);
  runStep("the screen again", [screen] { showScreen(screen); });
}
