// The station hooks table, filled by the wiring at start-up.
#include "base/station_hooks.h"

StationHooks& stationHooks() {
  static StationHooks hooks;
  return hooks;
}
