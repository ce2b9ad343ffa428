// Track histories and beacon logs.
#pragma once

void writeLogEntry();  // the beacon log entry (from the housekeeping pass)
