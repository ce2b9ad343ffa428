// The notice before every transmission. Everything that transmits (the TNC set-up, the own
// report, the scheduler, objects, messages, the X key) calls it before handing text to the TNC.
#pragma once

// "Sending to TNC" on row 1 in a yellow box, a short tone unless beeps are off, and with GATE in
// a VHF path the GATE warning; sets app.lastTransmitTime.
void announceTransmission();
