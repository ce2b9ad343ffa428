// A DX cluster's lines in DX mode: spots with the band filter onto ALL and the map (at the
// positions of the prefix table), announcements, the mail listing with its sort, talk into the
// MAIL ring and users' locations, read through the TNC line reader and the dispatcher; then the
// idle step, the ALL screen, the DX mail screen and the world map.
//
// Input: one option byte (the band filter: low two bits, 0 all, 1 HF, 2 VHF; Morse of the spots
// and their frequencies: 4), then the bytes the TNC sends.
#include "app/main_loop.h"
#include "base/app_state.h"
#include "dx/dx_cluster.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "packets/list_screens.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"

FUZZ_TARGET(dx_cluster) {
  const unsigned options = takeOptionByte(data);
  freshStation(FuzzScreen::MapWorld);
  setDxClusterMode(true);
  app.beaconsShown = false;
  app.dxSpotFilter = static_cast<float>((options & 3) % 3);
  app.cwIdEnabled = app.cwFreqMode = options & 4;
  scriptInput(kTncChannel).assign(data);
  runStep("the lines", receiveMonitorLines);
  advanceVirtualClock(7);
  runStep("the idle step", [] { dxIdleStep(); });
  runStep("housekeeping", housekeepingPass);
  runStep("ALL", showAllScreen);
  runStep("the DX mail", showDxMailScreen);
  runStep("the map", [] { showScreen(FuzzScreen::MapWorld); });
}
