// The own position report: the text of P-list entry 0 from column 18 on, its time stamp, the grid
// form (Alt-G), the AMTOR forms and the period rule after each report. Called by the transmit
// scheduler, the Alt-G key and the dispatcher (received AMTOR lines).
#pragma once

#include <string>

// Writes stampDigits into columns 11-16 and ownTimeStamp into columns 18-25 of the own record.
void refreshOwnStamp();
// The report as sent: columns 18-80 of the own record, trailing spaces removed; in grid mode
// columns 18-25 and 45-80.
std::string reportText();
// Sends the own report when positDue has passed or lastKey is "X", and applies the period rule
// (8 s or the second-port period after a change, 2 x + 2 up to maxBeaconPeriod otherwise). A
// moving own station keeps its stamp and, while the map is up, is plotted again.
void sendOwnPosition();
// Whether the next sendOwnPosition puts the report on the air: it is due and the own position is
// known. The scheduler announces the transmission first when no beacon did in the same pass.
bool ownPositionGoesOut();
// After Alt-G: the grid locator of the cursor (on) or the own time stamp (off) in columns 18-25 of
// both own records.
void setGridReport();
// The AMTOR form of the beacon text.
void sendAmtorStatus();
// Rewrites a received "VEXA DE " line in place into a normal monitor line.
void convertAmtorLine(std::string& line);
