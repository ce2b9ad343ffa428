// The kept figures: a small set-associative table of recorded drawings, one per symbol code and
// colour (and turn, for the aircraft), since a figure drawn elsewhere is the same drawing moved
// (figureMovesWithPlace). What
// every figure depends on alike (the screen mode, the map's range and vertical scale, the tint)
// empties the table when it changes. A figure that cannot be recorded where it stands (partly off
// the screen) is recorded again where what it reached there lies on the screen; one that cannot be
// replayed where it stands is drawn as always. Only figures started with the pen unturned are kept, and turned ones only where
// the pen's rounding does not depend on the place.
#include "map/figure_cache.h"

#include <array>
#include <cstdint>

#include "base/app_state.h"
#include "map/draw_string.h"
#include "map/map_draw.h"
#include "map/symbols.h"
#include "platform/console.h"

namespace {

struct FigureKey {
  char code = ' ';
  int colour = 0;
  int turn = 0;  // figureTurn
  bool operator==(const FigureKey&) const = default;
};

size_t setOf(const FigureKey& k) {
  const uint64_t v = static_cast<uint64_t>(static_cast<uint8_t>(k.code)) << 40 ^
                     static_cast<uint64_t>(static_cast<uint32_t>(k.colour)) << 8 ^
                     static_cast<uint64_t>(static_cast<uint32_t>(k.turn)) << 20;
  return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 57);
}

// What the figures of every station depend on alike.
struct FigureContext {
  ScreenMode mode = ScreenMode::Ega16;
  float range = 0, verticalScale = 0;
  int textColour = 0;
  bool operator==(const FigureContext&) const = default;
};

// The least distance from halfway between two pixels of a turned figure's points for its
// rounding to be the same at every place: far above the rounding errors of the pen's sums.
constexpr double kRoundingMargin = 1e-6;

struct KeptFigure {
  FigureKey key;
  bool kept = false;        // this slot holds a figure
  bool replayable = false;  // its recording succeeded
  bool tried = false;       // it has been recorded, successfully or not
  bool neverKept = false;   // it failed where it was on the screen: it cannot be kept
  uint32_t lastUse = 0;
  int x = 0, y = 0;         // where it was recorded
  PenState penAfter;        // the pen as the figure leaves it, x and y from the place
  RecordedDrawing drawing;
};

constexpr size_t kSets = 128, kWays = 4;

struct FigureTable {
  FigureContext context;
  std::array<std::array<KeptFigure, kWays>, kSets> sets;
  uint32_t clock = 0;
};

FigureTable& table() {
  static FigureTable* t = new FigureTable;  // kept to the end of the program
  return *t;
}

void drawFigure(const void* figure) {
  const auto& f = *static_cast<const StationFigure*>(figure);
  drawSymbol(f.code, f.courseOrY2, f.speedOrX2, f.x, f.y, f.colour);
}

// The slot of a figure, found or taken from the one used least lately; null for a figure not kept.
KeptFigure* slotOf(const StationFigure& f) {
  if (!figureMovesWithPlace(f.code) || app.pen.angle != 0) return nullptr;
  FigureTable& t = table();
  const FigureContext context{screenMode(), app.mapView.range, app.verticalScale, mapTextColour()};
  if (!(context == t.context)) {
    for (auto& set : t.sets)
      for (KeptFigure& k : set) k.kept = false;
    t.context = context;
  }
  const FigureKey key{f.code, f.colour, figureTurn(f.code, f.courseOrY2)};
  auto& set = t.sets[setOf(key)];
  ++t.clock;
  KeptFigure* slot = &set[0];
  for (KeptFigure& k : set) {
    if (k.kept && k.key == key) {
      k.lastUse = t.clock;
      return &k;
    }
    if (!k.kept || (slot->kept && k.lastUse < slot->lastUse)) slot = &k;
  }
  slot->key = key;
  slot->kept = true;
  slot->replayable = false;
  slot->tried = false;
  slot->neverKept = false;
  slot->lastUse = t.clock;
  return slot;
}

// Whether what the figure's last recording reached lies on the screen moved to the figure's place.
bool reachesOnScreen(const KeptFigure& slot, const StationFigure& f) {
  const RecordedDrawing& d = slot.drawing;
  const int dx = f.x - slot.x, dy = f.y - slot.y;
  return d.left + dx >= 0 && d.top + dy >= 0 && d.right + dx < kScreenWidth && d.bottom + dy < screenHeight();
}

// Records the figure at its place; the pen is left as the calls found it.
void record(KeptFigure& slot, const StationFigure& f) {
  const PenState before = app.pen;
  watchPenRounding();
  const bool recorded = recordDrawing(slot.drawing, drawFigure, &f);
  const bool roundsAlike = penRoundingMargin() > kRoundingMargin;
  slot.replayable = recorded && roundsAlike;
  slot.tried = true;
  slot.x = f.x;
  slot.y = f.y;
  slot.penAfter = app.pen;
  slot.penAfter.x -= f.x;
  slot.penAfter.y -= f.y;
  app.pen = before;
  // Off the screen's edge it may be kept elsewhere; on the screen it writes too much, or its
  // rounding depends on the place.
  slot.neverKept = !slot.replayable && reachesOnScreen(slot, f);
}

bool replayed(KeptFigure* slot, const StationFigure& f) {
  if (slot == nullptr) return false;
  if (!slot->replayable) {
    if (slot->tried && (slot->neverKept || !reachesOnScreen(*slot, f))) return false;
    record(*slot, f);
    if (!slot->replayable) return false;
  }
  if (!replayDrawing(slot->drawing, f.x - slot->x, f.y - slot->y)) return false;
  app.pen = slot->penAfter;
  app.pen.x += f.x;
  app.pen.y += f.y;
  return true;
}

}  // namespace

void drawStationFigure(const StationFigure& f) {
  if (f.symbol && !replayed(slotOf(f), f)) drawSymbol(f.code, f.courseOrY2, f.speedOrX2, f.x, f.y, f.colour);
  if (f.courseLine) drawLine(f.x, f.y, f.lineX, f.lineY, 15);
}
