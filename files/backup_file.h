// Backup files of the whole station database in BAKS: the map view, LATEST, the P-list, ALL, the
// MAIL ring, the message window and the heard log, one tagged line each ("c,", "l,", "p,", "a,",
// "r,", "s,", "t,", "h,"), written by one routine and read by another. The FILE menu loads
// (replacing the lists) or appends (adding stations) and saves them; the quit command and a stop
// from outside save BACKUP.BK. Writes the lists, mapView, fadeEnabled, fadeTime and
// currentBackupName.
#pragma once

#include <string>
#include <vector>

enum class BackupMode { Load, Append };

// ---- names ----

// The name typed for a reload as it is opened: "B" is BACKUP.BK; digits alone get the band's
// prefix (fewer than 5 on VHF "FREQ", fewer than 7 on HF "HF"); ".BK" is added when there is no "."
// from the second character on; a plain name goes into BAKS. Upper-cased. "" for an empty answer.
std::string loadFileName(const std::string& answer);
// The name a save answer gives (upper-cased, ".BK" added when there is no "." from the third
// character on); an empty answer keeps `defaultName`.
std::string saveName(const std::string& answer, const std::string& defaultName);

// ---- the record writer and reader ----

// The lines of a backup of the lists as they are, in the file's order.
std::vector<std::string> backupLines();
// Writes backupLines() to `fileName` through the one file writer (a temporary name, synced and
// renamed, so the old file stays whole until the new one is), then beeps and boxes rows 23-24 in
// colour 14. Returns 0 or the error code (76 when the folder is missing: nothing is written).
int writeBackup(const std::string& fileName);
// Reads the lines of a backup into the lists. Load (also when the P-list or LATEST is empty)
// empties the lists, the message window, the MAIL ring and the heard log first and takes every
// tag; the file of another station keeps that station's own LATEST record as record 1, and its
// messages are skipped. Append adds LATEST, P-list and ALL records after the current ones and
// takes the map view; nothing else. Counts are held at the lists' limits, the last record read
// overwriting the last slot. Returns false, changing nothing, for lines of which none is a backup
// record.
bool readBackup(const std::vector<std::string>& lines, BackupMode mode);

// ---- the FILE menu, quitting and stopping ----

// FILE Load and Append: the BAKS folder and the question; then the file read (fading off unless it
// is BACKUP.BK). Returns whether a file was read (the caller then shows the LATEST screen).
bool loadBackup(BackupMode mode);
// FILE Save: asks the name (default currentBackupName, else BK<stampDigits>.BK; NONE saves
// nothing) and saves.
void saveBackup();
// The save under a name (steps after the question): "SAVING BACKUP=" on row 24, the file in BAKS,
// and for a name other than BACKUP.BK the track history and the beacon log, whatever the loG
// control says. Returns false when the backup file could not be written.
bool saveBackupNamed(const std::string& name);
// The quit screen: Q saves BACKUP.BK, restores the TNC and ends the program (never returns then);
// any other key returns false. When BACKUP.BK cannot be written the screen says so and asks again.
// Lists that hold nothing (no station, message or MAIL entry) write no BACKUP.BK, so an earlier
// one is not replaced by an empty one.
bool quitWithBackup();
// A stop asked for from outside (SIGTERM, SIGINT, SIGHUP), at any prompt or wait: BACKUP.BK as the
// quit saves it (a failure is noted on standard error), then the quit sequence without its
// questions (the beacon answer is the empty one, 120) when the TNC port is open, exit status 0.
// Start-up installs it as the platform's stop handler.
[[noreturn]] void stopWithBackup();
