// The operator's DF bearing, the DF report columns, the beam-heading cancellation and the offset
// along a bearing.
#include "df/df_bearing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "df/phg.h"
#include "platform/console.h"

namespace {

constexpr float kDegreesPerRadian = 57.3f;
constexpr float kMilesPerDegree = 60;
constexpr float kBeamHeadingSeconds = 10800;

// Column 48 is the middle of the seven-column field 45-51, so that one character decides whether
// the field counts as course and speed.
bool carriesCourseSpeed(const Record80& r) {
  const char separator = colChar(r, 48);
  return separator == '/' || separator == '@' || separator == '1';
}

bool carriesDataCode(const Record80& r) {
  const std::string_view letters = plistCodeLetters(r);
  return letters == "PHG" || letters == "DFS" || letters == "Pwr";
}

}  // namespace

// Rounding comes before the wrap: 359.6 becomes 360, then 0, then "360", and -10 becomes "350". So
// "000" comes out only for a value that is not finite.
std::string bearingDigits(float degrees) {
  if (!std::isfinite(degrees)) return "000";
  float b = std::nearbyint(degrees);
  b = std::fmod(b, 360.0f);
  if (b <= 0) b += 360;
  return zeroPadded(static_cast<long>(b), 3);
}

// The suffix may be in either case and is cut off before the number is read: "90r" on course 300
// gives 390, returned as "030".
std::string bearingFromAnswer(std::string_view answer, float course) {
  const std::string text = trimBoth(answer);
  if (text.empty()) return "000";
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  double bearing = 0;
  if (last == 'R') bearing = leadingNumber(std::string_view(text).substr(0, text.size() - 1)) + course;
  else if (last == 'M')
    bearing = leadingNumber(std::string_view(text).substr(0, text.size() - 1)) + app.magneticVariation;
  else bearing = leadingNumber(text);
  // 0 is no bearing; any other number is brought to 1..360 (a magnetic bearing may come out
  // below 0, a relative one above 360).
  if (std::nearbyint(bearing) == 0) return "000";
  return bearingDigits(static_cast<float>(bearing));
}

std::string qualityDigits(std::string_view key) {
  if (key.empty()) return "908";
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '8') return std::string("90") + key[0];
  return "000";
}

void writeDfReport(Record80& record, std::string_view bearing, std::string_view digits,
                   std::string_view remark) {
  setPlistSymbol(record, '\\');
  // A course and speed or a data code already in the record is kept.
  if (!carriesCourseSpeed(record) && !carriesDataCode(record)) setPlistCourseSpeed(record, "000/000");
  // Bearing "045" with digits "908" and remark "/DF-BRG/QAL" gives "/045/908/DF-BRG/QAL".
  setPlistDfReport(record, "/" + std::string(bearing) + "/" + std::string(digits) + std::string(remark));
}

void enterDfBearing(Record80& record, bool ownStation) {
  const std::string answer =
      trimBoth(askInPromptBox("DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)"));
  if (answer.empty() || answer == "0") {
    // Omnidirectional: the signal strength in a DFS code, no bearing.
    enterPowerHeightGain(PhgMode::SignalStrength, record);
    const std::string code(plistDataCode(record));
    // Columns 45-60 are 16 wide: a seven-character code and the nine characters of "/000/000/"
    // fill them exactly.
    setField(record, 45, 60, code + "/000/000/");
    return;
  }
  const float course = static_cast<float>(leadingNumber(plistCourse(record)));
  const std::string bearing = bearingFromAnswer(answer, course);
  // Without a bearing the record stays as it is, but the weather step at the end still runs.
  if (bearing != "000") {
    const std::string digits = qualityDigits(askOneKeyInPromptBox("Enter 1 to 8 Quality (8)? _"));
    writeDfReport(record, bearing, digits, "/DF-BRG/QAL");
    if (ownStation) {
      const std::string kind =
          askOneKeyInPromptBox("(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
      // A time of 0 marks the heading as permanent, since cancelOldBeamHeading returns on it; any
      // answer but "P" starts the three hours.
      app.beamHeadingTime = kind == "P" ? 0 : clockSeconds();
      app.positDue = clockSeconds();
      app.positPeriod = 5;
    }
    const std::string frequency = trimBoth(askInPromptBox("What frequency"));
    // The ten columns leave six for the frequency after " on ".
    if (!frequency.empty()) setField(record, 71, 80, " on " + frequency);
  }
  if (ownStation && app.wxOnAux) {
    app.wxOnAux = false;
    beep();
    openPromptBox();
    printText("Your WX reporting is NOW OFF.  You must ReSTART VEXA to resume WX reporting...");
    beep();
  }
}

void cancelOldBeamHeading() {
  if (app.beamHeadingTime == 0 || std::fabs(clockSeconds() - app.beamHeadingTime) <= kBeamHeadingSeconds)
    return;
  // Writing up to column 80 also replaces the DF report and the frequency. Clearing the time
  // afterwards keeps this from repeating at the next tick.
  setField(app.plist[0], 45, 80, "Beam heading canceled after 3 hours");
  app.beamHeadingTime = 0;
}

// The bearing is turned into an angle counted from east, so sine moves north and cosine east. East
// lowers the longitude: 30 miles at bearing 90 with cosLat 0.5 takes off 30 / (60 * 0.5) = 1
// degree.
LatLon offsetPosition(float lat, float lon, float bearing, float miles) {
  const float d = std::min(miles, 4 * app.mapView.range);
  const float a = (90 - bearing) / kDegreesPerRadian;
  // A cosine of 0 is replaced by 1 because the longitude step divides by it.
  const float cosLat = app.mapCosLat != 0 ? app.mapCosLat : 1;
  return {lat + std::sin(a) * d / kMilesPerDegree, lon - std::cos(a) * d / (kMilesPerDegree * cosLat)};
}
