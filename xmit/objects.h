// Own objects and areas kept in the P-list and sent on their own schedule, and the encoding of an
// area's figure in its course and speed fields.
#pragma once

#include <string>

// Sends P-list entry `index` at once as a live object (the NETCON cycle).
void transmitObjectNow(int index);
// The object pass of the scheduler: called once per P-list entry with its column-18 character;
// sends own objects that are due and lowers objectsDue to the earliest one.
void transmitObject(int index, char type);

// An area's offset code for a distance in degrees: the whole part of sqrt(|degrees| x 6000) + 1, at
// most 99; the code k stands for k² / 6000 degrees.
int areaOffsetCode(float degrees);
// Columns 45-51 of an area object: the type digit ("0" circle, "1" line, "3" triangle, "4" box;
// + 5 filled; "6" a line toward the east), the latitude code, the colour ("/" and a digit for
// 0-9, two digits for 10-15) and the longitude code.
std::string areaFields(int type, int latCode, int colour, int lonCode);
