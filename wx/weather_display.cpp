// The weather line at the top of the screen (row 1, columns 17-50, in a light blue box): the
// weather station app.wxStationShown (stepped through with N), the own reading, or the station a
// stored report refreshed.
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/text.h"
#include "platform/console.h"
#include "wx/weather_station.h"

namespace {

constexpr int kLineWidth = 34;         // columns 17-50, the width of the box
constexpr std::string_view kDegree = "\xF8";

void drawWeatherBox(int colour) {
  drawLine(132, 0, 402, static_cast<int>(14 * app.verticalScale), colour, LineShape::Box);
}

}  // namespace

void showWeatherRecord(const Record80& record) {
  // Positions of the weather text W count from column 44 (its "_").
  const std::string_view w = col(record, 44, 80);
  std::string text = " " + std::string(col(record, 1, 9));
  if (midText(w, 2, 3) == "NWS") {
    text += midText(w, 9, 30);  // the name of an NWS site without its data
  } else {
    text += std::string(midText(w, 2, 3)) + ":" + std::string(midText(w, 7, 2)) + " MPH " +
            std::string(midText(w, 11, 3)) + std::string(kDegree) + "F ";
    if (charAt(w, 15) == 'D') text += "Dp " + std::string(midText(w, 16, 3)) + std::string(kDegree);
    else if (charAt(w, 15) == 'R')
      text += std::string(midText(w, 16, 1)) + "." + std::string(midText(w, 17, 1)) + " in";
  }
  printAt(1, 17, fitted(text, kLineWidth));
  drawWeatherBox(9);
}

void showWeather(int index) {
  if (index < 0 || index > app.plistCount) return;
  showWeatherRecord(app.plist[static_cast<size_t>(index)]);
}

bool showNextWxStation() {
  for (int i = std::max(app.wxStationShown + 1, 0); i <= app.plistCount; ++i) {
    if (plistSymbol(app.plist[static_cast<size_t>(i)]) == '_') {
      app.wxStationShown = i;
      showWeather(i);
      return true;
    }
  }
  app.wxStationShown = -1;
  blankAt(1, 17, kLineWidth);
  drawWeatherBox(0);
  return false;
}
