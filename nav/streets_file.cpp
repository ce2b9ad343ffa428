// The position file of the street-map program: temp.pos is written and then copied to
// STREETS.GPS, which the street-map program reads. Called by the main loop and after every
// position change while the output is on.
#include "nav/gps_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "nav/position_text.h"
#include "platform/console.h"

namespace {

constexpr int kLastEntry = 49;   // entries 0-49 go into the file
constexpr size_t kPrintZone = 14;

// A printed number padded to the next print zone, as the street-map program reads it.
std::string zoned(double value) {
  std::string text = formatNumber(value);
  text.resize((text.size() + kPrintZone - 1) / kPrintZone * kPrintZone, ' ');
  return text;
}

}  // namespace

void writeStreetsFile() {
  printAt(1, 18, " *** outputing STREETS.GPS *** ");
  std::vector<std::string> lines;
  const int last = std::min(app.plistCount, kLastEntry);
  for (int i = 0; i <= last; ++i) {
    const Record80& entry = app.plist[static_cast<size_t>(i)];
    char type = ' ', symbol = ' ';
    float lat = 0, lon = 0;
    parsePosition(entry, type, lat, lon, symbol);
    if (lat == 0 || lon == 0) continue;
    // Latitude and longitude with east positive, the symbol and the start of the key.
    lines.push_back(zoned(lat) + zoned(-lon) + " Type" + symbol + " " + std::string(col(entry, 1, 8)));
  }
  app.currentFileName = "temp.pos";
  if (writeTextFile("temp.pos", lines) != 0) return;
  std::vector<std::string> copy;
  if (readTextFile("temp.pos", copy) != 0) return;
  app.currentFileName = "STREETS.GPS";
  writeTextFile("STREETS.GPS", copy);
}
