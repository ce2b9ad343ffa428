// Call sites of the DX cluster subsystem that do nothing yet.
#include "dx/dx_cluster.h"

void dxIdleStep() {}
