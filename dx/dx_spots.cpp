// DX spots, announcements and the cluster's user locations: the ALL list, the row the new line is
// shown on, the DX station's P-list record from a grid square or the prefix table, the Morse
// announcement and the band filter. Writes ALL, LATEST (the cluster's users), the P-list through
// the position store, app.pendingUserCall and app.dxSpotFilter.
#include "dx/dx_cluster.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/morse.h"
#include "base/position_store.h"
#include "base/records.h"
#include "base/screen_frame.h"
#include "base/station_hooks.h"
#include "base/station_lists.h"
#include "base/text.h"
#include "dx/prefix_table.h"
#include "nav/locator.h"
#include "platform/console.h"

namespace {

// The cluster line: the information field cut to 75 characters, right-trimmed. A spot's columns:
// "DX de " and the spotter 1-15, kHz right-aligned 18-24, DX call 27-38, comment 40-69, time 71-75.
constexpr int kClusterLineLength = 75;
constexpr int kCallColumn = 27;
constexpr int kCommentColumn = 40;
constexpr int kCommentLength = 36;   // columns 40-75 become the record's comment
constexpr int kFirstPageRow = 6;     // the ALL screen's rows of its page
constexpr int kLastPageRow = 22;
constexpr int kOffPageRow = 23;      // elsewhere the line is shown here, framed in red
constexpr std::string_view kByCall = "*ByCall/";
constexpr std::string_view kFromDatabase = "? From Cluster Database";
constexpr std::string_view kNoUser = "xxxx";

std::string clusterLine(const MonitorLine& m) {
  return trimRight(std::string_view(m.infoText).substr(0, kClusterLineLength));
}

// The call the packet went to (its destination without the digipeaters): a user of the cluster.
std::string destinationKey(const MonitorLine& m) {
  const std::string_view path = m.pathText;
  return stationKey(path.substr(0, path.find(',')));
}

bool inAllList(std::string_view line) {
  for (int i = 1; i <= app.allCount && i < kListSlots; ++i)
    if (trimRight(app.allList[static_cast<size_t>(i)].view()) == line) return true;
  return false;
}

// The new line at the row of its future ALL index while the ALL screen shows that row, else on
// row 23 in a colour-12 frame; not while ALL is at its last slot (the whole list moves then).
void showNewLine(std::string_view line) {
  const int index = app.allCount + 1;
  if (index >= kAllCapacity) return;
  int row = index - app.allPageStart + kFirstPageRow;
  const bool onPage = app.currentScreen == "ALL" && row >= kFirstPageRow && row <= kLastPageRow;
  if (!onPage) row = kOffPageRow;
  printAt(row, 1, fitted(line, kTextColumns));
  if (!onPage) boxRows(kOffPageRow, kOffPageRow, 0, kScreenWidth - 1, 12);
}

// A DX station's record into the P-list under its key; never the own entry (a spot of the own
// call would move the position the station transmits).
void storeDxStation(const std::string& key, const std::string& record) {
  int index = findPosit(key);
  if (index == 0) return;
  if (index < 0) index = addPosit(key);
  storeRecord(index, Record80(record));
  if (stationHooks().reportStored) stationHooks().reportStored(index);
  app.lineTag = "Pos:";
}

// The spotted station's record: a grid square when the comment's first word has 4 characters,
// else the position of its prefix; none when neither gives one.
void placeSpot(std::string_view line) {
  const std::string key = stationKey(midText(line, kCallColumn, kKeyLength));
  const std::string word(midText(line, kCommentColumn, 4));
  const char symbol = upperCase(word) == "IOTA" ? 'i' : 'c';
  std::string stamp, position;
  if (symbol == 'c' && word.size() == 4 && word.find(' ') == std::string::npos &&
      charAt(line, kCommentColumn + 4) == ' ') {
    const std::string grid = "[" + word + "] /";
    const LocatorResult square = decodeLocator(grid, 0, key);
    if (!square.position.empty()) {
      stamp = grid;
      position = square.position.substr(1);
    }
  }
  if (position.empty()) {
    const std::string byCall = prefixPosition(prefixLookupKey(trimRight(key)));
    if (byCall.empty()) return;
    stamp = kByCall;
    position = byCall.substr(1);
  }
  storeDxStation(key, key + app.receiveStamp + stamp + position + symbol +
                          std::string(midText(line, kCommentColumn, kCommentLength)));
}

// The DX call in Morse, with FREQ on followed by " AT" and the kHz: the whole kHz before a point
// at column 23 or 22, or the MHz, "R" and three decimals for a point at column 20.
void announceSpot(std::string_view line) {
  std::string text = trimRight(midText(line, kCallColumn, 6));
  if (app.cwFreqMode) {
    std::string frequency;
    if (charAt(line, 23) == '.') frequency = midText(line, 17, 6);
    else if (charAt(line, 22) == '.') frequency = midText(line, 17, 5);
    else if (charAt(line, 20) == '.')
      frequency = std::string(midText(line, 17, 3)) + "R" + std::string(midText(line, 21, 3));
    if (!frequency.empty()) text += " AT" + frequency;
  }
  sendMorse(text);
}

// The words of a text, split at spaces.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) found.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return found;
}

}  // namespace

bool passesBandFilter(std::string_view line) {
  const double mhz = leadingNumber(midText(line, 17, 3));
  const int filter = static_cast<int>(app.dxSpotFilter);
  return filter == 0 || (filter == 1 && mhz < 30) || (filter == 2 && mhz > 26);
}

bool handleSpot(MonitorLine& m, int kind) {
  const std::string user = destinationKey(m);
  if (trimRight(user).size() > 0 && findLatest(user) < 0) addLatest(user, "DX");
  findLatest(m.sourceKey);  // the packet's own station stays the current one

  const std::string line = clusterLine(m);
  if (inAllList(line)) return false;
  // The band filter is for spots; announcements and propagation reports always show.
  const bool shown = kind != kSpotKind || passesBandFilter(line);
  if (shown) showNewLine(line);
  if (shown && kind == kSpotKind && app.cwIdEnabled) announceSpot(line);
  appendAll(line);
  if (shown && kind == kSpotKind) placeSpot(line);
  return true;
}

void handleUserLine(MonitorLine& m, int mode) {
  const std::string_view info = m.infoText;
  if (mode == 0) {
    const std::string_view rest = textFrom(info, 16);
    const std::string call(rest.substr(0, rest.find(' ')));
    if (!call.empty()) app.pendingUserCall = call;
    return;
  }
  if (app.pendingUserCall == kNoUser) return;
  const std::string call = app.pendingUserCall;
  app.pendingUserCall = std::string(kNoUser);

  // "DD MM N DDD MM W": the latitude at fixed places, its hemisphere after the next space, then
  // the longitude's degrees (up to 3 digits), minutes and hemisphere.
  const std::string_view latDegrees = midText(info, 16, 2);
  const std::string_view latMinutes = midText(info, 19, 2);
  const int nsAt = findFrom(info, 21, ' ') + 1;
  const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(charAt(info, nsAt))));
  const std::vector<std::string_view> rest = nsAt > 1 ? words(textFrom(info, nsAt + 1))
                                                       : std::vector<std::string_view>();
  // A garbled line places nobody.
  if (rest.size() < 3 || rest[0].size() > 3 || rest[1].size() != 2) return;
  const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[2][0])));
  if (!allDigits(latDegrees) || latDegrees.size() != 2 || !allDigits(latMinutes) ||
      latMinutes.size() != 2 || !allDigits(rest[0]) || !allDigits(rest[1]) ||
      (ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W'))
    return;
  const std::string lonDegrees = std::string(3 - rest[0].size(), '0') + std::string(rest[0]);
  const std::string_view lonMinutes = rest[1];
  const std::string key = stationKey(call);
  const std::string latitude = std::string(latDegrees) + std::string(latMinutes) + ".  " + ns;
  const std::string longitude = lonDegrees + std::string(lonMinutes) + ".  " + ew;
  storeDxStation(key, key + app.receiveStamp + "*DXbase/" + latitude + "/" + longitude +
                          std::string(kFromDatabase));
}

void chooseDxSpotFilter() {
  const std::string key = menuPrompt("Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs");
  app.dxSpotFilter = key == "H" ? 1 : key == "V" ? 2 : 0;
}
