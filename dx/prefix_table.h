// The DX prefix table: "dxcalls.dat" (prefix, latitude, longitude in whole degrees; sorted; "END"
// last) read once into app.prefixTable, the look-up key of a call, and the approximate position
// of a call's country. Used by the DX spots and the DX calls list on the map.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kPrefixFile = "dxcalls.dat";

// Reads the table from the station directory (the shipped table is copied there first when the
// station has none): entries up to the one whose prefix is "END", the end of the file or
// kPrefixCapacity entries. Sets app.prefixTable, prefixCount and prefixTableLoaded; returns the
// count. A missing file says so on row 25 and leaves the table empty.
int loadPrefixTable();

// The text a call is looked up by: "*" + call-area digit for VE and VA calls, "#" + digit for
// calls of the United States mainland (A followed by A-G, or K, N, W not followed by H, L or P),
// else the call itself, upper-cased. The digit is the call's third character, or its second when
// the third is not a digit.
std::string prefixLookupKey(std::string_view call);

// The position of the last table prefix not above the call (each prefix compared with as many
// characters of the upper-cased call), loading the table on first use: "/DDMM   N/DDDMM   W"
// with the minute fractions blank, moved by a random whole number of degrees (-2..+2 latitude,
// -3..+3 longitude, from randomNumber) so that stations of one country do not stack. Empty when no
// prefix fits or its latitude or longitude is 0.
std::string prefixPosition(std::string_view call);
