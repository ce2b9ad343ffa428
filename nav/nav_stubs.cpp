// Call sites of the navigation subsystem that do nothing yet.
#include "nav/gps_input.h"

void processPendingGpsFix() {}
void readGpsAux() {}
void writeStreetsFile() {}
void applyOwnReading() {}
