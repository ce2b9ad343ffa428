// Call sites of the navigation subsystem that do nothing yet.
#include "nav/gps_input.h"

void processPendingGpsFix() {}
void readGpsAux() {}
void writeStreetsFile() {}
void applyOwnReading() {}
void handleNmeaSentence(std::string_view, int, std::string_view, std::string_view) {}
void handleVtg(std::string_view, int) {}
bool repairGgaPacket(MonitorLine&) { return false; }
void parseArnav(MonitorLine&, std::string&) {}
