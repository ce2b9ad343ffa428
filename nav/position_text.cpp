// Position texts and their numeric form, the NMEA latitude/longitude fields and the manual
// position entry. Stateless; the entry dialog uses the prompt box.
#include "nav/position_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"

// A whole number of degrees ("35", "106") as leadingNumber reads it; digits alone at once.
static double degreesField(std::string_view field) {
  const int degrees = digitsValue(field);
  return degrees >= 0 ? degrees : leadingNumber(field);
}

// Minutes "MM.mm" as leadingNumber reads them: the usual form, the whole number MMmm over 100,
// at once (the very division the lenient reader makes for it); any other form through it.
static inline double minutesField(std::string_view field) {
  if (field.size() == 5 && field[2] == '.') {
    const int whole = digitsValue(field.substr(0, 2)), hundredths = digitsValue(field.substr(3, 2));
    if (whole >= 0 && hundredths >= 0) return (whole * 100 + hundredths) / 100.0;
  }
  return leadingNumber(field);
}

void parsePosition(const Record80& record, char& reportType, float& lat, float& lon, char& symbol) {
  reportType = plistReportType(record);
  symbol = plistSymbol(record);
  // DDMM.mmN and DDDMM.mmW: the degrees, then five characters of minutes, then the hemisphere.
  const std::string_view latText = plistLatitudeText(record), lonText = plistLongitudeText(record);
  const double latDeg = degreesField(latText.substr(0, 2));
  const double latMin = minutesField(latText.substr(2, 5));
  const double lonDeg = degreesField(lonText.substr(0, 3));
  const double lonMin = minutesField(lonText.substr(3, 5));
  const char ns = upperChar(plistLatitudeHemisphere(record));
  if (ns == 'N') lat = static_cast<float>(latDeg + latMin / 60);
  if (ns == 'S') lat = static_cast<float>(-latDeg - latMin / 60);
  double west = lonDeg + lonMin / 60;
  if (upperChar(plistLongitudeHemisphere(record)) == 'E') west = -west;
  lon = static_cast<float>(west);
}

// Minutes of arc brought to seven significant digits (as "%.6e" prints them: the nearest, a tie
// to the even digit) and then cut to hundredths. Times a power of ten from 10^5 to 10^9 a float is
// still exact in a double, so rounding that product is rounding the decimal digits themselves;
// below 0.001 minutes no hundredth is left either way.
static long hundredthsOfMinutes(float minutes) {
  static constexpr double kPowers[] = {1e5, 1e6, 1e7, 1e8, 1e9};  // 10^(6 - e) for e = 1 .. -3
  if (!(minutes >= 0.001f)) return 0;
  int exponent = 1;
  double digits = 0;  // the minutes as a whole number of 7 digits times 10^(exponent - 6)
  for (int i = 0; i < 5; ++i, --exponent) {
    digits = static_cast<double>(minutes) * kPowers[i];
    if (digits >= 1e6) break;
  }
  long mantissa = static_cast<long>(std::nearbyint(digits));
  if (mantissa >= 10000000) {  // 9999999.5 and above: one digit more
    mantissa /= 10;
    exponent += 1;
  }
  // Hundredths of a minute, cut (not rounded): m * 10^(e - 4).
  long hundredths = mantissa;
  for (int e = exponent - 4; e < 0; ++e) hundredths /= 10;
  for (int e = exponent - 4; e > 0; --e) hundredths *= 10;
  return hundredths;
}

// Degrees (absolute value) to degree digits and "MM.mm": the minutes are first brought to seven
// significant digits, then cut after the second decimal.
static std::string degreesMinutes(float value, int degreeDigits) {
  float a = std::fabs(value);
  if (!(a < 100000.0f)) a = 0;  // not a number or far out of range
  int degrees = static_cast<int>(a);
  long hundredths = hundredthsOfMinutes((a - static_cast<float>(degrees)) * 60.0f);
  if (hundredths >= 6000) {  // 59.9999999 minutes reads as 60.00: carry into the degrees
    hundredths -= 6000;
    degrees += 1;
  }
  // Degrees zero-filled to their digits (more when larger), then MM.mm.
  char text[16];
  char* end = std::to_chars(text, text + 8, degrees).ptr;
  const int width = static_cast<int>(end - text);
  std::string out(static_cast<size_t>(std::max(degreeDigits - width, 0)), '0');
  out.append(text, end);
  const char minutes[5] = {static_cast<char>('0' + hundredths / 1000), static_cast<char>('0' + hundredths / 100 % 10),
                           '.', static_cast<char>('0' + hundredths / 10 % 10),
                           static_cast<char>('0' + hundredths % 10)};
  out.append(minutes, 5);
  return out;
}

void formatPosition(float lat, float lon, std::string& latText, std::string& lonText) {
  latText = degreesMinutes(lat, 2) + (lat >= 0 ? "N" : "S");
  lonText = degreesMinutes(lon, 3) + (lon >= 0 ? "W" : "E");
}

std::string positionText(float lat, float lon) {
  std::string latText, lonText;
  formatPosition(lat, lon, latText, lonText);
  return latText + "/" + lonText;
}

bool positionKnown(const Record80& record) { return col(record, 26, 32) != "0000.00"; }

void nextNmeaField(std::string_view line, int& fieldCursor, bool& fieldError) {
  if (!(fieldCursor > 0 && fieldCursor < 100)) {
    fieldError = true;
    printLine(" Can't find comma ");
    fieldCursor = 1;
    return;
  }
  const size_t comma = static_cast<size_t>(fieldCursor) - 1 < line.size()
                           ? line.find(',', static_cast<size_t>(fieldCursor) - 1)
                           : std::string_view::npos;
  if (comma == std::string_view::npos) fieldError = true;
  else fieldCursor = static_cast<int>(comma) + 2;
  const size_t at = static_cast<size_t>(fieldCursor) - 1;
  if (at < line.size() && line[at] == ',') fieldError = true;
}

// Up to n characters of the line from a 1-based position.
static std::string_view fieldText(std::string_view line, int from, size_t n) {
  const size_t at = static_cast<size_t>(std::max(from, 1)) - 1;
  if (at >= line.size()) return {};
  return line.substr(at, n);
}

std::string readNmeaLatLon(std::string_view line, int& fieldCursor, bool& fieldError) {
  std::string text;
  nextNmeaField(line, fieldCursor, fieldError);
  text += fieldText(line, fieldCursor, 7);
  nextNmeaField(line, fieldCursor, fieldError);
  text += fieldText(line, fieldCursor, 1);
  text += "/";
  nextNmeaField(line, fieldCursor, fieldError);
  text += fieldText(line, fieldCursor, 8);
  nextNmeaField(line, fieldCursor, fieldError);
  text += fieldText(line, fieldCursor, 1);
  if (fieldError) {
    std::string shown = text.substr(0, 19);
    shown.resize(19, ' ');
    printAt(1, 17, " BAD NMEA L/L: " + shown);
    drawLine(132, 0, 402, static_cast<int>(14 * app.verticalScale), 12, LineShape::Box);
  }
  return text;
}

// Writes text over the position from a 1-based column without changing its length.
static void overwrite(std::string& position, size_t from, std::string_view text) {
  for (size_t i = 0; i < text.size() && from - 1 + i < position.size(); ++i)
    position[from - 1 + i] = text[i];
}

void enterPosition(std::string& position) {
  // A text of another length could never be accepted: bring it to 18 characters first.
  if (position.size() != kUnknownPosition.size()) {
    const std::string given = position;
    position = std::string(kUnknownPosition);
    overwrite(position, 1, given);
  }
  for (;;) {
    std::string answer = askInPromptBox("Latitude (" + position.substr(0, 8) + ")");
    if (!answer.empty()) {
      overwrite(position, 1, "0000.00");
      overwrite(position, 1, upperCase(answer));
    }
    answer = askInPromptBox("Longitude (" + position.substr(9) + ")");
    if (!answer.empty()) {
      overwrite(position, 10, "00000.00");
      overwrite(position, 10, upperCase(answer));
    }
    if (position.size() == 18 && leadingNumber(position.substr(9, 1)) < 2) return;
    openPromptBox();
    printText("BAD FORMAT! Pse include leading zeros...");
    beep();
    waitSeconds(2);
  }
}
