// The CAP grid chart table (CAPGRID.dat): read, then the overlay drawn with the cursor in one of
// its charts (its cells numbered) at a range from the closest to the widest, on the map and on
// another screen.
//
// Input: one option byte (the range: 0.125 miles times 2 to the power of its low four bits; the
// chart the view is centred on: the high four bits, modulo the charts read), then the bytes of
// CAPGRID.dat.
#include <cmath>

#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/cap_grid.h"
#include "map/projection.h"

FUZZ_TARGET(cap_grid) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  writeStationFile("CAPGRID.dat", data);
  int charts = 0;
  runStep("reading", [&] { charts = loadCapCharts(); });
  if (charts > 0) {
    const CapChart chart = capChart(static_cast<int>(options >> 4) % charts);
    app.mapView.latitude = app.cursorLat = (chart.north + chart.south) / 2;
    app.mapView.longitude = app.cursorLon = (chart.west + chart.east) / 2;
  }
  app.mapView.range = 0.125f * std::ldexp(1.0f, static_cast<int>(options & 15) % 17);
  setMapCosLat(app.mapView.latitude);
  updateMapScale();
  runStep("the overlay on the map", drawCapGrid);
  app.currentScreen = "POSITS";
  runStep("the overlay elsewhere", drawCapGrid);
}
