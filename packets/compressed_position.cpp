// Compressed positions to the plain position text with its course/speed, altitude or range.
#include "packets/compressed_position.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "nav/position_text.h"

namespace {

constexpr int kBase91First = '!';  // digit 0
constexpr int kBase91Last = '{';   // digit 90
constexpr double kLatitudeUnits = 380926;   // base-91 units per degree of latitude
constexpr double kLongitudeUnits = 190463;  // per degree of longitude
constexpr int kGgaSource = 2;               // compression type: the bytes are a GGA altitude

bool base91(char c) { return c >= kBase91First && c <= kBase91Last; }
int digit(char c) { return c - kBase91First; }

// Four base-91 digits, most significant first.
long fourDigits(std::string_view text) {
  long value = 0;
  for (char c : text.substr(0, 4)) value = value * 91 + digit(c);
  return value;
}

// The two bytes after the symbol appended: course/speed, altitude, radio range, or nothing (a
// space); whole knots, feet and miles, the fractions dropped.
void appendCourseSpeed(std::string& out, char c, char s, char type) {
  if (c == ' ') return;
  if (c == '{') {
    const long miles = static_cast<long>(2 * std::pow(1.08, digit(s)));
    out += "RNG";
    appendZeroPadded(out, miles, 4);
    return;
  }
  if (((digit(type) >> 3) & 3) == kGgaSource) {
    const long feet = std::min(999999L, static_cast<long>(std::pow(1.002, digit(c) * 91 + digit(s))));
    out += "/A=";
    appendZeroPadded(out, feet, 6);
    return;
  }
  const long course = digit(c) * 4;
  const long knots = std::min(999L, static_cast<long>(std::pow(1.08, digit(s)) - 1));
  appendZeroPadded(out, course, 3);
  out += '/';
  appendZeroPadded(out, knots, 3);
}

}  // namespace

bool startsCompressedPosition(char c) {
  return c == '/' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'j');
}

bool expandCompressedPosition(std::string_view block, std::string& out) {
  if (block.size() < kCompressedLength || !startsCompressedPosition(block[0])) return false;
  for (size_t i = 1; i <= 8; ++i)
    if (!base91(block[i])) return false;
  const char symbol = block[9], c = block[10], s = block[11], type = block[12];
  if (symbol < '!' || symbol > '~') return false;
  if (c != ' ' && !(base91(c) && base91(s) && base91(type))) return false;

  const double lat = 90 - fourDigits(block.substr(1)) / kLatitudeUnits;
  const double east = -180 + fourDigits(block.substr(5)) / kLongitudeUnits;
  if (lat < -90 || lat > 90 || east < -180 || east > 180) return false;
  std::string latText, lonText;
  formatPosition(static_cast<float>(lat), static_cast<float>(-east), latText, lonText);
  out += latText;
  out += block[0] == '/' ? '/' : '\\';
  out += lonText;
  out += symbol;
  appendCourseSpeed(out, c, s, type);
  return true;
}
