// The names of the log files: the beacon log is named after the moment it is written, and in DX
// cluster mode (where ALL holds the spots) it is a DX log. Called by the log writers and the
// backup save.
#pragma once

#include <string>

// "BL" + app.stampDigits + ".LOG", or "DX" + app.stampDigits + ".LOG" while DX cluster mode is on
// (the file name only; the log directory is "LOGS").
std::string beaconLogName();
