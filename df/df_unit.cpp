// The DF unit reader and the averaging of its bearings.
#include "df/df_unit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "df/df_bearing.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

constexpr float kDegreesPerRadian = 57.3f;
constexpr long kDiscardFrom = 254;  // a backlog this long is read away, 80 bytes at a time
constexpr long kDiscardChunk = 80;
constexpr long kFewBytes = 8;       // fewer waiting: give the unit a second more
constexpr long kDopplerLine = 6;    // a Doppler line is read while this many bytes wait

// A Doppler line's bearing: the number at its start (after the line feed of the previous line
// end); false for a line that holds no number.
bool dopplerBearing(std::string_view line, float& bearing) {
  const size_t start = line.find_first_not_of(" \n\t");
  if (start == std::string_view::npos) return false;
  const char c = line[start];
  if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+') return false;
  bearing = static_cast<float>(leadingNumber(line.substr(start)));
  return std::isfinite(bearing);
}

// Hits per refresh period, as one digit at most 8.
int hitsDigit(float perPeriod) {
  if (!(app.auxRefreshPeriod > 0)) return 8;
  return static_cast<int>(std::min(8.0f, std::floor(perPeriod / app.auxRefreshPeriod)));
}

}  // namespace

void BearingSums::add(float bearing) {
  const float a = (90 - bearing) / kDegreesPerRadian;
  sines += std::sin(a);
  cosines += std::cos(a);
  count += 1;
}

float qz9qzBearing(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code >= 64 && code <= 79) return static_cast<float>(code - 64) * 22.5f;
  if (code >= 96 && code <= 111) return static_cast<float>(112 - code) * 22.5f;
  return -1;
}

std::string combineBearings(const BearingSums& sums, int hits, float courseAdded) {
  if (sums.count == 0) return "none";
  const float s = sums.sines, c = sums.cosines;
  float bearing = 0;
  if (c == 0) {
    if (s == 0) return "none";  // the bearings cancel: no direction
    bearing = s > 0 ? 360 : 180;
  } else {
    // Rounded to whole degrees: 57.3 for the radian leaves bearings in the western half a few
    // hundredths short, which cutting the fraction would turn into a degree.
    const float t = std::atan(s / c);
    bearing = (c > 0 ? 90 : 270) - t * kDegreesPerRadian;
  }
  bearing += courseAdded;
  if (bearing > 360) bearing -= 360;
  const float n = static_cast<float>(sums.count);
  // Bearings that all agree give 8, not 7.99999 cut to 7.
  const float spread = (s * s + c * c) / (n * n) * 8 + 1e-4f;
  const int quality = static_cast<int>(std::min(8.0f, std::floor(spread)));
  return bearingDigits(bearing) + "/" + std::to_string(std::clamp(hits, 0, 9)) + "0" +
         std::to_string(std::clamp(quality, 0, 9));
}

void readDfUnit(float elapsed) {
  Record80 record = app.plist[0];
  while (bytesWaiting(kAuxChannel) >= kDiscardFrom) readBytes(kAuxChannel, kDiscardChunk);
  if (bytesWaiting(kAuxChannel) < kFewBytes) waitSeconds(1);

  BearingSums sums;
  int hits = 0;
  std::string remark;
  if (app.dfOnAux == kDfUnitQz9qz) {
    for (const char ch : readBytes(kAuxChannel, bytesWaiting(kAuxChannel))) {
      const float b = qz9qzBearing(ch);
      if (b >= 0) sums.add(b);
    }
    hits = hitsDigit(static_cast<float>(sums.count));
    remark = "/QZ9QZ DF";
  } else if (app.dfOnAux == kDfUnitDoppler) {
    while (bytesWaiting(kAuxChannel) >= kDopplerLine) {
      float b = 0;
      if (dopplerBearing(readAuxLine(), b) && b < 361) sums.add(b);
    }
    hits = hitsDigit(static_cast<float>(sums.count) * 4);
    remark = "/DSInc DF";
  } else {
    return;
  }

  // A unit in a vehicle gives bearings relative to its course when a GPS supplies it.
  const float course = (app.gpsOnAux || app.spmMode) ? static_cast<float>(leadingNumber(plistCourse(record))) : 0;
  const std::string result = combineBearings(sums, hits, course);
  if (result == "none") return;
  writeDfReport(record, result.substr(0, 3), result.substr(4, 3), remark);
  app.ownReading = record.str();

  blankAt(1, 17, 34);
  printAt(1, 17, " DF Bearing/Hits-Quality = " + result);
  drawLine(132, 0, 402, static_cast<int>(14 * app.verticalScale), 13, LineShape::Box);
  if (elapsed > app.auxTransmitPeriod) app.positDue = clockSeconds() - 1;
}
