// The time stamps of the own station and of received records: stampDigits (DDHHMM), the receive
// stamp (stampDigits + space) and ownTimeStamp ("@" DDHHMM "/" or "z"). Rebuilt by the housekeeping
// pass every 5 s and when the configuration is set up.
#pragma once

// Rebuilds app.stampDigits, app.receiveStamp and app.ownTimeStamp from the clock; with hfMode on a
// local clock the day and hour are converted to UTC (the suffix still follows clockIsUtc alone).
void buildTimeStamp();
