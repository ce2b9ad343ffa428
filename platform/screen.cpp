// The in-memory screen: display modes, the 80 x 25 text grid drawn into the pixels, clearing.
// Both backends show these pixels; the script runner and screenshots read them.
#include "platform/console_state.h"

#include <algorithm>
#include <array>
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
  c.dirty = true;
}

void resetPalette() {
  ConsoleState& c = consoleState();
  c.paletteChanged = false;
  c.dirty = true;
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
  const TextCell& cell = c.cells[row - 1][column - 1];
  const int h = cellHeight();
  const uint8_t ch = static_cast<uint8_t>(cell.ch);
  const uint64_t fg = 0x0101010101010101ull * shownColour(cell.foreground);
  const uint64_t bg = 0x0101010101010101ull * shownColour(cell.background);
  const auto& spread = spreadBits();
  uint8_t* line = &c.pixels[(row - 1) * h * kScreenWidth + (column - 1) * 8];
  for (int y = 0; y < h; ++y, line += kScreenWidth) {
    const uint64_t mask = spread[(h == 14) ? kFont8x14[ch][y] : kFont8x8[ch][y]];
    const uint64_t pixels = (fg & mask) | (bg & ~mask);
    std::memcpy(line, &pixels, 8);
  }
  c.dirty = true;
}

// The text cursor scrolls nothing: printing past row 25 stays on row 25, as the program's screens
// never rely on scrolling.
static void newLine() {
  ConsoleState& c = consoleState();
  c.cursorColumn = 1;
  if (c.cursorRow < kTextRows) ++c.cursorRow;
}

void printText(std::string_view text) {
  ConsoleState& c = consoleState();
  if (c.mode == ScreenMode::Text) {
    // Text mode (the DOS shell) keeps the grid but draws nothing.
  }
  for (char ch : text) {
    if (ch == '\r' || ch == '\n') {
      newLine();
      continue;
    }
    TextCell& cell = c.cells[c.cursorRow - 1][c.cursorColumn - 1];
    cell.ch = ch;
    cell.foreground = static_cast<uint8_t>(c.foreground);
    cell.background = static_cast<uint8_t>(c.background);
    renderCell(c.cursorRow, c.cursorColumn);
    if (c.cursorColumn == kTextColumns) {
      newLine();
    } else {
      ++c.cursorColumn;
    }
  }
}

void printLine(std::string_view text) {
  printText(text);
  newLine();
}

void clearScreen() {
  ConsoleState& c = consoleState();
  std::memset(c.pixels, shownColour(c.background), sizeof c.pixels);
  for (auto& row : c.cells)
    for (auto& cell : row) cell = TextCell{' ', static_cast<uint8_t>(c.foreground),
                                           static_cast<uint8_t>(c.background)};
  c.cursorRow = c.cursorColumn = 1;
  c.dirty = true;
}

void scrollTextRows(int firstRow, int lastRow) {
  ConsoleState& c = consoleState();
  firstRow = std::clamp(firstRow, 1, kTextRows);
  lastRow = std::clamp(lastRow, 1, kTextRows);
  if (lastRow < firstRow) return;
  const int h = cellHeight();
  for (int row = firstRow; row < lastRow; ++row) {
    std::memcpy(c.cells[row - 1], c.cells[row], sizeof c.cells[row]);
    std::memcpy(&c.pixels[(row - 1) * h * kScreenWidth], &c.pixels[row * h * kScreenWidth],
                static_cast<size_t>(h) * kScreenWidth);
  }
  for (auto& cell : c.cells[lastRow - 1])
    cell = TextCell{' ', static_cast<uint8_t>(c.foreground), static_cast<uint8_t>(c.background)};
  std::memset(&c.pixels[(lastRow - 1) * h * kScreenWidth], shownColour(c.background),
              static_cast<size_t>(h) * kScreenWidth);
  c.dirty = true;
}

const uint8_t* framebuffer() { return consoleState().pixels; }

std::string textRowText(int row) {
  std::string text(kTextColumns, ' ');
  if (row < 1 || row > kTextRows) return text;
  for (int col = 0; col < kTextColumns; ++col) text[col] = consoleState().cells[row - 1][col].ch;
  return text;
}
