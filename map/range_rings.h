// Range rings and the bearing and distance from the map centre to the cursor, a flat approximation
// in the map's own units that suits a local map. Called by the PLOTS menu (RngRngs); draws only.
#pragma once

struct BearingDistance {
  int bearing;  // whole degrees true from the map centre, 0..359
  int miles;    // whole statute miles
};

// From the map centre to the cursor: dLat, and dLon times the cosine of the centre latitude, at 73
// miles a degree; due north (or no offset) is 0, due west 270, due east 90.
BearingDistance cursorBearing();

// Two rings in colour 7 around the screen centre (radius pixelsPerDegree x range / 51 and / 102);
// below a range of 512 miles also " B/R " + bearing (3 digits) + miles at row 4 in a colour-9 box
// and a dashed line in colour 7 from the screen centre to the cursor.
void rangeRings();
