// A DF unit on the second port: its bytes read as the main loop reads them (all that came since
// the last read), the bearings averaged into the own record's DF report, stored as the own report
// and plotted with its bearing line on the map.
//
// Input: one option byte (a Doppler Systems unit: 1, else the QZ9QZ design; the seconds since the
// last read: 2 + the high bits times 4), then the unit's bytes.
#include <string>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "df/df_unit.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_view.h"
#include "nav/gps_input.h"
#include "platform/console.h"
#include "platform/serial.h"

FUZZ_TARGET(df_unit) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  app.dfOnAux = (options & 1) ? kDfUnitDoppler : kDfUnitQz9qz;
  const float elapsed = 2 + static_cast<float>(options >> 1) * 4;
  portOpen(kAuxChannel, "script", "4800");
  // The bytes arrive in three pieces, a read after each.
  runStep("readings", [&] {
    const size_t piece = data.size() / 3 + 1;
    for (size_t at = 0; at < data.size(); at += piece) {
      scriptInput(kAuxChannel).append(data.substr(at, piece));
      readDfUnit(elapsed);
      applyOwnReading();
      advanceVirtualClock(elapsed);
    }
  });
  runStep("the map", showMapScreen);
  runStep("housekeeping", housekeepingPass);
}
