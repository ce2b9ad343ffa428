// The glyph table: the drawing strings of the digits "0".."9" (entries 0..9) and the letters
// "A".."J" (entries 11..20) that drawSymbol writes in black over numbered and lettered figures.
// The table is constant text; entry 10 is empty.
#pragma once

#include <string_view>

constexpr int kGlyphCount = 21;  // entries 0..20

// The drawing string of glyph `index` (0..20); empty outside the table.
std::string_view glyphString(int index);
// The glyph index of a symbol code: the digit for "0".."9", code - 54 for "A".."J", else -1.
int glyphIndex(char code);
