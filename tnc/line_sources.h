// The dispatcher's line sources: the TNC port (a radio TNC, or the internet feed in its place) and
// the internet feed beside a radio TNC (the feed channel). Both feed the one dispatcher: the reader
// hands it one line at a time, the radio's first, says where each came from (app.lineSource), and
// marks a packet that the other source gave within kHeardCopySeconds (app.lineHeardBefore), so a
// packet heard on the radio and the feed is counted once. Called by the main loop and the
// dispatcher's reading loop; start-up and SETUP open and close the feed beside the radio.
#pragma once

#include <string>
#include <string_view>

#include "base/app_state.h"

constexpr float kHeardCopySeconds = 30;

// Work for the dispatcher (main loop): on the TNC port, while it is given to the TNC, more than 9
// bytes or a whole line already read; or a whole line from the feed beside the radio.
bool monitorLinesWaiting();
// The reading loop's test: any byte or buffered line on the TNC port, or a whole feed line.
bool anyMonitorLineWaiting();
// The next line: the TNC port's first (with the line reader's 1-s time-out), else a whole line of
// the feed beside the radio. Sets app.lineSource and app.lineHeardBefore.
std::string readMonitorLine();

// Whether a feed beside a radio TNC is open: two line sources, whose VIEW lines show their source.
bool twoLineSources();
// Whether the packet of a monitor line is a copy of one the other source gave within
// kHeardCopySeconds; otherwise it is remembered as counted from `source` now. Lines without a
// source call and an information field are never copies.
bool heardBefore(std::string_view line, LineSource source);
// Forgets the packets heard lately (a feed opened again).
void forgetHeardCopies();

// Whether a port text names the feed ("feed:HOST[:PORT]", any letter case).
bool isFeedPortText(std::string_view text);
// Opens the feed beside the radio on app.feedPort (or the --feed text), or closes it for "NONE"
// and when the TNC port is itself a feed (one feed at a time). Start-up and SETUP F.
void openFeedBesideRadio();
