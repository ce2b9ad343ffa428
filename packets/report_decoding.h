// Position and status report decoding: the plain, time-stamped, object and grid-square forms turned
// into P-list record candidates (app.pendingPosit) and stored through the position store (which
// also holds the SSID symbols), and the age of a report. Called by the dispatcher.
#pragma once

#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/position_store.h"
#include "packets/monitor_dispatcher.h"

// Each checks its form on the current line, builds pendingPosit and stores it (storePosit); true
// when the form's checks held and the report went to the store. The grid decoder empties
// pendingPosit afterwards, so the packet goes on to the beacon step.
bool decodeGridReport(MonitorLine& m);
bool decodeTimedReport(MonitorLine& m);
bool decodePlainReport(MonitorLine& m);

// Age in hours (0..48) of an 8-character stamp (type character, DDHHMM, zone mark) against
// stampDigits, with the time-zone correction between local and zulu stamps; a month wrap adds 744.
float reportAgeHours(std::string_view stamp);
// The same for a receive stamp (DDHHMM on the station's own clock, so never corrected): what
// reportAgeHours gives for the stamp with a blank type and zone mark.
float receiveAgeHours(std::string_view stampDigits);
