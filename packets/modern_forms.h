// Today's packet forms: the position forms stations send today (compressed positions, Mic-E, "="
// and "@"/"/" reports with an "h" time stamp or an overlay symbol, objects beginning ";" and items
// beginning ")") and the destinations they go to. Each report is rewritten into the older form it
// corresponds to and handed to that form's decoder, so it becomes the same P-list record. Called
// by the dispatcher while app.modernForms is on; rewrites the current line, stores through the
// older decoders.
#pragma once

#include <string>
#include <string_view>

#include "base/monitor_line.h"

// The destination call of the current line: after the ">" that ends the source field, up to the
// first "," or ":" (a part of the line).
std::string_view destinationCall(const MonitorLine& m);

// Whether a destination is one of today's: a software name (two letters, then two to four letters
// or digits, as APDW16; an SSID may follow; not DGPS, whose corrections have a rule of their own)
// or, for an information field that begins as a Mic-E report, an encoded latitude.
bool modernDestination(std::string_view destination, std::string_view info);

// Whether the information field is one of today's position forms; its character 10 then belongs
// to the position and is neither a message nor an object mark.
bool modernPositionForm(MonitorLine& m);

// The information field of today's form written in the older form to `text`: "!" + plain position
// (no time stamp), "@" or "/" + DDHHMM + zone mark + position (time-stamped), or "*" or "-" +
// DDHHMM (or "******") + zone mark + position for an object or item (whose name goes to `name`).
// False, with both empty, when the field is none of today's position forms. The texts keep their
// buffers, so a line needs no new memory once they have grown.
bool writeOlderForm(const MonitorLine& m, std::string& text, std::string& name);

// Decodes today's form of the current packet through the older decoder of the same form; true
// when a report went to the position store. An object or item becomes a packet of its own name,
// as the older objects do.
bool decodeModernReport(MonitorLine& m);
