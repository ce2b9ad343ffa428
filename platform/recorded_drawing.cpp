// Recorded drawings: a run of graphics calls made once on a scratch screen whose pixels hold no
// palette index, and kept as what it writes, span by span. The calls moved by (dx, dy), dx a
// multiple of 8, write the same pixels moved in the same order wherever all they reach stays on
// the screen and the cells under them are not waiting for their text (only then do the primitives
// take the same paths). Only flood fills look at what is there: a fill spreads over the same
// pixels moved as on the scratch screen as long as the pixels it met there still unwritten are
// neither its border nor its fill colour, which is what replayDrawing checks before it writes.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/console_state.h"

namespace {

// A drawing that writes more pixels than this (a fill that ran over the screen) is not kept.
constexpr size_t kMostWrites = 8192;
constexpr uint64_t kEachByte = 0x0101010101010101ull;

uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
// Whether any byte of v is zero.
bool anyZeroByte(uint64_t v) { return ((v - kEachByte) & ~v & kEachByte * 0x80) != 0; }
uint64_t byteAt(int lane, uint8_t value) { return static_cast<uint64_t>(value) << (8 * lane); }

// The scratch screen, blank; recordDrawing leaves it blank again.
ConsoleState& scratchScreen() {
  static const std::unique_ptr<ConsoleState> scratch = [] {
    auto s = std::make_unique<ConsoleState>();
    std::memset(s->pixels, kBlankPixel, sizeof s->pixels);
    return s;
  }();
  return *scratch;
}

// The spans and fill conditions of the writes, sorted by pixel (the writes of a pixel in order).
void buildSpans(const std::vector<LoggedWrite>& writes, RecordedDrawing& out) {
  for (size_t i = 0; i < writes.size();) {
    const uint32_t index = writes[i].index;
    size_t end = i + 1;
    while (end < writes.size() && writes[end].index == index) ++end;
    const auto y = static_cast<int16_t>(index / kScreenWidth), x = static_cast<int16_t>(index % kScreenWidth & ~7u);
    if (out.spans.empty() || out.spans.back().y != y || out.spans.back().x != x) out.spans.push_back({y, x});
    RecordedDrawing::Span& span = out.spans.back();
    const int lane = static_cast<int>(index & 7);
    // Each write logged changed the pixel: more than one means a later one changed the first.
    span.written |= byteAt(lane, 0xFF);
    span.first |= byteAt(lane, writes[i].value);
    span.last |= byteAt(lane, writes[end - 1].value);
    if (end - i > 1) span.varies |= byteAt(lane, 0xFF);
    if (writes[i].overBlank) {
      auto& conditions = out.conditions;
      if (conditions.empty() || conditions.back().y != y || conditions.back().x != x) conditions.push_back({y, x});
      RecordedDrawing::FillCondition& condition = conditions.back();
      condition.mask |= byteAt(lane, 0xFF);
      condition.border |= byteAt(lane, writes[i].border);
      condition.fill |= byteAt(lane, writes[i].fill);
    }
    i = end;
  }
}

}  // namespace

bool recordDrawing(RecordedDrawing& out, void (*draw)(const void* context), const void* context) {
  out.spans.clear();
  out.conditions.clear();
  ConsoleState& real = consoleState();
  ConsoleState& scratch = scratchScreen();
  scratch.mode = real.mode;
  scratch.height = real.height;
  scratch.rowOfPixel = real.rowOfPixel;
  static DrawingLog log;
  log.writes.clear();
  log.left = log.top = 1 << 30;
  log.right = log.bottom = -(1 << 30);
  scratch.recording = &log;
  gActiveConsole = &scratch;
  draw(context);
  gActiveConsole = &real;
  scratch.recording = nullptr;
  // Back to blank for the next recording.
  for (const LoggedWrite& w : log.writes) {
    scratch.pixels[w.index] = kBlankPixel;
    scratch.cellPixels[scratch.rowOfPixel[w.index / kScreenWidth]][(w.index % kScreenWidth) >> 3] = kCellShown;
  }
  out.mode = real.mode;
  out.left = log.left;
  out.top = log.top;
  out.right = log.right;
  out.bottom = log.bottom;
  if (log.writes.size() > kMostWrites) return false;
  if (log.left < 0 || log.top < 0 || log.right >= kScreenWidth || log.bottom >= real.height) return false;
  std::stable_sort(log.writes.begin(), log.writes.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  buildSpans(log.writes, out);
  return true;
}

bool replayDrawing(const RecordedDrawing& drawing, int dx, int dy) {
  ConsoleState& c = consoleState();
  if ((dx & 7) != 0 || drawing.mode != c.mode) return false;
  const int left = drawing.left + dx, top = drawing.top + dy, right = drawing.right + dx,
            bottom = drawing.bottom + dy;
  // Wholly off the screen every call is cut away whole: there is nothing to draw.
  if (right < 0 || bottom < 0 || left >= kScreenWidth || top >= c.height) return true;
  if (left < 0 || top < 0 || right >= kScreenWidth || bottom >= c.height) return false;
  // The calls draw a cell waiting for its text before they draw over it (or look at it); a
  // straight line may wait with it instead, which comes to the same pixels.
  const int column = dx >> 3;
  for (const RecordedDrawing::Span& s : drawing.spans) {
    const int row = c.rowOfPixel[s.y + dy];
    if (c.cellPixels[row][(s.x >> 3) + column] == kCellPending) drawPendingCell(row, (s.x >> 3) + column);
  }
  for (const RecordedDrawing::FillCondition& f : drawing.conditions) {
    // A zero byte inside the mask is a pixel of one of the colours (outside it every byte is 0xFF).
    const uint64_t there = load8(&c.pixels[(f.y + dy) * kScreenWidth + f.x + dx]);
    if (anyZeroByte((there ^ f.border) | ~f.mask) || anyZeroByte((there ^ f.fill) | ~f.mask)) return false;
  }
  for (const RecordedDrawing::Span& s : drawing.spans) {
    const int y = s.y + dy;
    uint8_t* p = &c.pixels[y * kScreenWidth + s.x + dx];
    const uint64_t there = load8(p);
    store8(p, (there & ~s.written) | s.last);
    // The cell is drawn over when any write changed a pixel of it.
    if ((((there ^ s.first) | s.varies) & s.written) != 0) {
      const int row = c.rowOfPixel[y];
      c.cellPixels[row][(s.x >> 3) + column] = kCellDrawnOver;
      c.changedRows |= 1u << row;
      c.dirty = true;
    }
  }
  return true;
}
