// The DX calls list drawn over the map: the prefix table (loaded on first use) through the
// projection. Writes nothing but the screen (and the table on first use).
#include "map/prefix_map.h"

#include <algorithm>
#include <string>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "dx/prefix_table.h"
#include "map/map_view.h"
#include "map/projection.h"
#include "platform/console.h"

namespace {

constexpr float kLeftPixel = 8, kRightPixel = 615, kBottomPixel = 349;
constexpr int kLastColumn = 77;

}  // namespace

void showPrefixMap() {
  if (app.currentScreen != "MAP") showMapScreen();
  if (!app.prefixTableLoaded) loadPrefixTable();
  const float rowPixels = 14 * app.verticalScale;
  for (int i = 0; i < app.prefixCount; ++i) {
    const PrefixEntry& entry = app.prefixTable[static_cast<size_t>(i)];
    if (entry.latitude == 0 || entry.longitude == 0) continue;
    const float x = lonToX(static_cast<float>(entry.longitude));
    const float y = latToY(static_cast<float>(entry.latitude));
    if (!(x >= kLeftPixel && x <= kRightPixel && y >= rowPixels && y <= kBottomPixel * app.verticalScale))
      continue;
    const int row = mapPixel(y / rowPixels);
    const int column = mapPixel(x / 8);
    if (row < 1 || row > kTextRows || column < 1 || column > kLastColumn) continue;
    const size_t room = static_cast<size_t>(kLastColumn - column + 1);
    printAt(row, column, std::string_view(entry.prefix).substr(0, std::min(room, entry.prefix.size())));
  }
}
