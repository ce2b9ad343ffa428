// What the backup, track-history and beacon-log files share: the folders they live in (made at
// start-up when the station has none), the rule that puts a plain name into its folder, and the
// one form a list record takes as a line of these files. Used by the backup and log writers and
// readers, and by start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kBackupFolder = "BAKS";
constexpr std::string_view kTrackFolder = "HSTS";
constexpr std::string_view kBeaconLogFolder = "LOGS";

// Makes BAKS, HSTS and LOGS in the station directory where they are missing (start-up, once the
// station directory holds a station).
void makeDataFolders();

// A name without a drive (":" as its second character) that does not begin with "\" or "." is
// looked up in (and written to) `folder`: "FREQ1450.BK" becomes "BAKS\FREQ1450.BK".
std::string inFolder(std::string_view folder, std::string_view name);

// A record as a line of a data file: right-trimmed, and the bytes a text line cannot carry
// (carriage return, line feed, the DOS end-of-file mark) written as spaces.
std::string fileLine(std::string_view record);
// The same bytes written as spaces, nothing trimmed: a field of fixed width in such a line.
std::string lineBytes(std::string_view text);

// Writes a log file (track history, beacon log) through the one file writer. A file of the same
// name already there (a second write within the same minute, or the same day and minute of an
// earlier month) keeps its lines, and the new ones follow them. Returns 0 or the error code.
int writeLogFile(std::string_view fileName, const std::vector<std::string>& lines);

// Appends a note (" | TRACK-HISTORY=...") to the text on row 25, cut at column 80.
void appendToRow25(std::string_view note);
