// The monitor-line dispatcher: reads the TNC's monitor lines, keeps the VIEW ring, splits each
// packet into a MonitorLine, filters it, keeps LATEST and the heard log current and routes the
// packet to its handler. Called by the main loop when lines wait on the TNC port or the feed.
#pragma once

#include <string>
#include <string_view>

#include "base/monitor_line.h"

// The current line is app.monitorLine, its tag app.lineTag (shown on row 25), and whether its
// text equals the end of its station's LATEST text app.duplicatePacket.

// Reads and handles lines while the TNC port has bytes waiting or a whole line is buffered in
// tncLineBuffer, or the feed beside the radio has a line (tnc/line_sources.h); a burst delivered in
// one read is handled at once. A packet the other source gave just before is shown on VIEW but not
// counted again. Ends with the connect notice (of the radio TNC only).
void receiveMonitorLines();

// Handles one line as if it had been read from the TNC (the raw-line stage on); used by the
// reading loop, by tests and by the benchmark.
void processMonitorLine(std::string_view text);

// The header stage: fills sourceLength, sourceKey, destPrefix, colonPos and the line tag; returns
// 0 (drop), 1 (accept) or 99 (a weather-station string already stored in the P-list).
int parseMonitorHeader(MonitorLine& m);

// Turns an object report (information character 10 "*" or "-", table "/" at character 26) into a
// packet whose source is the object; the originator's call is written at information 59-63.
void reheaderObject(MonitorLine& m);
// The same for a report (beginning "*" or "-") of the object or item `name`: the line becomes the
// name's key + the header from ">" + the report, padded with 80 spaces, with "<" + the last three
// characters of the sender + ">" at information 59-63.
void placeObjectReport(MonitorLine& m, std::string_view name, std::string_view report);

// The VIEW ring: the last 21 raw lines (app.viewRing 0..20); the next line is written at
// app.viewRingIndex, which wraps from 20 to 0, so the oldest line stands there.
constexpr int kViewRingUsed = 21;
