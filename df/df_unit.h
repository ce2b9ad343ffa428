// The DF unit on the second port. Called by the main loop.
#pragma once

void readDfUnit(float elapsed);  // one DF reading; elapsed = seconds since the last read
