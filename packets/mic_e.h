// Mic-E positions: the latitude, a three-bit message code, the hemisphere and longitude hints
// travel in the six characters of the destination call; the longitude, speed, course and symbol
// are the first nine bytes of the information field, which begins with a backquote (current fix)
// or an apostrophe (old fix). Pure text conversion, no state; used by the decoding of today's
// forms and by the header stage, which accepts Mic-E destinations.
#pragma once

#include <string>
#include <string_view>

// One destination character. "0"-"9", "A"-"J" and "P"-"Y" stand for the digits 0-9, "K", "L" and
// "Z" for a blank digit (a vague position). "A"-"K" set a custom message bit and "P"-"Z" a
// standard one; in characters 4, 5 and 6 "P"-"Z" mean north, 100 degrees more and west ("0"-"9"
// and "L" south, nothing more and east; "A"-"K" are not allowed there).
struct MicECode {
  bool valid = false;
  int digit = -1;       // 0-9, -1 for a blank digit
  bool one = false;     // message bit 1; north, +100 or west in characters 4-6
  bool custom = false;  // the bit is a custom one ("A"-"K")
};
MicECode micECode(char c);

// The destination call decoded (an SSID after "-" is ignored).
struct MicEDestination {
  bool valid = false;      // six Mic-E characters, each allowed where it stands, degrees < 90
  std::string latitude;    // "DDMM.mmN": blank digits stay blank
  int blankDigits = 0;     // digits left blank, counted from the right
  bool west = false;
  int longitudeOffset = 0; // 0 or 100 degrees
  std::string_view message;  // "Off Duty", "En Route", "In Service", "Returning", "Committed",
                             // "Special", "Priority", "Custom-0".."Custom-6", "Emergency", "Unknown"
};
MicEDestination decodeMicEDestination(std::string_view destination);

// Whether an information field begins as a Mic-E report does (a backquote or an apostrophe).
bool startsMicE(std::string_view info);

// The Mic-E report in the plain form, appended to `out`: "DDMM.mmN/DDDMM.mmW" (table "/", or "\"
// for the alternate table and overlays), the symbol, "ccc/sss" (course, knots), the altitude as
// "/A=nnnnnn" feet when the comment carries one, then a space and the comment, led by the message
// code unless it is "Off Duty". The radio's type byte and its model suffix are left out. False,
// with `out` as it was, when the destination or the nine bytes are not a Mic-E report.
bool expandMicE(std::string_view destination, std::string_view info, std::string& out);
