// A TNC-2-style command interpreter: the host side of a TNC (command mode with the "cmd:" prompt,
// settings that are remembered, converse mode whose lines become unconnected packets, monitor output).
// It knows no clock, port or radio: the simulated TNC puts it in front of a make-believe radio, the
// KISS TNC in front of a real one, each taking the `transmitted` frames and feeding heard lines to
// tncHeard.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One unconnected packet: source, destination, digipeaters, information field.
struct TncFrame {
  std::string source;
  std::string destination;
  std::vector<std::string> digipeaters;
  std::string info;
};

struct TncInterpreter {
  bool commandMode = true;                   // power-on state; Ctrl-C enters it, CONV/K leave it
  std::string typed;                         // the line being typed (not yet ended by CR)
  std::map<std::string, std::string> settings;  // full command name -> value, upper case
  std::string output;                        // bytes for the host, taken by the link
  std::vector<TncFrame> transmitted;         // packets to put on the air, taken by the link
  std::vector<std::string> held;             // monitor lines held back while in command mode
};

// Power-on: the default settings, command mode and the sign-on text with the prompt.
void tncReset(TncInterpreter& tnc, std::string_view signOn = "VEXA simulated TNC (TNC-2 commands)");
// Bytes from the host: typed commands, Ctrl-C, converse-mode text.
void tncInput(TncInterpreter& tnc, std::string_view bytes);
// A line heard on the radio (monitor form SRC>DST,DIGI*:info): shown while monitoring is on, held
// (at most 50 lines) while the host is in command mode.
void tncHeard(TncInterpreter& tnc, std::string_view monitorLine);
// A setting by its full name ("MYCALL", "UNPROTO", "MONITOR", ...); "" when unknown.
std::string tncSetting(const TncInterpreter& tnc, std::string_view name);
// The frame in monitor form; each of the first `repeated` digipeaters carries the "*" of having
// repeated it.
std::string monitorText(const TncFrame& frame, int repeated);
// The destination and digipeaters of an UNPROTO value ("VEXA VIA RELAY,WIDE", "VEXA V RELAY WIDE").
void parseUnproto(std::string_view value, std::string& destination, std::vector<std::string>& digis);
