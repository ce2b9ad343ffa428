// A map file: read into a map slot through the map list that names it, drawn at a range from the
// closest to the widest, with the stations plotted over it.
//
// Input: one option byte (the range: 0.125 miles times 2 to the power of its low four bits, and
// the map's own range in the list: bit 4 a tenth of a degree, else the whole world), then the bytes
// of MAPS\FUZZ.MAP.
#include <cmath>
#include <string>

#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_list.h"

FUZZ_TARGET(map_file) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  writeStationFile("MAPS\\FUZZ.MAP", data);
  const std::string mapRange = (options & 16) ? "6" : "5400";
  writeStationFile(app.mapListFileName, "0\n0\n0\n0\n* BEGIN *\nFUZZ.MAP,38.97,95.24," + mapRange + "\n");
  app.mapView.range = 0.125f * std::ldexp(1.0f, static_cast<int>(options & 15) % 17);
  runStep("reading and drawing", readMapList);
}
