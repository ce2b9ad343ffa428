// The cluster's listings and talk: the DX mail list (kept in the raw-header table while DX mode
// is on) with its idle-time sort, cluster talk handed to the MAIL ring, and the switch of the mode
// itself. Writes app.rawHeaders (DX mode), dxMailCount, dxMailPageStart, dxMailUnsorted and
// dxClusterMode.
#include <algorithm>
#include <string>

#include "base/app_state.h"
#include "base/records.h"
#include "base/text.h"
#include "dx/dx_cluster.h"
#include "platform/console.h"

namespace {

constexpr int kListingLength = 80;  // a listing line as stored: 80 characters after the header
constexpr char kBell = '\x07';

}  // namespace

DxHooks& dxHooks() {
  static DxHooks hooks;
  return hooks;
}

void setDxClusterMode(bool on) {
  if (app.dxClusterMode != on) {
    for (auto& line : app.rawHeaders) line = Record80();
    app.dxMailCount = 0;
    app.dxMailPageStart = 0;
    app.dxMailUnsorted = false;
  }
  app.dxClusterMode = on;
}

bool handleMailListing(std::string_view line, int headerLength) {
  // Outside DX mode the table holds the stations' headers, which a listing must not overwrite.
  if (!app.dxClusterMode) return false;
  const int h = headerLength;
  if (charAt(line, h + 37) != '-' || charAt(line, h + 23) != ' ' || charAt(line, h + 24) != ' ')
    return false;
  const Record80 entry(fitted(textFrom(line, h + 1), kListingLength));
  app.dxMailCount = std::clamp(app.dxMailCount, 0, kDxMailCapacity);
  for (int i = 1; i <= app.dxMailCount; ++i)
    if (app.rawHeaders[static_cast<size_t>(i)] == entry) return true;
  if (app.dxMailCount == kDxMailCapacity) {
    for (int i = 1; i < kDxMailCapacity; ++i) app.rawHeaders[static_cast<size_t>(i)] = app.rawHeaders[static_cast<size_t>(i) + 1];
    app.dxMailCount -= 1;
  }
  app.dxMailCount += 1;
  app.rawHeaders[static_cast<size_t>(app.dxMailCount)] = entry;
  app.dxMailUnsorted = true;
  return true;
}

void sortDxMail() {
  const int count = std::clamp(app.dxMailCount, 0, kDxMailCapacity);
  std::sort(app.rawHeaders.begin() + 1, app.rawHeaders.begin() + 1 + count,
            [](const Record80& a, const Record80& b) { return a.view() > b.view(); });
}

bool dxIdleStep() {
  if (!app.dxMailUnsorted) return false;
  sortDxMail();
  app.dxMailUnsorted = false;
  return true;
}

void handleTalk(MonitorLine& m) {
  const std::string_view info = m.infoText;
  const int colon = findFrom(info, 13, ": ");
  const int de = findFrom(info, 5, " de ");
  if (colon <= 12 || de == 0 || colon >= de + 12) return;
  const std::string addressee = trimBoth(midText(info, 1, de - 1));
  const std::string sender = trimBoth(midText(info, de + 4, std::min(colon - de - 4, kKeyLength)));
  std::string_view text = textFrom(info, colon);
  while (!text.empty() && (text.back() == kBell || text.back() == ' ')) text.remove_suffix(1);
  // The talk as a message field: its ":" at character 10.
  const std::string field = fitted(addressee, 9) + std::string(text);
  if (dxHooks().logTalk) dxHooks().logTalk(field, stationKey(sender), addressee);
}
