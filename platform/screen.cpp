// The in-memory screen: display modes, the 80 x 25 text grid and its pixels, clearing. The grid
// is the truth: printing changes cells and marks them pending, and a pending cell is drawn when
// its pixels are needed (framebuffer, getPoint, a graphics operation over it). Solid straight
// lines over pending cells are deferred and drawn after the characters, in the order they came,
// so the pixels end as if every cell had been drawn the moment it was printed. Both backends show
// these pixels; the script runner and screenshots read them.
#include "platform/console_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

const uint8_t kPalette[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

void setPaletteColour(int index, uint8_t r, uint8_t g, uint8_t b) {
  ConsoleState& c = consoleState();
  if (!c.paletteChanged) std::memcpy(c.palette, kPalette, sizeof c.palette);
  const int i = index & 15;
  c.palette[i][0] = r;
  c.palette[i][1] = g;
  c.palette[i][2] = b;
  c.paletteChanged = true;
  screenChanged(c);
}

void resetPalette() {
  ConsoleState& c = consoleState();
  c.paletteChanged = false;
  screenChanged(c);
}

const uint8_t* shownPaletteColour(int index) {
  const ConsoleState& c = consoleState();
  return c.paletteChanged ? c.palette[index & 15] : kPalette[index & 15];
}

int setScreenMode(ScreenMode mode) {
  ConsoleState& c = consoleState();
  if (mode == ScreenMode::Ega16 && (c.options.cga || c.options.mono)) return 5;
  if (mode == ScreenMode::Cga16 && c.options.mono) return 5;
  c.mode = mode;
  c.height = (mode == ScreenMode::Ega16) ? 350 : 200;
  c.rowOfPixel = rowsOfPixels(cellHeight());
  if (c.backend && c.backend->modeChanged) c.backend->modeChanged();
  clearScreen();
  return 0;
}

ScreenMode screenMode() { return consoleState().mode; }
int screenHeight() { return consoleState().height; }
int cellHeight() { return consoleState().height == 350 ? 14 : 8; }

void moveTextCursor(int row, int column) {
  ConsoleState& c = consoleState();
  c.cursorRow = std::clamp(row, 1, kTextRows);
  c.cursorColumn = std::clamp(column, 1, kTextColumns);
}

int textCursorRow() { return consoleState().cursorRow; }
int textCursorColumn() { return consoleState().cursorColumn; }

void setTextColours(int foreground, int background) {
  ConsoleState& c = consoleState();
  c.foreground = foreground & 15;
  c.background = background & 15;
}

// In the two-colour mode every colour but black shows as white.
static uint8_t shownColour(int colour) {
  colour &= 15;
  if (consoleState().mode == ScreenMode::Cga2 && colour != 0) return 15;
  return static_cast<uint8_t>(colour);
}

// Each font row byte spread to eight bytes of 0xFF (pixel set) or 0x00, bit 7 leftmost.
static const std::array<uint64_t, 256>& spreadBits() {
  static const std::array<uint64_t, 256> table = [] {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      uint8_t bytes[8];
      for (int x = 0; x < 8; ++x) bytes[x] = (b & (0x80 >> x)) ? 0xFF : 0x00;
      std::memcpy(&t[b], bytes, 8);
    }
    return t;
  }();
  return table;
}

void renderCell(int row, int column) {
  ConsoleState& c = consoleState();
  const int h = c.height == 350 ? 14 : 8;
  const uint8_t ch = static_cast<uint8_t>(c.rowText[row - 1][column - 1]);
  const uint64_t fg = 0x0101010101010101ull * shownColour(c.cellForeground[row - 1][column - 1]);
  const uint64_t bg = 0x0101010101010101ull * shownColour(c.cellBackground[row - 1][column - 1]);
  const auto& spread = spreadBits();
  const uint8_t* glyph = (h == 14) ? kFont8x14[ch] : kFont8x8[ch];
  uint8_t* line = &c.pixels[(row - 1) * h * kScreenWidth + (column - 1) * 8];
  for (int y = 0; y < h; ++y, line += kScreenWidth) {
    const uint64_t mask = spread[glyph[y]];
    const uint64_t pixels = (fg & mask) | (bg & ~mask);
    std::memcpy(line, &pixels, 8);
  }
  rowChanged(c, row - 1);
}

// ---- pending cells and deferred lines ----

namespace {

void clearPending(ConsoleState& c, int row, int column) {
  uint64_t& bits = c.pendingCells[row][column >> 6];
  bits &= ~(1ull << (column & 63));
  if (c.pendingCells[row][0] == 0 && c.pendingCells[row][1] == 0) c.pendingRows &= ~(1u << row);
}

// The part of a deferred line inside one cell.
void drawLineInCell(ConsoleState& c, const DeferredLine& d, int row, int column) {
  const int h = c.height == 350 ? 14 : 8;
  const int left = std::max(d.x1, column * 8), right = std::min(d.x2, column * 8 + 7);
  const int top = std::max(d.y1, row * h), bottom = std::min(d.y2, row * h + h - 1);
  for (int y = top; y <= bottom; ++y)
    std::memset(&c.pixels[y * kScreenWidth + left], d.colour, static_cast<size_t>(right - left + 1));
}

// Draws the pending cells under deferred line k, which then lies over none and leaves the table
// (the last line takes its slot).
void retireDeferredLine(ConsoleState& c, int k) {
  DeferredLine& d = c.deferred[k];
  for (uint32_t rows = d.rows; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    for (int half = 0; half < 2; ++half)
      for (uint64_t bits = d.cells[row][half] & c.pendingCells[row][half]; bits != 0; bits &= bits - 1)
        drawPendingCell(row, half * 64 + std::countr_zero(bits));
  }
  const int last = c.deferredCount - 1;
  for (int row = 0; row < kTextRows; ++row) {
    uint32_t& lines = c.rowDeferred[row];
    const bool lastThere = (lines >> last) & 1;
    lines &= ~(1u << k);
    if (lastThere && k != last) lines = (lines & ~(1u << last)) | (1u << k);
  }
  if (k != last) c.deferred[k] = c.deferred[last];
  c.deferredCount = last;
}

// The deferred line of this position and colour, made when new; -1 for a line not drawn before,
// which is not worth keeping (only lines drawn again and again, such as a box a screen redraws
// after every packet, are). A full table first gives up the line drawn least recently, drawing
// the cells under it.
int deferredLine(ConsoleState& c, int x1, int y1, int x2, int y2, uint8_t colour) {
  const uint64_t key = static_cast<uint64_t>(x1) | static_cast<uint64_t>(y1) << 10 |
                       static_cast<uint64_t>(x2) << 20 | static_cast<uint64_t>(y2) << 30 |
                       static_cast<uint64_t>(colour) << 40;
  // A box's edges come again and again in the same order: the line after the one found last is
  // tried first.
  int k = c.deferredHint < c.deferredCount && c.deferred[c.deferredHint].key == key ? c.deferredHint : -1;
  for (int i = 0; k < 0 && i < c.deferredCount; ++i)
    if (c.deferred[i].key == key) k = i;
  if (k >= 0) {
    c.deferredHint = k + 1;
    return k;
  }
  // Lines met lately, one slot per hash of the key (a line meeting another's slot takes it).
  uint64_t& seen = c.linesSeen[(key * 0x9E3779B97F4A7C15ull) >> 56];
  if (seen != key + 1) {
    seen = key + 1;  // 0 stands for an empty slot
    return -1;
  }
  if (c.deferredCount == kDeferredLines) {
    int oldest = 0;
    for (int k = 1; k < c.deferredCount; ++k)
      if (c.deferred[k].lastDrawn < c.deferred[oldest].lastDrawn) oldest = k;
    retireDeferredLine(c, oldest);
  }
  DeferredLine& d = c.deferred[c.deferredCount];
  d = DeferredLine{};
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
  d.colour = colour;
  d.key = key;
  c.deferredHint = c.deferredCount + 1;
  return c.deferredCount++;
}

// Writes the pixels of a cell's span of pixel row y that are not of the colour; true when any was.
bool paintSpan(ConsoleState& c, int y, int left, int right, uint8_t colour) {
  uint8_t* p = &c.pixels[y * kScreenWidth + left];
  const int n = right - left + 1;
  if (c.recording) [[unlikely]]
    for (int i = 0; i < n; ++i) c.recording->write(y * kScreenWidth + left + i, colour);
  if (n == 8) {
    // A whole cell's width at once.
    uint64_t shown;
    std::memcpy(&shown, p, 8);
    const uint64_t wanted = 0x0101010101010101ull * colour;
    if (shown == wanted) return false;
    std::memcpy(p, &wanted, 8);
    return true;
  }
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    if (p[i] != colour) {
      p[i] = colour;
      changed = true;
    }
  }
  return changed;
}

// The part of the box around text row `row` (0-based) inside one of its cells: the cell's top and
// bottom pixel rows, and its outer pixel column in the first and last column. True when a pixel
// changed.
bool paintRowBoxInCell(ConsoleState& c, int row, int column) {
  const int h = c.height == 350 ? 14 : 8;
  const uint8_t colour = c.rowBoxColour[row];
  uint8_t* const top = &c.pixels[row * h * kScreenWidth + column * 8];
  uint8_t* const bottom = top + (h - 1) * kScreenWidth;
  const uint64_t wanted = 0x0101010101010101ull * colour;
  bool changed = false;
  for (uint8_t* edge : {top, bottom}) {
    uint64_t shown;
    std::memcpy(&shown, edge, 8);
    if (shown != wanted) {
      std::memcpy(edge, &wanted, 8);
      changed = true;
    }
  }
  const int side = column == 0 ? 0 : column == kTextColumns - 1 ? 7 : -1;
  for (int y = 1; side >= 0 && y < h - 1; ++y) {
    uint8_t& pixel = top[y * kScreenWidth + side];
    if (pixel != colour) {
      pixel = colour;
      changed = true;
    }
  }
  return changed;
}

// Bits of the columns first..last (0-based, first <= last) of a row's two 64-bit halves.
inline void columnBits(int first, int last, uint64_t bits[2]) {
  // Columns below `to` (exclusive), per half.
  auto below = [](int to) { return to >= 64 ? ~0ull : (1ull << to) - 1; };
  const uint64_t upTo0 = below(std::min(last + 1, 64)), from0 = first >= 64 ? 0 : ~below(first);
  bits[0] = upTo0 & from0;
  const uint64_t upTo1 = last < 64 ? 0 : below(last + 1 - 64), from1 = first < 64 ? ~0ull : ~below(first - 64);
  bits[1] = upTo1 & from1;
}

}  // namespace

void drawPendingCell(int row, int column) {
  ConsoleState& c = consoleState();
  renderCell(row + 1, column + 1);
  // The lines deferred over the cell since its last print, and the row's box, in the order they
  // were last drawn there: where two cross, the later one wins, as it did on the screen.
  constexpr int kRowBox = -1;
  int order[kDeferredLines + 1];
  int count = 0;
  auto stampOf = [&](int k) { return k == kRowBox ? c.rowBoxStamp[row] : c.deferred[k].drawnAt[row]; };
  auto insert = [&](int k) {
    int i = count++;
    while (i > 0 && stampOf(order[i - 1]) > stampOf(k)) {
      order[i] = order[i - 1];
      --i;
    }
    order[i] = k;
  };
  const uint64_t bit = 1ull << (column & 63);
  for (uint32_t lines = c.rowDeferred[row]; lines != 0; lines &= lines - 1) {
    const int k = std::countr_zero(lines);
    uint64_t& bits = c.deferred[k].cells[row][column >> 6];
    if (!(bits & bit)) continue;
    bits &= ~bit;  // the cell is drawn: the line no longer waits for it
    insert(k);
  }
  uint64_t& boxBits = c.rowBoxCells[row][column >> 6];
  if (boxBits & bit) {
    boxBits &= ~bit;
    insert(kRowBox);
  }
  for (int i = 0; i < count; ++i) {
    if (order[i] == kRowBox) paintRowBoxInCell(c, row, column);
    else drawLineInCell(c, c.deferred[order[i]], row, column);
  }
  if (count == 0) c.cellPixels[row][column] = kCellShown;
  else c.cellPixels[row][column] = count == 1 && order[0] == kRowBox ? kCellBoxed : kCellDrawnOver;
  clearPending(c, row, column);
}

void drawPendingCells() {
  ConsoleState& c = consoleState();
  for (uint32_t rows = c.pendingRows; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    for (int half = 0; half < 2; ++half)
      for (uint64_t bits = c.pendingCells[row][half]; bits != 0; bits &= bits - 1)
        drawPendingCell(row, half * 64 + std::countr_zero(bits));
  }
  c.deferredCount = 0;
  std::memset(c.rowDeferred, 0, sizeof c.rowDeferred);
}

namespace {

// A straight line being drawn, and the deferred line it became (found at the first pending cell;
// -1 when it is drawn at once).
constexpr int kLineUnknown = -2;
struct StraightLine {
  int x1, y1, x2, y2;
  uint8_t colour;
  bool defer;
  int line = kLineUnknown;
};

// One text row's part of a straight line: columns first..last, pixel rows top..bottom, pixels
// left..right across.
void straightLineInRow(ConsoleState& c, StraightLine& s, int row, int first, int last, int top,
                       int bottom, int left, int right) {
  uint64_t cells[2];
  columnBits(first, last, cells);
  uint64_t pending0 = cells[0] & c.pendingCells[row][0], pending1 = cells[1] & c.pendingCells[row][1];
  if ((pending0 | pending1) != 0) {
    if (s.defer) {
      if (s.line == kLineUnknown) {
        // Finding a place for the line may have drawn cells of this row.
        s.line = deferredLine(c, s.x1, s.y1, s.x2, s.y2, s.colour);
        pending0 = cells[0] & c.pendingCells[row][0];
        pending1 = cells[1] & c.pendingCells[row][1];
      }
    }
    if (s.defer && s.line >= 0) {
      // Over pending cells the line waits for their characters.
      DeferredLine& d = c.deferred[s.line];
      d.cells[row][0] |= pending0;
      d.cells[row][1] |= pending1;
      d.drawnAt[row] = d.lastDrawn = ++c.stamp;
      d.rows |= 1u << row;
      c.rowDeferred[row] |= 1u << s.line;
      cells[0] &= ~pending0;
      cells[1] &= ~pending1;
    } else {
      const uint64_t pending[2] = {pending0, pending1};
      for (int half = 0; half < 2; ++half)
        for (uint64_t bits = pending[half]; bits != 0; bits &= bits - 1) {
          const int column = half * 64 + std::countr_zero(bits);
          if (cellPending(c, row, column)) drawPendingCell(row, column);
        }
    }
  }
  for (int half = 0; half < 2; ++half) {
    for (uint64_t bits = cells[half]; bits != 0; bits &= bits - 1) {
      const int column = half * 64 + std::countr_zero(bits);
      const int from = std::max(left, column * 8), to = std::min(right, column * 8 + 7);
      bool changed = false;
      for (int y = top; y <= bottom; ++y) changed |= paintSpan(c, y, from, to, s.colour);
      if (changed) {
        c.cellPixels[row][column] = kCellDrawnOver;
        rowChanged(c, row);
      }
    }
  }
}

}  // namespace

void drawStraightLine(int x1, int y1, int x2, int y2, uint8_t colour, bool defer) {
  ConsoleState& c = consoleState();
  StraightLine s{x1, y1, x2, y2, colour, defer};
  if (y1 == y2) {
    straightLineInRow(c, s, c.rowOfPixel[y1], x1 >> 3, x2 >> 3, y1, y1, x1, x2);
    return;
  }
  const int h = c.height == 350 ? 14 : 8;
  for (int top = y1; top <= y2;) {
    const int row = c.rowOfPixel[top];
    const int bottom = std::min(y2, row * h + h - 1);
    straightLineInRow(c, s, row, x1 >> 3, x1 >> 3, top, bottom, x1, x1);
    top = bottom + 1;
  }
}

// The text cursor scrolls nothing: printing past row 25 stays on row 25, as the program's screens
// never rely on scrolling.
static void newLine() {
  ConsoleState& c = consoleState();
  c.cursorColumn = 1;
  if (c.cursorRow < kTextRows) ++c.cursorRow;
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr char kBlankRow[kTextColumns + 1] = "                                                                                ";

// 0x80 in every byte of x that is not zero.
inline uint64_t nonZeroBytes(uint64_t x) {
  return (((x & ~(kEachByte * 0x80)) + ~(kEachByte * 0x80)) | x) & (kEachByte * 0x80);
}
// The 0x80 marks of eight bytes as eight bits, the first byte lowest.
inline unsigned byteMarks(uint64_t marks) { return static_cast<unsigned>(((marks >> 7) * 0x0102040810204080ull) >> 56); }


// The position of the first CR or LF in text[0..n), or n.
size_t lineEndOrEnd(const char* text, size_t n) {
  if (n == 0) return 0;
  const void* cr = std::memchr(text, '\r', n);
  const size_t end = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : n;
  const void* lf = std::memchr(text, '\n', end);
  return lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - text) : end;
}

// Not zero when a byte of x is below 14 (CR is 13, LF 10): eight characters that may hold a line end.
inline uint64_t belowCrMarks(uint64_t x) { return (x - kEachByte * ('\r' + 1)) & ~x & (kEachByte * 0x80); }

inline bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Prints text[0..n) into columns column..column+n-1 of a row, up to its first line end; returns
// how many characters it printed. A cell that shows exactly its character already stays as it is;
// the others become pending. Adds the bits of the cells newly pending to pending[].
int printRun(ConsoleState& c, int row, int column, const char* text, int n, uint8_t foreground,
             uint8_t background, uint64_t pending[2]) {
  char* const chars = c.rowText[row].data();
  uint8_t* const fgs = c.cellForeground[row].data();
  uint8_t* const bgs = c.cellBackground[row].data();
  uint8_t* const states = c.cellPixels[row];
  int i = 0;
  // Eight cells at a time while no line end may be among them: a byte of `differs` marks a cell
  // whose character, colours or pixels are not exactly these.
  for (; i + 8 <= n; i += 8) {
    const int at = column + i;
    const uint64_t wanted = load8(text + i), states8 = load8(states + at);
    if (belowCrMarks(wanted) != 0) break;  // the cells one by one find the line end
    if (states8 == kEachByte * kCellPending) {
      // Cells printed again before they were shown: only the grid changes.
      store8(chars + at, wanted);
      store8(fgs + at, kEachByte * foreground);
      store8(bgs + at, kEachByte * background);
      continue;
    }
    const uint64_t differs = nonZeroBytes((load8(chars + at) ^ wanted) | (load8(fgs + at) ^ kEachByte * foreground) |
                                          (load8(bgs + at) ^ kEachByte * background) | states8);
    if (differs == 0) continue;
    store8(chars + at, wanted);
    store8(fgs + at, kEachByte * foreground);
    store8(bgs + at, kEachByte * background);
    const uint64_t changed = (differs >> 7) * 0xFF;
    store8(states + at, (states8 & ~changed) | (kEachByte * kCellPending & changed));
    const uint64_t newlyPending = differs & nonZeroBytes(states8 ^ kEachByte * kCellPending);
    const uint64_t bits = byteMarks(newlyPending);
    pending[at >> 6] |= bits << (at & 63);
    if ((at & 63) > 56) pending[1] |= bits >> (64 - (at & 63));
  }
  for (; i < n; ++i) {
    const int at = column + i;
    const char ch = text[i];
    if (isLineEnd(ch)) break;
    const uint8_t state = states[at];
    if (state == kCellShown && chars[at] == ch && fgs[at] == foreground && bgs[at] == background) continue;
    chars[at] = ch;
    fgs[at] = foreground;
    bgs[at] = background;
    if (state != kCellPending) {
      states[at] = kCellPending;
      pending[at >> 6] |= 1ull << (at & 63);
    }
  }
  return i;
}

// Prints text[0..n) at a row and column (0-based; within the row) in the current colours, up to
// its first line end: the cells, what waits for them, and the cursor after them. Returns how many
// characters it printed.
int printCells(ConsoleState& c, int row, int column, const char* text, int n) {
  uint64_t pending[2] = {0, 0};
  n = printRun(c, row, column, text, n, static_cast<uint8_t>(c.foreground), static_cast<uint8_t>(c.background), pending);
  if (n == 0) return 0;
  // The printed cells are no longer under the lines and the box drawn over them before.
  if (c.rowDeferred[row] != 0 || (c.rowBoxCells[row][0] | c.rowBoxCells[row][1]) != 0) {
    uint64_t printed[2];
    columnBits(column, column + n - 1, printed);
    for (uint32_t lines = c.rowDeferred[row]; lines != 0; lines &= lines - 1) {
      const int k = std::countr_zero(lines);
      DeferredLine& d = c.deferred[k];
      d.cells[row][0] &= ~printed[0];
      d.cells[row][1] &= ~printed[1];
      // A line that waits for no cell of the row any more leaves it.
      if ((d.cells[row][0] | d.cells[row][1]) == 0) c.rowDeferred[row] &= ~(1u << k);
    }
    c.rowBoxCells[row][0] &= ~printed[0];
    c.rowBoxCells[row][1] &= ~printed[1];
  }
  if ((pending[0] | pending[1]) != 0) {
    c.pendingCells[row][0] |= pending[0];
    c.pendingCells[row][1] |= pending[1];
    c.pendingRows |= 1u << row;
    c.dirty = true;
  }
  const int end = column + n;
  if (end == kTextColumns) newLine();  // the last column was printed
  else c.cursorColumn = end + 1;
  return n;
}

}  // namespace

void printText(std::string_view text) {
  ConsoleState& c = consoleState();
  if (c.mode == ScreenMode::Text) {
    // Text mode (the DOS shell) keeps the grid but draws nothing.
  }
  size_t i = 0;
  while (i < text.size()) {
    if (isLineEnd(text[i])) {
      newLine();
      ++i;
      continue;
    }
    // The characters up to the end of the row or a line end.
    const int row = c.cursorRow - 1, column = c.cursorColumn - 1;
    const size_t room = std::min(text.size() - i, static_cast<size_t>(kTextColumns - column));
    i += static_cast<size_t>(printCells(c, row, column, text.data() + i, static_cast<int>(room)));
  }
}

void boxTextRow(int row, int colour) {
  ConsoleState& c = consoleState();
  if (row < 1 || row > kTextRows) return;
  const int r = row - 1;
  const uint8_t value = shownColour(colour);
  const bool sameBox = c.rowBoxColour[r] == value;
  c.rowBoxColour[r] = value;
  // Over pending cells the box waits for their characters, after every line drawn there before it
  // (a box of another colour covers the same pixels as the one it replaces).
  c.rowBoxCells[r][0] = c.pendingCells[r][0];
  c.rowBoxCells[r][1] = c.pendingCells[r][1];
  c.rowBoxStamp[r] = ++c.stamp;
  // Elsewhere only pixels of another colour are written, and a cell that already shows exactly
  // its character inside this box is not looked at; eight cells at a time.
  uint8_t* const states = c.cellPixels[r];
  const uint64_t notPending[2] = {~c.pendingCells[r][0], ~c.pendingCells[r][1]};
  if (notPending[0] == 0 && (notPending[1] & 0xFFFF) == 0) return;  // the whole row waits
  for (int at = 0; at < kTextColumns; at += 8) {
    if (((notPending[at >> 6] >> (at & 63)) & 0xFF) == 0) continue;  // eight pending cells
    const uint64_t states8 = load8(states + at);
    uint64_t drawn = nonZeroBytes(states8 ^ kEachByte * kCellPending);
    if (sameBox) drawn &= nonZeroBytes(states8 ^ kEachByte * kCellBoxed);
    for (unsigned cells = byteMarks(drawn); cells != 0; cells &= cells - 1) {
      const int column = at + std::countr_zero(cells);
      uint8_t& state = states[column];
      if (paintRowBoxInCell(c, r, column)) rowChanged(c, r);
      if (state == kCellShown || state == kCellBoxed) state = kCellBoxed;
    }
  }
}

namespace {

// The cells of a whole row r (0-based) printed with 80 characters in the current colours, eight at
// a time: a cell that shows exactly its character already (shown, or boxed when keptStates holds
// kCellBoxed) stays and shows it in the row's box, drawn now over those that showed none; every
// other cell becomes pending. Gives the bits of the pending cells and whether a box pixel changed.
bool printRowCells(ConsoleState& c, int r, const char* cells, uint64_t keptStates, uint64_t pending[2]) {
  char* const chars = c.rowText[r].data();
  uint8_t* const fgs = c.cellForeground[r].data();
  uint8_t* const bgs = c.cellBackground[r].data();
  uint8_t* const states = c.cellPixels[r];
  const uint64_t foreground = kEachByte * static_cast<uint8_t>(c.foreground);
  const uint64_t background = kEachByte * static_cast<uint8_t>(c.background);
  if (~c.pendingCells[r][0] == 0 && (~c.pendingCells[r][1] & 0xFFFF) == 0) {
    // The whole row printed again before it was shown: only the grid changes.
    std::memcpy(chars, cells, kTextColumns);
    std::memset(fgs, static_cast<uint8_t>(c.foreground), kTextColumns);
    std::memset(bgs, static_cast<uint8_t>(c.background), kTextColumns);
    pending[0] = ~0ull;
    pending[1] = 0xFFFF;
    return false;
  }
  bool boxDrawn = false;
  uint8_t marks[kTextColumns / 8];  // per eight cells: the cells that become pending, bit 0 the first
#pragma GCC unroll 10
  for (int at = 0; at < kTextColumns; at += 8) {
    const uint64_t wanted = load8(cells + at), states8 = load8(states + at);
    if (states8 == kEachByte * kCellPending) {
      // Printed again before they were shown: only the grid changes.
      store8(chars + at, wanted);
      store8(fgs + at, foreground);
      store8(bgs + at, background);
      marks[at / 8] = 0xFF;
      continue;
    }
    // A byte of `differs` marks a cell whose character, colours or pixels are not exactly these.
    const uint64_t differs = nonZeroBytes((load8(chars + at) ^ wanted) | (load8(fgs + at) ^ foreground) |
                                          (load8(bgs + at) ^ background)) |
                             (nonZeroBytes(states8) & nonZeroBytes(states8 ^ keptStates));
    store8(chars + at, wanted);
    store8(fgs + at, foreground);
    store8(bgs + at, background);
    store8(states + at, kEachByte * kCellBoxed ^ ((differs >> 7) * (kCellBoxed ^ kCellPending)));
    marks[at / 8] = static_cast<uint8_t>(byteMarks(differs));
    const uint64_t unboxed = ~(differs | nonZeroBytes(states8)) & (kEachByte * 0x80);
    for (unsigned bits = byteMarks(unboxed); bits != 0; bits &= bits - 1)
      boxDrawn |= paintRowBoxInCell(c, r, at + std::countr_zero(bits));
  }
  pending[0] = load8(marks);
  pending[1] = static_cast<uint64_t>(marks[8]) | static_cast<uint64_t>(marks[9]) << 8;
  return boxDrawn;
}

// Prints a whole row r (0-based) of 80 characters with no line end in it, and the box around it
// in a colour as shown: what printCells over the row and then boxTextRow would leave.
void printRowAndBox(ConsoleState& c, int r, const char* cells, uint8_t boxColour) {
  const uint64_t keptStates = c.rowBoxColour[r] == boxColour ? kEachByte * kCellBoxed : 0;
  c.rowBoxColour[r] = boxColour;
  uint64_t pending[2];
  if (printRowCells(c, r, cells, keptStates, pending)) rowChanged(c, r);
  // Every cell of the row was printed: no line drawn before lies over any of them any more.
  for (uint32_t lines = c.rowDeferred[r]; lines != 0; lines &= lines - 1) {
    DeferredLine& d = c.deferred[std::countr_zero(lines)];
    d.cells[r][0] = d.cells[r][1] = 0;
    d.rows &= ~(1u << r);
  }
  c.rowDeferred[r] = 0;
  // The cells pending before are pending still; the box waits for all of them.
  if (((pending[0] & ~c.pendingCells[r][0]) | (pending[1] & ~c.pendingCells[r][1])) != 0) c.dirty = true;
  c.pendingCells[r][0] = c.rowBoxCells[r][0] = pending[0];
  c.pendingCells[r][1] = c.rowBoxCells[r][1] = pending[1];
  if ((pending[0] | pending[1]) != 0) c.pendingRows |= 1u << r;
  c.rowBoxStamp[r] = ++c.stamp;
}

}  // namespace

void printBoxedRow(int row, std::string_view text, int colour) {
  ConsoleState& c = consoleState();
  moveTextCursor(row, 1);
  const int r = c.cursorRow - 1;
  // The row's 80 characters: the text itself when it is that long, else a copy padded with blanks.
  const size_t n = std::min(text.size(), size_t{kTextColumns});
  char padded[kTextColumns];
  const char* cells = text.data();
  if (n < kTextColumns) {
    std::memcpy(padded, kBlankRow, kTextColumns);
    if (n > 0) std::memcpy(padded, text.data(), n);
    cells = padded;
  }
  uint64_t belowCr = 0;
  for (int at = 0; at < kTextColumns; at += 8) belowCr |= belowCrMarks(load8(cells + at));
  if (belowCr != 0 && lineEndOrEnd(cells, n) < n) {
    printText(std::string_view(cells, kTextColumns));  // a line end moves the rest to other rows
    boxTextRow(r + 1, colour);
    return;
  }
  printRowAndBox(c, r, cells, shownColour(colour));
  newLine();  // the last column was printed
}

void printLine(std::string_view text) {
  printText(text);
  newLine();
}

void clearScreen() {
  ConsoleState& c = consoleState();
  std::memset(c.pixels, shownColour(c.background), sizeof c.pixels);
  c.rowText = filledPlane(' ');
  c.cellForeground = filledPlane(static_cast<uint8_t>(c.foreground));
  c.cellBackground = filledPlane(static_cast<uint8_t>(c.background));
  // A blank is all background: every cell shows its character.
  std::memset(c.cellPixels, kCellShown, sizeof c.cellPixels);
  std::memset(c.pendingCells, 0, sizeof c.pendingCells);
  c.pendingRows = 0;
  c.deferredCount = 0;
  std::memset(c.rowDeferred, 0, sizeof c.rowDeferred);
  std::memset(c.rowBoxCells, 0, sizeof c.rowBoxCells);
  c.cursorRow = c.cursorColumn = 1;
  screenChanged(c);
}

void scrollTextRows(int firstRow, int lastRow) {
  ConsoleState& c = consoleState();
  firstRow = std::clamp(firstRow, 1, kTextRows);
  lastRow = std::clamp(lastRow, 1, kTextRows);
  if (lastRow < firstRow) return;
  drawPendingCells();  // the rows move with their pixels
  const int h = cellHeight();
  for (int row = firstRow; row < lastRow; ++row) {
    c.cellForeground[row - 1] = c.cellForeground[row];
    c.cellBackground[row - 1] = c.cellBackground[row];
    std::memcpy(c.cellPixels[row - 1], c.cellPixels[row], sizeof c.cellPixels[row]);
    c.rowText[row - 1] = c.rowText[row];
    std::memcpy(&c.pixels[(row - 1) * h * kScreenWidth], &c.pixels[row * h * kScreenWidth],
                static_cast<size_t>(h) * kScreenWidth);
    // A box moved with its row is no longer the box of the row it came to.
    for (uint8_t& state : c.cellPixels[row - 1])
      if (state == kCellBoxed) state = kCellDrawnOver;
  }
  c.cellForeground[lastRow - 1].fill(static_cast<uint8_t>(c.foreground));
  c.cellBackground[lastRow - 1].fill(static_cast<uint8_t>(c.background));
  std::memset(c.cellPixels[lastRow - 1], kCellShown, sizeof c.cellPixels[lastRow - 1]);
  c.rowText[lastRow - 1].fill(' ');
  std::memset(&c.pixels[(lastRow - 1) * h * kScreenWidth], shownColour(c.background),
              static_cast<size_t>(h) * kScreenWidth);
  for (int row = firstRow; row <= lastRow; ++row) rowChanged(c, row - 1);
}

const uint8_t* framebuffer() {
  drawPendingCells();
  return consoleState().pixels;
}

std::string textRowText(int row) { return std::string(textRowView(row)); }

std::string_view textRowView(int row) {
  if (row < 1 || row > kTextRows) return std::string_view(kBlankRow, kTextColumns);
  return std::string_view(consoleState().rowText[row - 1].data(), kTextColumns);
}
