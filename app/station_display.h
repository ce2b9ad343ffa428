// The wiring of the station hooks: what the map, the list screens, the weather line, the
// street-map output and the track files do when the lists below them change a station. Installed
// once by start-up (and by the tests, which run the lower layers without start-up).
#pragma once

void installStationHooks();
