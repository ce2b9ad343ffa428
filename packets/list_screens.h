// The list screens: ALL, LATEST (80-column or full-length lines), the heard log, the digipeaters
// used, POSITIONS, the beacons of one station, one symbol's entries and VIEW. Each screen sets
// app.currentScreen so that a new packet can rewrite its own line in place (showListLine). Called
// by the key dispatcher (A, L, >, P, H, D, V, J, PgUp/PgDn), the FILE menu, the cursor commands
// and the dispatcher.
#pragma once

#include <string_view>

// The page state (app.latestPageStart, plistPageStart, allPageStart, pageEnd, fullLines) is
// shared with the list marker and Find of the cursor commands.

// ---- the screens; each clears the display and sets app.currentScreen ----

// "ALL": every beacon in order of receipt (DX spots in DX mode); with a station hooked, only the
// records of that station. Page over app.allPageStart.
void showAllScreen();
// "LSL": the LATEST record of each station; fullLines = true for the ">" key. Page over
// app.latestPageStart.
void showLatestScreen(bool fullLines = false);
// "LSH": packets heard per station per hour, the newest hour leftmost.
void showHeardScreen();
// "LSD": the raw packet header of each LATEST station, and the own alias and UNPROTO path; in DX
// cluster mode the DX mail list instead.
void showDigiScreen();
// "DXmsgs": the cluster's mail listing lines accumulated in DX mode (app.rawHeaders
// 1..dxMailCount), newest first once sorted. Page over app.dxMailPageStart.
void showDxMailScreen();
// "POSITS": the P-list with its markers, legend and track-memory fill. Page over app.plistPageStart.
void showPositScreen();
// "ALL": the ALL screen frame with only the records whose columns 1-9 equal those of `key`.
void showAllOfStation(std::string_view key);
// "POSITS": the POSITIONS frame with every P-list entry whose symbol (column 44) is `symbol`.
void showSymbolScreen(char symbol);
// "VIEW": the VIEW banner and the 20 newest raw lines of the VIEW ring, oldest first.
void showViewScreen();
// The 20 newest lines of the VIEW ring on rows 4-23, the newest on row 23 (also how the VIEW
// screen scrolls when a line arrives: the dispatcher calls it after storing the line).
void printViewRing();

// FILE menu OrderLsts: LATEST and the P-list sorted latest last, with the two ordering messages
// on a cleared screen, then the LATEST screen.
void orderLists();

// ---- rows of the page on display ----

// Prints the LATEST page again from list index fromIndex to its end (a blank row after the list's
// last record); with whole records the page is printed from its start. Used after a deletion.
void printLatestLines(int fromIndex);
// Prints the POSITIONS page again from P-list index fromIndex to its end, markers included.
void printPositLines(int fromIndex);

// ---- paging ----

// The paging rule of every list screen: a page start beyond count steps back 16 (never below 0);
// app.pageEnd = start + 16, at most count; with more than 16 entries "Pg n of m" at row 5,
// column 71. Leaves the text cursor at row 6, column 1. Returns app.pageEnd.
int pageLines(int& pageStart, int count);
// PgUp (direction -1) or PgDn (+1) on a list screen: the page start of the list on display moves
// 16 and the screen is drawn again. Returns false on any other screen (the keys zoom the map).
bool pageKey(int direction);

// ---- in-place update ----

// Redraws one record where it stands: kind "Bcn" rewrites LATEST entry app.latestIndex on "LSL",
// kind "Pos" P-list entry app.plistIndex on "POSITS" (only its own row, when on the page). On any
// other screen row 24 shows kind + ":" + the record's first 75 columns in a colour-10 box, unless
// the packet was a duplicate.
void showListLine(std::string_view record, std::string_view kind, bool duplicate = false);
