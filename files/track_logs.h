// Track histories and beacon logs.
#pragma once

void writeLogEntry();  // the beacon log entry (from the housekeeping pass)
// The track-history file: written when 198 records are held; restarts the history.
void writeTrackHistory();
