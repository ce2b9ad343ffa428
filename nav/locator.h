// Maidenhead grid locators: a 4- or 6-character locator in a text decoded into the position text
// of its square, spread by a seed so that stations in one square do not sit on one point. Used by
// the grid-square report decoder, DX spots with a locator and the operator's locator entry.
#pragma once

#include <string>
#include <string_view>

struct LocatorResult {
  std::string position;  // "/" + DDMM.mmN + "/" + DDDMM.mmW, digits beyond the precision blank; "" invalid
  std::string tail;      // symbol + comment: "q" + text after "]" (4 characters), "?" + ... (6), "c" invalid
};

// The locator stands after a type character at text position c + 1 (1-based): field letters at
// c+2, c+3, square digits c+4, c+5, subsquare letters c+6, c+7 (a "]" at c+8 marks six
// characters). seedText gives the four character codes of the spread.
LocatorResult decodeLocator(std::string_view text, int c, std::string_view seedText);
