// The log file names, from the time stamp of the last rebuild.
#include "files/log_names.h"

#include "base/app_state.h"

std::string beaconLogName() { return (app.dxClusterMode ? "DX" : "BL") + app.stampDigits + ".LOG"; }
