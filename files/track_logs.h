// Track histories and beacon logs: the files that keep what the track memory and the ALL list
// would otherwise lose, named after the moment they were written (TKddhhmm.HST in HSTS,
// BLddhhmm.LOG or DXddhhmm.LOG in LOGS), one right-trimmed record a line. Written when the memory
// is full (the station hooks), from the housekeeping pass, and by a named backup save; read back by
// the track replay through chooseTrackFile. A log written less than 10 s before gathers the lines
// handed to it meanwhile (trackLogWaiting, beaconLogWaiting), and the housekeeping pass writes
// them: on a busy internet feed ALL fills several times a second, and each write reads the
// minute's file back. Writes trackHistory, trackCount, lastLoggedAll, allLogDue, logForced and the
// waiting logs.
#pragma once

#include <string>
#include <vector>

// The track memory as a file: with the loG control on (or logForced, which it clears) records
// 1..trackCount go to HSTS\TK<stampDigits>.HST and row 25 gets " | TRACK-HISTORY=" and the name.
// Then the memory restarts from the P-list (entries 1..plistCount), also with the log off, unless
// the file could not be written (the memory is kept then). Nothing happens while it is empty.
void writeTrackHistory();
// The ALL list as a file: clears allLogDue; with the loG control on (or logForced, which it
// clears) records 1..allCount go to LOGS\BL<stampDigits>.LOG (DX<stampDigits>.LOG in DX mode),
// row 25 gets " | BEACON-LOG=" and the name, and lastLoggedAll becomes record allCount - 1 (also
// when the file could not be written, so the next attempt waits for the next records). Nothing
// happens while the list is empty. A written file, and a written track history, beep. Both go to
// their file at once when it was last written 10 s ago or more, or when logForced; else their
// lines wait for writeGatheredLogs.
void writeBeaconLog();
// Writes the waiting log lines whose log was last written 10 s ago or more (the housekeeping
// pass), or all of them (`all`: quit, stop).
void writeGatheredLogs(bool all);

// The file name typed for a replay as it is opened: ".HST" added when it has no "." from its
// second character on, the folder HSTS put in front of a plain name.
std::string trackFileName(const std::string& answer);
// FILE Replay's file choice: the page that explains the track-history files, the files of HSTS,
// the question "Enter Filename desired". Returns whether a file was read into `lines`; a file that
// cannot be read shows "FILE ERROR!" in the prompt box, an empty answer chooses nothing.
bool chooseTrackFile(std::vector<std::string>& lines);

// The names of a folder's files (pattern such as "HSTS\*.*") printed in columns from row `row`
// down to row 22 at most; those that do not fit are counted on the last row.
void listFolder(const std::string& pattern, int row);
