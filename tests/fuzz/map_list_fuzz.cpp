// The map list file: read, the map chosen for the view and drawn, then the view commands that walk
// the list (the borders of the listed maps, the hierarchy, zooming out and in, Altmap, Overlay).
// The maps it names are those of the default set in the station directory, or none.
//
// Input: one option byte, then the bytes of MAPLIST.VEX. Option bits: the view of the list's first
// lines (1, as when the configuration holds none), borders (2), hierarchy (4), zoom out and in (8),
// Altmap and Overlay (16).
#include "base/app_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "map/map_list.h"
#include "map/map_view.h"

FUZZ_TARGET(map_list) {
  const unsigned options = takeOptionByte(data);
  freshStation();
  writeStationFile(app.mapListFileName, data);
  app.mapPositionUnknown = options & 1;
  runStep("reading", readMapList);
  if (options & 2) runStep("borders", bordersCommand);
  if (options & 4) runStep("hierarchy", hierarchyCommand);
  if (options & 8) {
    runStep("zoom out", zoomOutFarKey);
    runStep("zoom in", zoomInFarKey);
  }
  if (options & 16) {
    runStep("altmap", altMapCommand);
    runStep("overlay", overlayCommand);
  }
}
