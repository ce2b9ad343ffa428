// The monitor-line dispatcher: reads the TNC's monitor lines, keeps the VIEW ring, splits each
// packet into a MonitorLine, filters it, keeps LATEST and the heard log current and routes the
// packet to its handler. Called by the main loop when lines wait on the TNC port.
#pragma once

#include <string>
#include <string_view>

// One received line split into its parts; one instance is reused for every line. Positions are
// 1-based character positions in `line`.
struct MonitorLine {
  std::string line;         // the text as read (carriage return and leading control bytes gone)
  int lineLength = 0;       // length of line
  int sourceLength = 0;     // characters before the ">" that ends the source field (3..9)
  std::string sourceKey;    // source callsign without a trailing "*", padded to 10
  std::string destPrefix;   // first two characters of the destination
  int colonPos = 0;         // first ":" at or after column 7; the information field follows it
  std::string pathText;     // between ">" and ":" (destination and digipeaters)
  std::string infoText;     // the information field
  char typeChar = ' ';      // information character 1
  char tenthChar = ' ';     // information character 10
  int headerEnd = 0;        // the report decoders' end of header (colonPos, or before an embedded "!")
};

// The current line of the dispatcher (read by the handlers it calls).
MonitorLine& monitorLine();

// Reads and handles lines while the TNC port has bytes waiting or a whole line is buffered in
// tncLineBuffer; a burst delivered in one read is handled at once. Ends with the connect notice.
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

// The tag of the current line ("Hrd:", "Pos:", "BCN:", ...), shown on row 25.
const std::string& lineTag();
void setLineTag(std::string_view tag);

// Whether the current packet's text equals the end of its station's LATEST text (beacon step).
bool isDuplicate();

// The VIEW ring: the last 21 raw lines (app.viewRing 0..20); the next line is written at
// viewRingIndex(), which wraps from 20 to 0, so the oldest line stands there.
constexpr int kViewRingUsed = 21;
int viewRingIndex();


// Start-up values of the dispatcher's and the station lists' own state (current line, tag, VIEW
// ring index, pending line, current station indexes, beacon-log bookkeeping). For start-up and tests.
void resetReceiveState();
