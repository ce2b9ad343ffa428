// The DF unit on the second port: a QZ9QZ-design unit (one character per bearing, 16 directions)
// or a Doppler Systems unit (one bearing in degrees per line), averaged over what came since the
// last read into the own record's DF report. Called by the main loop; the new own record goes to
// app.ownReading, which the main loop stores as a new own reading.
#pragma once

#include <string>
#include <string_view>

constexpr float kDfUnitQz9qz = -1;   // app.dfOnAux: the QZ9QZ design
constexpr float kDfUnitDoppler = 99; // app.dfOnAux: a Doppler Systems unit

// One DF reading; elapsed = seconds since the last read (absolute difference). A usable average
// puts "\" and the report "/BBB/H0Q" + "/QZ9QZ DF" or "/DSInc DF" from column 52 into a copy of
// the own record (app.ownReading), shows it on row 1, and brings the position packet forward once
// more than auxTransmitPeriod has passed. No usable bearing leaves the own record as it is.
void readDfUnit(float elapsed);

// The sums of the bearings of one read: each bearing b adds sin and cos of (90 - b) / 57.3.
struct BearingSums {
  float sines = 0, cosines = 0;
  int count = 0;
  void add(float bearing);
};
// The bearing of a QZ9QZ unit's character: "@".."O" 0 to 337.5, the grave accent .. "o" 360 down
// to 22.5, in steps of 22.5 degrees; -1 for any other character.
float qz9qzBearing(char c);
// The average: "BBB/H0Q" (bearing 001-360 with courseAdded added, hits digit, 0, quality 0-8 from
// the spread of the bearings), or "none" without a bearing (no bearings, or bearings that cancel).
std::string combineBearings(const BearingSums& sums, int hits, float courseAdded);
