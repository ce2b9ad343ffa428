// The DX prefix table (dxcalls.dat): read, then the calls of every kind looked up in it (United
// States and Canadian call areas, prefixes of one to three characters, calls before the first
// and after the last prefix), and the spots of such calls placed on the world map.
//
// Input: the bytes of dxcalls.dat.
#include <string>

#include "base/app_state.h"
#include "dx/dx_cluster.h"
#include "dx/prefix_table.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "packets/monitor_dispatcher.h"

FUZZ_TARGET(dx_prefix) {
  freshStation(FuzzScreen::MapWorld);
  writeStationFile(kPrefixFile, data);
  app.prefixTableLoaded = false;
  runStep("reading", [] { loadPrefixTable(); });
  const char* const calls[] = {"W1AW", "K6XYZ", "N0CALL", "AA7BB", "KH6ABC", "KL7XX", "VE7CC", "VA3ABC",
                               "VE0ABC", "JA1ABC", "JD1BMH", "3B8CF", "ZL1ABC", "A", "0", "ZZZZZZ",
                               "", "/", "9", "Z"};
  runStep("looking up", [&] {
    for (const char* call : calls) {
      prefixLookupKey(call);
      prefixPosition(call);
    }
  });
  setDxClusterMode(true);
  runStep("spots", [&] {
    for (const char* call : calls) {
      std::string spot = "DX de K1TTT:     14025.0  " + std::string(call);
      spot.resize(75, ' ');
      processMonitorLine("DXCLUS>N0CALL:" + spot + "1234Z");
    }
  });
}
