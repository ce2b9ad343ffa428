// Grid locator decoding: field letters, square digits and optional subsquare letters to the
// position text of the square, spread by the seed text. Stateless; Morse announcement of the
// locator when CW announcements are on.
#include "nav/locator.h"

#include <cctype>
#include <cmath>

#include "base/app_state.h"
#include "base/morse.h"
#include "base/text.h"
#include "nav/position_text.h"

// Character at a 1-based position of the text, upper-cased; 0 outside.
static int upperAt(std::string_view text, int pos) {
  return std::toupper(static_cast<unsigned char>(charAt(text, pos)));
}

LocatorResult decodeLocator(std::string_view text, int c, std::string_view seedText) {
  LocatorResult result{"", "c"};
  const int field1 = upperAt(text, c + 2), field2 = upperAt(text, c + 3);
  const int digit1 = upperAt(text, c + 4), digit2 = upperAt(text, c + 5);
  if (!std::isdigit(digit1) || !std::isdigit(digit2)) return result;
  // Single-precision arithmetic, step by step as the formulas read.
  float lon = 180 - 20.0f * static_cast<float>(field1 - 'A');
  float lat = 10.0f * static_cast<float>(field2 - 'A') - 90;
  lon -= 2.0f * static_cast<float>(digit1 - '0');
  lat += static_cast<float>(digit2 - '0');

  int seed[4];
  for (size_t i = 0; i < 4; ++i)
    seed[i] = i < seedText.size() ? static_cast<unsigned char>(seedText[i]) : ' ';
  const bool six = upperAt(text, c + 8) == ']';
  std::string tail;
  if (!six) {
    lon = lon - 0.5f - static_cast<float>(seed[2] + seed[3] - 96) / 32;
    lat = lat + static_cast<float>(seed[0] + seed[1] - 110) / 96;
    tail = "q" + std::string(textFrom(text, c + 7));
  } else {
    const int sub1 = upperAt(text, c + 6), sub2 = upperAt(text, c + 7);
    lon = lon - 5.0f * static_cast<float>(sub1 - 'A') / 60 - 0.02f -
          static_cast<float>(seed[2] + seed[3] - 110) / 1200;
    lat = lat + 2.5f * static_cast<float>(sub2 - 'A') / 60 + 0.01f +
          static_cast<float>(seed[0] + seed[1] - 110) / 2400;
    tail = "?" + std::string(textFrom(text, c + 9));
  }
  if (!(std::fabs(lat) < 90 && std::fabs(lon) < 180)) return result;

  std::string position = "/" + positionText(lat, lon);
  if (six) {
    position[7] = ' ';
    position[17] = ' ';
  } else {
    position[6] = position[7] = ' ';
    position[16] = position[17] = ' ';
  }
  if (app.cwIdEnabled) {
    std::string square;
    for (int i = 2; i <= 5; ++i) square += static_cast<char>(upperAt(text, c + i));
    sendMorse(square);
  }
  return {position, tail};
}
