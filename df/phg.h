// Power-height-gain codes: the operator dialog that writes a PHG (or, for a DF signal report, a
// DFS) code into a record, the code a station is drawn with (its own or a default), and the radio
// range that code gives in the plot mode. The map draws the circles. Called by the INPUTS menu,
// the DF bearing entry and the map's range circles; no state of its own (the plot mode is
// app.phgPlotMode).
#pragma once

#include <string>
#include <string_view>

#include "base/fixed_text.h"

// app.phgPlotMode: which range circles plotStation draws.
constexpr int kPlotOff = 0;       // none
constexpr int kPlotPhg = 1;       // every plotted station gets its range circle
constexpr int kPlotDfsPass = 2;   // filled circles by signal strength; no symbols drawn
constexpr int kPlotAfterDfs = 3;  // as kPlotPhg, but stations with a DFS code get none

enum class PhgMode { PowerHeightGain, SignalStrength };

// The dialog (prompt box): power in watts (signal strength 0-9 in the signal mode), antenna
// height in feet, gain in dB and the best direction in degrees; an empty answer keeps the starting
// value (p 3, h 1, g 3, d 0; signal 0). Writes "PHG" (or "DFS") + the four digits + "/" into
// columns 45-52.
void enterPowerHeightGain(PhgMode mode, Record80& record);

// The power, height, gain and direction answers as the dialog turns them into its code (answers
// as typed; "" keeps the starting value).
std::string phgCodeFromAnswers(PhgMode mode, std::string_view power, std::string_view height,
                               std::string_view gain, std::string_view direction);

// The code a station is drawn with: a DF station ("\") its DFS code, else "PHG5230"; another
// station its PHG code (or "PHG" + the digits of an older "Pwr" code), else "PHG3020" when it
// carries course and speed and "PHG3130" otherwise (always "PHG3130" for a weather station).
std::string stationPhgCode(const Record80& record);

struct PhgRange {
  float miles = 0;      // 0 while the plot mode is off
  float direction = 0;  // degrees of the best direction; 0 omnidirectional
};
// The range of a code: sqrt(2 x height x sqrt(power x gain / 20)) miles, with power p² watts
// (0.8 below 1; a DFS code 10 / that in the DFS pass, else 10), height 10 x 2^h feet and gain
// 10^(g / 10). A character that is not a digit counts as 0.
PhgRange phgRange(std::string_view code, int plotMode);

// The fill colour of a DFS circle by signal strength 0-9: 8 1 9 7 3 11 5 13 4 12.
int dfsColour(int strength);
