// The TNC line reader and its helpers over the TNC port: sending text, reading monitor lines and
// command replies, the slow-link delays, and the hardware single-port switch. Used by the TNC
// set-up, the dispatcher, the transmitters and the main loop.
#pragma once

#include <string>
#include <string_view>

#include "platform/serial.h"

// Writes the text and one carriage return to the TNC port; a lone Ctrl-C goes without one.
void sendToTnc(std::string_view text);
// A command line to the TNC followed by the pacing pause (tncDelay 0.02).
void sendTncCommand(std::string_view text);
// One line from the TNC, or at the time-out whatever was collected; leading control characters go.
// Lines held during a command exchange come first.
std::string readTncLine(float timeout);
// The TNC's reply to a command: as readTncLine, but monitor lines that arrive first are held for
// the dispatcher (a "cmd:" prompt with a monitor line behind it gives "cmd:").
std::string readTncReply(float timeout);
// A monitor line: a source of 3 to 9 characters, ">" and later a ":".
bool isMonitorLine(std::string_view line);
// Waits a time scaled for slow TNC links (below 0.1 s: x2 at 4800, x4 at 2400, x8 at 1200 and below).
void tncDelay(float seconds);
// Throws away whatever the TNC sent (after tncDelay 0.01); the monitor lines of a feed on the TNC
// port are kept for the dispatcher.
void flushTncInput();
// Whether tncLineBuffer holds a whole line already.
bool tncLineBuffered();
// One step of the hardware single-port switch (DTR low = GPS, high = TNC); main loop, hspMode.
void hspSwitchStep();
