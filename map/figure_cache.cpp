// The kept figures: a small set-associative table of recorded drawings, one per symbol code and
// colour (and turn, for the aircraft), since a figure drawn elsewhere is the same drawing moved
// (figureMovesWithPlace). What every figure depends on alike (the screen mode, the map's range
// and vertical scale, the tint) empties the table when it changes. A figure that cannot be
// recorded where it stands (partly off the screen) is recorded again where what it reached there
// lies on the screen. One cut by the top or bottom edge is also kept cut, for its row: moved
// across the screen it is cut the same. One that cannot be replayed where it stands is drawn as
// always. Only figures started with the pen unturned are kept, and turned ones only where the
// pen's rounding does not depend on the place.
#include "map/figure_cache.h"

#include <array>
#include <cstdint>

#include "base/app_state.h"
#include "map/draw_string.h"
#include "map/map_draw.h"
#include "map/symbols.h"
#include "platform/console.h"

namespace {

constexpr int kAnyRow = 1 << 30;  // a figure kept to be moved anywhere on the screen

struct FigureKey {
  char code = ' ';
  int colour = 0;
  int turn = 0;        // figureTurn
  int row = kAnyRow;   // for a figure kept cut by the top or bottom edge: the y it stands on
  bool operator==(const FigureKey&) const = default;
};

size_t setOf(const FigureKey& k) {
  const uint64_t v = static_cast<uint64_t>(static_cast<uint8_t>(k.code)) << 40 ^
                     static_cast<uint64_t>(static_cast<uint32_t>(k.colour)) << 8 ^
                     static_cast<uint64_t>(static_cast<uint32_t>(k.turn)) << 20 ^
                     static_cast<uint64_t>(static_cast<uint32_t>(k.row)) << 48;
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
  bool replayable = false;  // its recording succeeded (and is cut exactly when key.row is a row)
  bool tried = false;       // it has been recorded, successfully or not
  bool neverKept = false;   // it failed where it was wholly on the screen (or, cut, within its
                            // sides): it cannot be kept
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

// The slot of a figure (kept for `row`), found or taken from the one used least lately; null for a
// figure not kept.
KeptFigure* slotOf(const StationFigure& f, int row) {
  if (!figureMovesWithPlace(f.code) || app.pen.angle != 0) return nullptr;
  FigureTable& t = table();
  const FigureContext context{screenMode(), app.mapView.range, app.verticalScale, mapTextColour()};
  if (!(context == t.context)) {
    for (auto& set : t.sets)
      for (KeptFigure& k : set) k.kept = false;
    t.context = context;
  }
  const FigureKey key{f.code, f.colour, figureTurn(f.code, f.courseOrY2), row};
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

// What the slot's last recording reached, moved to the figure's place: whether it lies within
// the screen's sides, and within its top and bottom.
bool withinSides(const KeptFigure& slot, const StationFigure& f) {
  const int dx = f.x - slot.x;
  return slot.drawing.left + dx >= 0 && slot.drawing.right + dx < kScreenWidth;
}
bool withinTopAndBottom(const KeptFigure& slot, const StationFigure& f) {
  const int dy = f.y - slot.y;
  return slot.drawing.top + dy >= 0 && slot.drawing.bottom + dy < screenHeight();
}
// Whether the slot's figure could be kept at the figure's place: within the sides, and for a
// figure kept to be moved anywhere also within the top and bottom.
bool fitsThere(const KeptFigure& slot, const StationFigure& f) {
  return withinSides(slot, f) && (slot.key.row != kAnyRow || withinTopAndBottom(slot, f));
}

// Records the figure at its place; the pen is left as the calls found it. A figure kept to be
// moved anywhere must not be cut, one kept for its row must.
void record(KeptFigure& slot, const StationFigure& f) {
  const PenState before = app.pen;
  watchPenRounding();
  const bool recorded = recordDrawing(slot.drawing, drawFigure, &f);
  const bool roundsAlike = penRoundingMargin() > kRoundingMargin;
  slot.replayable = recorded && roundsAlike && slot.drawing.cut == (slot.key.row != kAnyRow);
  slot.tried = true;
  slot.x = f.x;
  slot.y = f.y;
  slot.penAfter = app.pen;
  slot.penAfter.x -= f.x;
  slot.penAfter.y -= f.y;
  app.pen = before;
  // Past the screen's edge it may be kept elsewhere; where it fits it writes too much, is cut
  // halfway between pixels, or its rounding depends on the place.
  slot.neverKept = !slot.replayable && fitsThere(slot, f);
}

// Replays the slot's figure at the figure's place, recording it first where it is not kept yet;
// false where it has to be drawn.
bool replayedFrom(KeptFigure& slot, const StationFigure& f) {
  if (!slot.replayable) {
    if (slot.tried && (slot.neverKept || !fitsThere(slot, f))) return false;
    record(slot, f);
    if (!slot.replayable) return false;
  }
  if (!replayDrawing(slot.drawing, f.x - slot.x, f.y - slot.y)) return false;
  app.pen = slot.penAfter;
  app.pen.x += f.x;
  app.pen.y += f.y;
  return true;
}

bool replayed(const StationFigure& f) {
  KeptFigure* slot = slotOf(f, kAnyRow);
  if (slot == nullptr) return false;
  if (replayedFrom(*slot, f)) return true;
  // Cut by the top or bottom edge here (as far as its last recording tells): the figure kept cut
  // for its row.
  if (!slot->tried || slot->neverKept || !withinSides(*slot, f) || withinTopAndBottom(*slot, f)) return false;
  return replayedFrom(*slotOf(f, f.y), f);
}

}  // namespace

void drawStationFigure(const StationFigure& f) {
  if (f.symbol && !replayed(f)) drawSymbol(f.code, f.courseOrY2, f.speedOrX2, f.x, f.y, f.colour);
  if (f.courseLine) drawLine(f.x, f.y, f.lineX, f.lineY, 15);
}
