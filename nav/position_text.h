// Position texts: the 18-character DDMM.mmN/DDDMM.mmW form inside records and packets, its
// numeric form (degrees, north and west positive), the NMEA latitude/longitude fields and the
// operator's manual entry. Used by report decoding, GPS input, locators, the map and objects.
#pragma once

#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "platform/console.h"  // leadingNumber

constexpr std::string_view kUnknownPosition = "0000.00N/00000.00W";


// A P-list record's report type (column 18), latitude, longitude and symbol (column 44). The
// latitude is assigned only when column 33 is N or S (either case); the longitude always, east
// (column 43 "E" or "e") negative.
void parsePosition(const Record80& record, char& reportType, float& lat, float& lon, char& symbol);

// Degrees to the 8-character latitude text (DDMM.mmN) and 9-character longitude text (DDDMM.mmW);
// minutes are taken to seven significant digits, then cut after the second decimal.
void formatPosition(float lat, float lon, std::string& latText, std::string& lonText);
// The two joined with "/": an 18-character position text.
std::string positionText(float lat, float lon);

// A record's position is known when its latitude digits (columns 26-32) are not "0000.00".
bool positionKnown(const Record80& record);

// Moves fieldCursor (1-based) to the first character of the next comma-separated field; sets
// fieldError (never clears it) when the field is missing or empty, or the cursor is outside 1..99.
void nextNmeaField(std::string_view line, int& fieldCursor, bool& fieldError);
// The position text of the four fields latitude, N/S, longitude, E/W after the field under the
// cursor; on an error also shows " BAD NMEA L/L: " on the top status line.
std::string readNmeaLatLon(std::string_view line, int& fieldCursor, bool& fieldError);

// The operator dialog that edits an 18-character position text in place (latitude, then
// longitude), repeated until the text has its leading zeros.
void enterPosition(std::string& position);
