// The simulated TNC (port text "sim"): the TNC-2-style interpreter with a make-believe radio behind
// it. Every transmitted packet is logged and, unless "sim:noecho", heard back a moment later through
// the first digipeater of the path; messages to other stations (in either form) are acknowledged by
// them in the form they were sent in, unless "sim:noreply"; in monitor mode it plays the lines of a
// traffic file (TRAFFIC.SIM in the station directory, or "sim:traffic=NAME") at their pace, over
// and over, leaving out the messages to the own station that the program has acknowledged. Driven
// by the platform's channel table, which reaches it through the operations installSimTnc hands down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tnc/tnc_interpreter.h"

constexpr double kSimEchoSeconds = 1.5;  // a transmitted packet is heard digipeated after this
constexpr double kSimAckSeconds = 4;     // a message is acknowledged by its addressee after this
constexpr const char* kSimLogFile = "SIMTNC.LOG";  // transmitted packets, in the station directory

struct SimLogEntry {
  float clock;       // clockSeconds() when it arrived
  bool commandMode;  // the TNC was in command mode (a command) or in converse mode (a packet)
  std::string text;  // the line without its carriage return, or "^C" for a Ctrl-C byte
};

// One line of a traffic file: seconds after the previous line, and the monitor line.
struct TrafficLine {
  double gap = 0;
  std::string text;
};

struct SimTnc {
  TncInterpreter tnc;
  bool echo = true;     // transmitted packets come back digipeated
  bool replies = true;  // messages sent get an acknowledgement
  double now = 0;       // seconds since the start, never wrapping
  float lastClock = -1;
  struct Due {
    double at;
    std::string line;
  };
  std::vector<Due> scheduled;  // lines to be heard later (echoes, acknowledgements)
  std::vector<TrafficLine> traffic;
  size_t nextTraffic = 0;
  double trafficDue = 0;
  std::string typedLine;           // mirror of the line being typed, for the log
  std::vector<SimLogEntry> log;    // everything the host sent, line by line
  std::vector<std::string> sent;   // transmitted packets in monitor form
  std::vector<std::string> acknowledged;  // "SENDER#N": messages to the own call already acked
};

// Powers the simulated TNC up with the options after "sim:" ("noecho", "noreply", "traffic=NAME",
// separated by ":"); a problem (an unknown option, a missing traffic file) is described in `error`.
void simStart(SimTnc& sim, std::string_view options, std::string& error);
// Bytes from the program.
void simWrite(SimTnc& sim, std::string_view bytes);
// Lets simulated time pass up to the program's clock and returns the bytes the TNC sent meanwhile.
std::string simTake(SimTnc& sim);
// Seconds on the program's clock until simTake will have the next line to give (an echo, an
// acknowledgement or the next traffic line); 0 when bytes wait already.
double simSecondsToBytes(const SimTnc& sim);
// The simulated TNC open on a channel, or null.
SimTnc* simTncOn(int channel);
// Makes "sim" port texts open a simulated TNC (start-up and tests, before the ports open).
void installSimTnc();

// A traffic file line "SECONDS MONITOR-LINE"; false for blank and "#" comment lines. A line without
// a leading number is played 5 s after the previous one.
bool parseTrafficLine(std::string_view line, TrafficLine& parsed);
// The tokens of a traffic line: {DHM} local DDHHMM, {DHMZ} UTC DDHHMM, {HMS} UTC HHMMSS, {DMY} UTC
// DDMMYY, {MYCALL} the TNC's call, {MYCALL9} the same padded to 9, and {CS} the NMEA checksum of the
// sentence between "$" and the "*" before it. `localSeconds` and the date are the program's clock.
std::string expandTrafficTokens(std::string_view text, const std::string& myCall, int year, int month,
                                int day, double localSeconds, double utcOffsetHours);
