// NWS sites and observations: GetNWSsites puts the sites of NWSposns.dat around the map cursor on
// the P-list and LATEST as weather stations ("_NWS in " + the site's name), LoadWXfile fills in
// their weather from a data file of observations. The WX menu plots the stations afterwards.
#include "wx/nws_data.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

constexpr float kLeastRange = 32, kMostRange = 256;  // miles: the map range held to these
constexpr int kSiteNameColumn = 20;                   // of a sites line
constexpr std::string_view kNwsDataRemark = "/NWS data";

// A bound as text: the hundredths of a degree, right-aligned in `width` columns.
std::string boundText(double degrees, int width) {
  const std::string digits = std::to_string(static_cast<long>(std::trunc(degrees * 100)));
  return std::string(lastChars(std::string(static_cast<size_t>(width), ' ') + digits, width));
}

// A site's latitude or longitude text compared as the bounds are written: leading zeros count as
// the blanks of a right-aligned number, so "09515" and " 9515" both lie between " 9388" and " 9662".
std::string asBoundText(std::string_view text) {
  std::string s(text);
  for (size_t i = 0; i + 1 < s.size() && (s[i] == '0' || s[i] == ' '); ++i) s[i] = ' ';
  return s;
}

// The same text as the P-list record holds it: blanks as leading zeros.
std::string withZeros(std::string_view text) {
  std::string s(text);
  for (char& ch : s)
    if (ch == ' ') ch = '0';
  return s;
}

// A station directory without a sites file gets the shipped one.
void provideSitesFile() {
  if (fileExists(kNwsSitesFile)) return;
  const std::string shipped = shippedDataDirectory("nws", kNwsSitesFile);
  if (!shipped.empty()) copyShippedFile(shipped, kNwsSitesFile);
}

// P-list and LATEST records of one site; a site already listed is written again in its place, and
// a full list gives its last entry.
void addSite(std::string_view line) {
  const std::string key = fitted(midText(line, 1, 5), 5) + "     ";
  const std::string name(textFrom(line, kSiteNameColumn));
  Record80 posit;
  setRecordKey(posit, key);
  setReceiveStamp(posit, app.receiveStamp);
  setCol(posit, 18,
         "*" + app.stampDigits + "/" + withZeros(midText(line, 8, 4)) + ".  N/" +
             withZeros(midText(line, 13, 5)) + ".  W" + "_NWS in " + name);

  int index = findPosit(key);
  if (index == 0) return;  // never the own record
  if (index < 0) index = app.plistCount >= kPlistCapacity - 1 ? app.plistCount : addPosit(key);
  if (index < 1) return;
  app.plist[static_cast<size_t>(index)] = posit;

  int latest = findLatest(key);
  if (latest == 0) return;
  if (latest < 0) latest = app.latestCount >= kLatestCapacity - 1 ? app.latestCount : addLatest(key);
  if (latest < 1) return;
  app.latestList[static_cast<size_t>(latest)].assign(std::string(col(posit, 1, 25)) + name);
}

// The text between two 1-based positions, exclusive.
std::string_view between(std::string_view line, int from, int to) {
  return midText(line, from + 1, to - from - 1);
}

}  // namespace

bool nwsSiteInRange(std::string_view line, float range) {
  const std::string lat = asBoundText(midText(line, 8, 4));
  const std::string lon = asBoundText(midText(line, 13, 5));
  if (lat.size() != 4 || lon.size() != 5) return false;
  const float miles = std::clamp(range, kLeastRange, kMostRange);
  const double latSpan = miles / 60.0;
  const double lonSpan = miles / (60.0 * app.mapCosLat);
  return boundText(app.cursorLat - latSpan, 4) < lat && lat < boundText(app.cursorLat + latSpan, 4) &&
         boundText(app.cursorLon - lonSpan, 5) < lon && lon < boundText(app.cursorLon + lonSpan, 5);
}

void loadNwsSites() {
  showRow25("Loading P-List with POSITIONS of all NWS stations in range...", 9);
  provideSitesFile();
  app.currentFileName = std::string(kNwsSitesFile);
  std::vector<std::string> lines;
  if (readTextFile(kNwsSitesFile, lines) == 0) {
    for (const std::string& line : lines)
      if (nwsSiteInRange(line, app.mapView.range)) addSite(line);
  }
  blankAt(25, 1, 80);
}

std::string nwsObservationText(std::string_view line) {
  const int first = findFrom(line, 1, '/');
  const int second = first ? findFrom(line, first + 1, '/') : 0;
  const int third = second ? findFrom(line, second + 1, '/') : 0;
  // Without its wind group an observation gives no weather.
  if (third == 0) return std::string(kNwsGarbled);
  const std::string direction = std::string(midText(line, third + 1, 2)) + "0";
  const std::string speed = "0" + std::string(midText(line, third + 3, 2));
  const std::string temperature = zeroFilled(between(line, first, second), 3);
  const std::string dew = zeroFilled(between(line, second, third), 3);
  const std::string pressure(midText(line, third + 6, 3));
  if ("/D" + dew > "/D130" || "/T" + temperature > "/T130" || leadingNumber(direction) > 360)
    return std::string(kNwsGarbled);
  return direction + "/" + speed + "/T" + temperature + "/D" + dew + "/B" + pressure +
         std::string(kNwsDataRemark);
}

void parseNwsData(std::string_view fileName) {
  app.currentFileName = std::string(fileName);
  std::vector<std::string> lines;
  if (readTextFile(fileName, lines) != 0) return;
  showRow25("Parsing NWS data for all stations in P-List...", 9);

  // Only entries from the first weather station on are searched.
  int start = 0;
  for (int i = 1; i <= app.plistCount && start == 0; ++i)
    if (plistSymbol(app.plist[static_cast<size_t>(i)]) == '_') start = i;

  bool matched = false;  // LATEST is touched only once the file matched a P-list entry
  for (const std::string& line : lines) {
    if (line.size() < 4) continue;
    const std::string_view site = std::string_view(line).substr(0, 4);
    const std::string_view time = midText(line, 8, 4);
    for (int i = start; start > 0 && i <= app.plistCount; ++i) {
      Record80& entry = app.plist[static_cast<size_t>(i)];
      if (col(entry, 1, 4) != site) continue;
      matched = true;
      setField(entry, 21, 24, time);
      const std::string weather = nwsObservationText(line);
      if (weather == kNwsGarbled) setCol(entry, 45, weather + std::string(19, ' '));
      else setField(entry, 45, 80, weather);  // no letters of the site's name left behind
      break;
    }
    if (!matched) continue;
    for (int j = 1; j <= app.latestCount; ++j) {
      Record120& latest = app.latestList[static_cast<size_t>(j)];
      if (col(latest, 1, 4) != site) continue;
      setField(latest, 26, 120, std::string(midText(line, 5, 3)) + std::string(textFrom(line, 13)));
      setField(latest, 21, 24, time);
    }
  }
  blankAt(25, 1, 80);
}

void loadNwsData() {
  std::string name = askInPromptBox("Enter filename for NWS data if other than NWSDATA.TXT");
  if (trimBoth(name).empty()) name = std::string(kNwsDataFile);
  parseNwsData(trimBoth(name));
}
