// Call sites of the DX cluster subsystem that do nothing yet.
#include "dx/dx_cluster.h"

void dxIdleStep() {}
void handleSpot(MonitorLine&, int) {}
void handleMailListing(std::string_view, int) {}
void handleTalk(MonitorLine&) {}
void handleUserLine(MonitorLine&, int) {}
