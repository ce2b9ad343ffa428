// The record editor and the INPUTS menu's AddOBJ: an object or station record edited on rows 23
// and 24 (symbol, course and speed or an area's figure, a DF station's bearing, the comment, the
// time stamp) and stored only when the operator confirms it. Called by the INPUTS menu and by the
// re-position of the cursor code (Ins, My-pos); the object transmitter (xmit/objects.h) sends the
// result.
#pragma once

#include "base/fixed_text.h"

// Edits a copy of `record` (its receive stamp refreshed) and shows it on row 24 after every step:
// the symbol menus; course and speed, or for an area object ("l") the figure reaching from the
// cursor to the map centre and its colour; a DF station's bearing; the comment; the time stamp
// (Enter now, "S" the same, DDHHMM or DDHHMMz). Confirmed with "Y", the copy replaces `record`
// and the result is true; "N" leaves `record` as it was.
bool editRecord(Record80& record);

// INPUTS AddOBJ, on the map only: a position (from the cursor's), a name, then the editor on the
// new object record (type "+", symbol "/", comment "object"); confirmed, it becomes the P-list
// entry of that name (a new one unless an entry of the name exists), is plotted, and goes out at
// once and then on its growing interval from 5 s.
void addObject();
