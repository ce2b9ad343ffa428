// Call sites of the log files that do nothing yet.
#include "files/track_logs.h"

void writeLogEntry() {}
void writeTrackHistory() {}
