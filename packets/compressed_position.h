// Compressed positions: the 13-character form that today's stations send after "!", "=", "/" and
// "@" (after the time stamp) and inside objects and items. Table, latitude and longitude in four
// base-91 digits each, the symbol, two bytes of course/speed, altitude or radio range, and the
// compression type. Pure text conversion, no state; used by the decoding of today's forms.
#pragma once

#include <string>
#include <string_view>

constexpr int kCompressedLength = 13;

// Whether a character may start a compressed position: the symbol table "/" or "\", an overlay
// letter A-Z, or a-j standing for the overlay digits 0-9. A plain position starts with a digit.
bool startsCompressedPosition(char c);

// The 13 characters as the plain form writes them, appended to `out`: "DDMM.mmN/DDDMM.mmW" (table
// "/", or "\" for the alternate table and every overlay), the symbol, then the course and speed
// "ccc/sss" (knots), the altitude "/A=nnnnnn" (feet) or the radio range "RNGnnnn" (miles) when the
// two bytes carry one. False, with `out` as it was, when the text is not a compressed position (too
// short, a byte outside base 91, a latitude beyond 90 or a longitude beyond 180 degrees).
bool expandCompressedPosition(std::string_view block, std::string& out);
