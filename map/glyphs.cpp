// The glyph table of digits and letters, each a drawing string that starts with "c0" so it draws
// in black over the coloured figure. Read by drawSymbol.
#include "map/glyphs.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kGlyphCount> kGlyphs = {
    "c0bm-4,-3er5fd5gl5hu5",            // 0
    "c0u4ged7rl2",                      // 1
    "c0bm-4,-3er5fdgm-6,2ddr7",         // 2
    "c0bm-4,-3er5fdgl2r2fddgl5h",       // 3
    "c0bm+1,-4g6r8bm-2,-3d5lr2",        // 4
    "c0bm+3,-4l7d3r6fddgl5h",           // 5
    "c0bm+3,-3hl5gd5fr5eu2hl5",         // 6
    "c0bm-3,-3ur7g5d2",                 // 7
    "c0bul3huer5fdgl5gddfr5euuh",       // 8
    "c0bm-4,2fr5eu5hl5gdfr6",           // 9
    "",                                 // 10
    "c0bm-4,+4u5e3f3d5bm-5,-3c0r5",     // A
    "c0bm-4,+4u8r5fddgl4r4fddgl5",      // B
    "c0bm+2,-3hl4gd6fr4e",              // C
    "c0bm-4,+4u8r5fd6gl5",              // D
    "c0bm+2,-3ul6d8r6ubm-2,-3l3",       // E
    "c0bm+2,-3ul6d8u3r5",               // F
    "c0bm+2,-3hl4gd6fr4euul",           // G
    "c0bm+2,-4d8u3l6u5d8",              // H
    "c0bm-1,0u4rl2rd8rl2r",             // I
    "c0bm+2,-4lr2ld8l5hu",              // J
};

}  // namespace

std::string_view glyphString(int index) {
  if (index < 0 || index >= kGlyphCount) return {};
  return kGlyphs[static_cast<size_t>(index)];
}

int glyphIndex(char code) {
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'J') return code - 54;
  return -1;
}
