// Recorded drawings: a run of graphics calls made once on a scratch screen whose pixels hold no
// palette index, noting every pixel write and flood fill, kept as spans of what the writes
// between two fills leave and of what each fill filled. The calls moved by (dx, dy) write the
// same pixels moved in the same order wherever all they reach stays on the screen (only then do
// the primitives take the same paths), and so do calls cut by the top or bottom edge moved across
// the screen within its sides, but for the point where a line crosses the row beside the screen,
// worked out in floating point and rounded to a pixel: the same everywhere unless it falls
// halfway between two (DrawingLog::cutHalfway), which is not kept. The writes never look at what
// is there, so what they leave of a span is the same whatever was under it, and whether a pixel
// changed follows from its first write. A fill looks: it spreads over the same pixels as on the
// scratch screen as long as the pixels it met there still unwritten (blank) are neither its
// border nor its fill colour, for all the others it met are the drawing's own. Where that does
// not hold the fill is made again, and so are the fills after it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/console_state.h"

namespace {

// A drawing that writes more pixels than this is not kept.
constexpr size_t kMostWrites = 16384;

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

void blank(ConsoleState& scratch, uint32_t index) {
  scratch.pixels[index] = kBlankPixel;
  scratch.cellPixels[scratch.rowOfPixel[index / kScreenWidth]][(index % kScreenWidth) >> 3] = kCellShown;
}

// The spans of writes[begin, end), in pixel order.
void addSpans(std::vector<DrawingLog::Write>& writes, size_t begin, size_t end, RecordedDrawing& out) {
  // The writes of each pixel stay in their order.
  std::stable_sort(writes.begin() + static_cast<long>(begin), writes.begin() + static_cast<long>(end),
                   [](const auto& a, const auto& b) { return a.index < b.index; });
  const size_t firstSpan = out.spans.size();
  for (size_t i = begin; i < end;) {
    const uint32_t index = writes[i].index;
    const uint8_t first = writes[i].value;
    bool varies = false;
    size_t next = i + 1;
    for (; next < end && writes[next].index == index; ++next) varies |= writes[next].value != first;
    const auto y = static_cast<int16_t>(index / kScreenWidth);
    const auto x = static_cast<int16_t>(index % kScreenWidth & ~7u);
    if (out.spans.size() == firstSpan || out.spans.back().y != y || out.spans.back().x != x)
      out.spans.push_back({y, x, 0, 0, 0, 0, static_cast<int32_t>(index & ~7u)});
    RecordedDrawing::Span& span = out.spans.back();
    const int lane = static_cast<int>(index & 7);
    span.written = static_cast<uint8_t>(span.written | 1u << lane);
    span.first |= byteAt(lane, first);
    span.last |= byteAt(lane, writes[next - 1].value);
    if (varies) span.varies = static_cast<uint8_t>(span.varies | 1u << lane);
    i = next;
  }
}

// The pixels a fill filled as spans, and its conditions.
void addFill(const DrawingLog& log, const DrawingLog::Fill& fill, RecordedDrawing& out) {
  static std::vector<DrawingLog::Write> writes;
  writes.clear();
  for (size_t i = fill.filledBegin; i < fill.filledEnd; ++i) {
    const DrawingLog::Filled& f = log.filled[i];
    writes.push_back({f.index, fill.fill});
    if (!f.overBlank) continue;
    const auto y = static_cast<int16_t>(f.index / kScreenWidth);
    const auto x = static_cast<int16_t>(f.index % kScreenWidth & ~7u);
    auto& conditions = out.conditions;
    if (conditions.empty() || conditions.back().y != y || conditions.back().x != x ||
        conditions.back().border != fill.border || conditions.back().fill != fill.fill)
      conditions.push_back({y, x, 0, fill.border, fill.fill});
    conditions.back().pixels = static_cast<uint8_t>(conditions.back().pixels | 1u << (f.index & 7));
  }
  addSpans(writes, 0, writes.size(), out);
}

// 0xFF in byte i where bit i is set.
const std::array<uint64_t, 256>& laneMasks() {
  static const std::array<uint64_t, 256> masks = [] {
    std::array<uint64_t, 256> m{};
    for (int bits = 0; bits < 256; ++bits)
      for (int lane = 0; lane < 8; ++lane)
        if (bits & (1 << lane)) m[static_cast<size_t>(bits)] |= byteAt(lane, 0xFF);
    return m;
  }();
  return masks;
}

// A cell of pixel row y drawn over; the caller marks the screen dirty.
void drawnOver(ConsoleState& c, int y, int column) {
  const int row = c.rowOfPixel[y];
  c.cellPixels[row][column] = kCellDrawnOver;
  c.changedRows |= 1u << row;
}

// Which pixels of a span a write changed, from what was there: those whose first write differs
// from it, and those written more than once with different values.
uint64_t changedPixels(const std::array<uint64_t, 256>& masks, const RecordedDrawing::Span& span, uint64_t there,
                       uint64_t written) {
  return ((there ^ span.first) | masks[span.varies]) & written;
}

// writeSpans where every span moved lies wholly on the screen; moved by a multiple of 8
// (`aligned`) each span is one cell.
template <bool aligned>
bool writeSpansInside(ConsoleState& c, const RecordedDrawing::Span* span, const RecordedDrawing::Span* end, int dx,
                      int dy) {
  const auto& masks = laneMasks();
  const uint64_t inFirstCell = aligned ? ~0ull : (1ull << (8 * (8 - (dx & 7)))) - 1;
  const int moved = dy * kScreenWidth + dx;
  bool any = false;
  for (; span != end; ++span) {
    uint8_t* const at = &c.pixels[span->index + moved];
    const uint64_t written = masks[span->written];
    const uint64_t there = load8(at);
    store8(at, (there & ~written) | span->last);
    const uint64_t changed = changedPixels(masks, *span, there, written);
    if (changed == 0) continue;
    any = true;
    const int y = span->y + dy, column = (span->x + dx) >> 3;
    if (aligned) {
      drawnOver(c, y, column);
      continue;
    }
    if (changed & inFirstCell) drawnOver(c, y, column);
    if (changed & ~inFirstCell) drawnOver(c, y, column + 1);
  }
  return any;
}

// writeSpans where a span moved may reach past the screen's left or right edge: only the
// written pixels (all on the screen) are touched.
bool writeSpansAtEdge(ConsoleState& c, const RecordedDrawing::Span* span, const RecordedDrawing::Span* end, int dx,
                      int dy) {
  const auto& masks = laneMasks();
  const int shift = dx & 7;
  const uint64_t inFirstCell = shift == 0 ? ~0ull : (1ull << (8 * (8 - shift))) - 1;
  bool any = false;
  for (; span != end; ++span) {
    const int y = span->y + dy, x = span->x + dx;
    const int at = y * kScreenWidth + x;
    uint64_t there = 0;
    for (int lane = 0; lane < 8; ++lane)
      if (span->written & (1 << lane)) {
        there |= byteAt(lane, c.pixels[at + lane]);
        c.pixels[at + lane] = static_cast<uint8_t>(span->last >> (8 * lane));
      }
    const uint64_t changed = changedPixels(masks, *span, there, masks[span->written]);
    if (changed == 0) continue;
    any = true;
    if (changed & inFirstCell) drawnOver(c, y, x >> 3);
    if (changed & ~inFirstCell) drawnOver(c, y, (x >> 3) + 1);
  }
  return any;
}

// Whether every span of the drawing moved by dx lies wholly on the screen (the spans start at
// multiples of 8 within what the drawing reaches).
bool spansInside(const RecordedDrawing& drawing, int dx) {
  return (drawing.left & ~7) + dx >= 0 && (drawing.right & ~7) + dx <= kScreenWidth - 8;
}

// Writes the spans moved by (dx, dy); a cell is drawn over where a write changed a pixel of it.
// Moved by other than a multiple of 8 a span lies over two cells: its first 8 - shift pixels in
// the first.
void writeSpans(ConsoleState& c, const RecordedDrawing& drawing, uint32_t from, uint32_t to, int dx, int dy) {
  const RecordedDrawing::Span* span = drawing.spans.data() + from;
  const RecordedDrawing::Span* end = drawing.spans.data() + to;
  bool any;
  if (!spansInside(drawing, dx)) any = writeSpansAtEdge(c, span, end, dx, dy);
  else if ((dx & 7) == 0) any = writeSpansInside<true>(c, span, end, dx, dy);
  else any = writeSpansInside<false>(c, span, end, dx, dy);
  if (any) c.dirty = true;
}

// Draws the cells waiting for their text under the spans moved by (dx, dy); `rows` has bit r set
// where text row r (0-based) holds such cells.
void drawPendingCellsUnder(ConsoleState& c, const RecordedDrawing& drawing, int dx, int dy, uint32_t rows) {
  const int shift = dx & 7;
  const unsigned inFirstCell = (1u << (8 - shift)) - 1;
  for (const RecordedDrawing::Span& s : drawing.spans) {
    const int y = s.y + dy, row = c.rowOfPixel[y];
    if (!(rows & 1u << row)) continue;
    const int column = (s.x + dx) >> 3;  // -1 at the left edge: no pixel written there
    if ((s.written & inFirstCell) && c.cellPixels[row][column] == kCellPending) drawPendingCell(row, column);
    if ((s.written & ~inFirstCell) && c.cellPixels[row][column + 1] == kCellPending)
      drawPendingCell(row, column + 1);
  }
}

// The text rows (bit r: row r, 0-based) under pixel rows top..bottom with a cell waiting for its
// text among the columns under left..right.
uint32_t rowsWithPendingCells(const ConsoleState& c, int left, int top, int right, int bottom) {
  uint64_t columns[2];
  const int first = left >> 3, last = right >> 3;
  for (int half = 0; half < 2; ++half) {
    const int from = std::max(first - 64 * half, 0), to = std::min(last - 64 * half, 63);
    columns[half] = from > to ? 0 : (to == 63 ? ~0ull : (2ull << to) - 1) & ~((1ull << from) - 1);
  }
  uint32_t rows = 0;
  for (int row = c.rowOfPixel[top]; row <= c.rowOfPixel[bottom]; ++row)
    if ((c.pendingCells[row][0] & columns[0]) | (c.pendingCells[row][1] & columns[1])) rows |= 1u << row;
  return rows;
}

}  // namespace

void DrawingLog::noteCut(int x1, int y1, int x2, int y2) {
  if (y1 == y2) return;  // wholly off the screen, or not cut
  const long dy = y2 - y1;
  for (const int edge : {-1, height}) {
    if (std::min(y1, y2) > edge || std::max(y1, y2) < edge) continue;
    // It crosses the edge row at x1 + (edge - y1) * (x2 - x1) / dy: halfway when twice that is
    // whole and it is not.
    const long across = static_cast<long>(edge - y1) * (x2 - x1);
    if ((2 * across) % dy == 0 && across % dy != 0) cutHalfway = true;
  }
}

bool recordDrawing(RecordedDrawing& out, void (*draw)(const void* context), const void* context) {
  out.spans.clear();
  out.conditions.clear();
  out.steps.clear();
  ConsoleState& real = consoleState();
  ConsoleState& scratch = scratchScreen();
  scratch.mode = real.mode;
  scratch.height = real.height;
  scratch.rowOfPixel = real.rowOfPixel;
  static DrawingLog log;
  log.writes.clear();
  log.fills.clear();
  log.filled.clear();
  log.left = log.top = 1 << 30;
  log.right = log.bottom = -(1 << 30);
  log.height = real.height;
  log.cutHalfway = false;
  scratch.recording = &log;
  gActiveConsole = &scratch;
  draw(context);
  gActiveConsole = &real;
  scratch.recording = nullptr;
  for (const DrawingLog::Write& w : log.writes) blank(scratch, w.index);
  for (const DrawingLog::Filled& f : log.filled) blank(scratch, f.index);
  out.mode = real.mode;
  out.left = log.left;
  out.top = log.top;
  out.right = log.right;
  out.bottom = log.bottom;
  out.cut = log.top < 0 || log.bottom >= real.height;
  if (log.writes.size() + log.filled.size() > kMostWrites) return false;
  if (log.left < 0 || log.right >= kScreenWidth || (out.cut && log.cutHalfway)) return false;
  size_t begin = 0;
  for (const DrawingLog::Fill& fill : log.fills) {
    addSpans(log.writes, begin, fill.writesBefore, out);
    RecordedDrawing::Step step{static_cast<uint32_t>(out.spans.size()), true, fill.x, fill.y, fill.fillColour,
                               fill.borderColour};
    addFill(log, fill, out);
    step.fillSpansEnd = static_cast<uint32_t>(out.spans.size());
    step.conditionsEnd = static_cast<uint32_t>(out.conditions.size());
    out.steps.push_back(step);
    begin = fill.writesBefore;
  }
  addSpans(log.writes, begin, log.writes.size(), out);
  const auto end = static_cast<uint32_t>(out.spans.size());
  out.steps.push_back({end, false, 0, 0, 0, 0, end, static_cast<uint32_t>(out.conditions.size())});
  return true;
}

namespace {

// 0x80 in each byte of v that is zero.
uint64_t zeroBytes(uint64_t v) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((v & kLow7) + kLow7) | v) & ~kLow7;
}

// Whether a fill's pixels still blank when it was recorded are, moved, of neither of its colours.
// Eight pixels are compared at once where they lie on the screen.
bool fillSpreadsAsRecorded(const ConsoleState& c, const RecordedDrawing::FillCondition* condition,
                           const RecordedDrawing::FillCondition* end, int dx, int dy, bool inside) {
  const auto& masks = laneMasks();
  const int moved = dy * kScreenWidth + dx;
  for (; condition != end; ++condition) {
    const int at = condition->y * kScreenWidth + condition->x + moved;
    if (inside) {
      const uint64_t there = load8(&c.pixels[at]);
      const uint64_t met = zeroBytes(there ^ condition->border * 0x0101010101010101ull) |
                           zeroBytes(there ^ condition->fill * 0x0101010101010101ull);
      if (met & masks[condition->pixels]) return false;
      continue;
    }
    for (unsigned bits = condition->pixels; bits != 0; bits &= bits - 1) {
      const uint8_t v = c.pixels[at + std::countr_zero(bits)];
      if (v == condition->border || v == condition->fill) return false;
    }
  }
  return true;
}

}  // namespace

bool replayDrawing(const RecordedDrawing& drawing, int dx, int dy) {
  ConsoleState& c = consoleState();
  if (drawing.mode != c.mode) return false;
  const int left = drawing.left + dx, top = drawing.top + dy, right = drawing.right + dx,
            bottom = drawing.bottom + dy;
  // Wholly off the screen every call is cut away whole: there is nothing to draw.
  if (right < 0 || bottom < 0 || left >= kScreenWidth || top >= c.height) return true;
  if (left < 0 || right >= kScreenWidth) return false;
  if (drawing.cut ? dy != 0 : top < 0 || bottom >= c.height) return false;
  // The calls draw a cell waiting for its text before they draw over it or look at it; a
  // straight line may wait with it instead, which comes to the same pixels.
  if (const uint32_t rows = rowsWithPendingCells(c, left, std::max(top, 0), right, std::min(bottom, c.height - 1));
      rows != 0)
    drawPendingCellsUnder(c, drawing, dx, dy, rows);
  const RecordedDrawing::FillCondition* conditions = drawing.conditions.data();
  uint32_t done = 0, checked = 0;
  bool asRecorded = true;  // every fill so far spread as it did when recorded
  for (const RecordedDrawing::Step& step : drawing.steps) {
    writeSpans(c, drawing, done, step.spansEnd, dx, dy);
    if (step.fills) {
      asRecorded =
          asRecorded && fillSpreadsAsRecorded(c, conditions + checked, conditions + step.conditionsEnd, dx, dy,
                                             spansInside(drawing, dx));
      if (asRecorded) writeSpans(c, drawing, step.spansEnd, step.fillSpansEnd, dx, dy);
      else floodFill(step.x + dx, step.y + dy, step.fillColour, step.borderColour);
    }
    done = step.fillSpansEnd;
    checked = step.conditionsEnd;
  }
  return true;
}
