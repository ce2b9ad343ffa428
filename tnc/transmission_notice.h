// The notice before every transmission. Everything that transmits (the TNC set-up, the own
// report, the scheduler, objects, messages, the X key) calls it before handing text to the TNC.
#pragma once

#include "base/app_state.h"

// "Sending to TNC" on row 1 in a yellow box, a short tone unless beeps are off, and with GATE in
// a VHF path the GATE warning; sets app.lastTransmitTime.
void announceTransmission();

// The X key is sending everything at once: no schedule is waited for, and none grows.
inline bool sendingAtOnce() { return app.lastKey == "X"; }
