// The track replay: the records of the track memory, or of a track-history file, shown again on
// the map one by one at an adjustable pace, all of them or those of one callsign (which the map
// then follows). It runs inside the command: no packet is read until it ends. Called by the
// OPERATIONS menu (ReplayTrks) and the FILE menu (Replay); the caller runs the housekeeping pass
// afterwards. Writes replayFilter, replayDelay, replayPaused and replayLine; drEnabled is off
// while it runs and restored after it.
#pragma once

#include <string>
#include <vector>

// OPERATIONS ReplayTrks: the track memory, records 1..trackCount; an empty memory ends at once.
void replayTracks();
// The replay of the lines of a track-history file (in file order).
void replayLines(const std::vector<std::string>& lines);
// FILE Replay: the file chosen with chooseTrackFile, then its replay. Returns whether a file was
// replayed ("FILE ERROR!" in the prompt box when it could not be read).
bool replayFromFile();
// A replay command key (upper case): C the callsigns on or off, F fast (0.1 s), S slow (0.4 s),
// P pause, G the CAP grid; then, for every key ("" too), the two replay banners.
void replayCommand(const std::string& key);
