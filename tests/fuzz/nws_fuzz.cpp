// The NWS files: the sites of NWSposns.dat around the cursor put on the lists, the observations of
// NWSDATA.TXT decoded into their weather, the stations plotted and their weather lines shown (N).
//
// Input: one option byte (the map range: 32 miles times 2 to the power of its low two bits), then
// NWSposns.dat, a NUL byte, and NWSDATA.TXT.
#include <string>

#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_view.h"
#include "wx/nws_data.h"
#include "wx/weather_station.h"

FUZZ_TARGET(nws) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  const size_t split = data.find('\0');
  writeStationFile(kNwsSitesFile, data.substr(0, split));
  writeStationFile(kNwsDataFile, split == std::string_view::npos ? "" : data.substr(split + 1));
  app.mapView.range = static_cast<float>(32 << (options & 3));
  runStep("the sites", loadNwsSites);
  runStep("the observations", [] { parseNwsData(kNwsDataFile); });
  runStep("the map", showMapScreen);
  runStep("the weather lines", [] {
    for (int i = 0; i <= kPlistCapacity && showNextWxStation(); ++i) {
    }
  });
}
