// Private to the platform layer: the in-memory screen, text grid, key queue, clock and the table of
// backend operations. The window and headless backends fill the table; the shared console code uses it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

constexpr int kMaxScreenHeight = 350;

// The operations that differ between the window and the headless run.
struct Backend {
  bool (*start)(const PlatformOptions& options);
  void (*stop)();
  // Waits at most `seconds` for ready(); see waitFor.
  bool (*waitFor)(double seconds, const std::function<bool()>& ready);
  // Seconds since 1970-01-01 00:00 of the local time zone (wall clock or virtual).
  double (*localNow)();
  void (*playTone)(int hertz, double ticks);
  int (*runShell)();
  void (*modeChanged)();  // the screen mode or size changed
};

// The text grid is the truth and the pixels follow it: printing changes a cell and marks it
// pending; its pixels are drawn when something needs them (the frame, a screenshot, a read of the
// pixels, or a graphics operation over the cell). How the pixels of each cell stand:
enum CellPixels : uint8_t {
  kCellShown = 0,     // exactly the cell's character, nothing drawn over it since
  kCellDrawnOver = 1, // the character with graphics drawn over it
  kCellPending = 2,   // not drawn yet: the character, then its deferred lines
  kCellBoxed = 3,     // exactly the character with its row's box over it (boxTextRow), nothing else
};

// A solid horizontal or vertical line (clipped to the screen) drawn over pending cells, kept to
// be drawn over them after their characters. Per text row: the pending cells it lies over (a
// print takes a cell from under it) and when it was last drawn there.
struct DeferredLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2; x1 == x2 or y1 == y2
  uint8_t colour = 0;
  uint64_t key = 0;                     // position and colour packed, to find the same line again
  uint64_t cells[kTextRows][2]{};       // bits of the cells of each row it lies over
  uint64_t drawnAt[kTextRows]{};        // the stamp it was last drawn over each row with
  uint64_t lastDrawn = 0;               // the latest of them: the least recently drawn line goes first
  uint32_t rows = 0;                    // bit r: it has lain over row r + 1
};
constexpr int kDeferredLines = 16;

// One byte per text cell, row by row: a plane of the text grid.
template <typename T>
using CellPlane = std::array<std::array<T, kTextColumns>, kTextRows>;
template <typename T>
constexpr CellPlane<T> filledPlane(T value) {
  CellPlane<T> plane{};
  for (auto& row : plane) row.fill(value);
  return plane;
}

// The text row (0-based) of each pixel row, for cells of a height.
constexpr std::array<uint8_t, kMaxScreenHeight> rowsOfPixels(int cellHeight) {
  std::array<uint8_t, kMaxScreenHeight> rows{};
  for (int y = 0; y < kMaxScreenHeight; ++y)
    rows[static_cast<size_t>(y)] = static_cast<uint8_t>(std::min(y / cellHeight, kTextRows - 1));
  return rows;
}

// What recordDrawing notes while the calls run: every pixel write in order (each write, whether
// or not it changes the pixel), the flood fills among them with the pixels each filled, and the
// rectangle of every point the calls reach or look at (lines and boxes by their corners, circles
// by their outlines and centres, points, fills by what they fill and the pixels around it).
// The recording screen's pixels before anything is drawn: no palette index.
constexpr uint8_t kBlankPixel = 0xFF;
struct DrawingLog {
  struct Write {
    uint32_t index = 0;  // y * kScreenWidth + x
    uint8_t value = 0;
  };
  struct Filled {
    uint32_t index = 0;
    bool overBlank = false;  // the drawing had not written the pixel before
  };
  struct Fill {
    size_t writesBefore = 0;  // the writes made before it
    int x = 0, y = 0, fillColour = 0, borderColour = 0;
    uint8_t fill = 0, border = 0;  // the colours as drawn
    size_t filledBegin = 0, filledEnd = 0;  // its pixels in `filled`
  };
  std::vector<Write> writes;
  std::vector<Fill> fills;
  std::vector<Filled> filled;
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);  // nothing yet
  int height = 0;  // the screen's pixel rows
  // A line reaching past the top or bottom edge is cut where it crosses the row beside the screen
  // and that point rounded to a pixel: the same pixel wherever the line is moved across the
  // screen, unless it lies halfway between two (a rounding error then decides). Set when a
  // rectangle reached (taken as a line from corner to corner, which covers every line) is cut so.
  bool cutHalfway = false;
  // Out of line, so that the drawing code around it stays small.
  [[gnu::noinline]] void write(int index, uint8_t value) { writes.push_back({static_cast<uint32_t>(index), value}); }
  void reach(int x1, int y1, int x2, int y2) {
    left = std::min({left, x1, x2});
    right = std::max({right, x1, x2});
    top = std::min({top, y1, y2});
    bottom = std::max({bottom, y1, y2});
    if (std::min(y1, y2) < -1 || std::max(y1, y2) > height) noteCut(x1, y1, x2, y2);
  }
  [[gnu::noinline]] void noteCut(int x1, int y1, int x2, int y2);
};


struct ConsoleState {
  const Backend* backend = nullptr;  // chosen by startPlatform
  PlatformOptions options;           // as given to startPlatform
  ErrorHandler errorHandler = nullptr;

  // screen
  ScreenMode mode = ScreenMode::Ega16;
  int height = 350;                                   // pixel rows of the mode
  uint8_t pixels[kMaxScreenHeight * kScreenWidth]{};  // palette indexes
  // The text grid: the last character printed in each cell and its colours.
  CellPlane<char> rowText = filledPlane(' ');
  CellPlane<uint8_t> cellForeground = filledPlane(uint8_t{15});
  CellPlane<uint8_t> cellBackground = filledPlane(uint8_t{0});
  uint8_t cellPixels[kTextRows][kTextColumns]{};      // CellPixels of each cell
  uint64_t pendingCells[kTextRows][2]{};              // bits of the pending cells of each row
  uint32_t pendingRows = 0;                           // bit r: row r + 1 holds pending cells
  uint64_t stamp = 0;                                 // counts the deferred lines drawn
  DeferredLine deferred[kDeferredLines];              // lines over pending cells, 0..deferredCount-1
  int deferredCount = 0;
  int deferredHint = 0;                               // the deferred line found last
  std::array<uint64_t, 256> linesSeen{};              // keys + 1 of lines drawn lately over pending cells
  uint32_t rowDeferred[kTextRows]{};                  // bit k: deferred line k lies over the row
  // The box around each whole text row (boxTextRow): its colour as shown, the pending cells it
  // waits for, and the stamp it was last drawn with (ordered among the deferred lines by it).
  uint8_t rowBoxColour[kTextRows]{};
  uint64_t rowBoxCells[kTextRows][2]{};
  uint64_t rowBoxStamp[kTextRows]{};
  std::array<uint8_t, kMaxScreenHeight> rowOfPixel = rowsOfPixels(14);  // text row (0-based) of each pixel row
  int cursorRow = 1, cursorColumn = 1;                // 1-based
  int foreground = 15, background = 0;
  bool dirty = true;  // the window needs a new frame
  uint32_t changedRows = ~0u;  // bit r: pixels of text row r + 1 changed since the last frame
  uint8_t palette[16][3]{};  // RGB shown for each index; the standard palette after a reset
  bool paletteChanged = false;  // an index is shown in another colour than the standard one

  // keyboard
  std::deque<std::string> keys;  // keys not yet read
  bool closeRequested = false;

  // clock
  double clockOffset = 0;  // seconds added to the backend's time (setClockTime)
  uint32_t randomState = 1;

  // sound
  std::deque<ToneRecord> tones;  // headless record of tones heard, at most kToneRecordLimit, oldest first
  long tonesDropped = 0;         // older tones let go from the record since the last takeRecordedTones

  // recordDrawing: what the drawing being recorded on this (scratch) screen does; null on the
  // real one.
  DrawingLog* recording = nullptr;

  // descriptors polled by the window backend
  std::vector<int> watched;
  bool batchPorts = false;  // the wait lets a port send on before it returns (waitForWork)
};

// Sound queued beyond this is dropped (both backends).
constexpr double kMaxQueuedToneSeconds = 60;
// A frequency nobody hears: the tone is a silence of its length.
inline bool toneIsSilent(int hertz) { return hertz <= 0 || hertz >= kSilentHertz; }

// Eight bytes of the grid or the pixels read or written at once (any alignment).
inline uint64_t load8(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(void* p, uint64_t v) { std::memcpy(p, &v, 8); }

// The one record, defined in platform.cpp; reached through consoleState().
extern ConsoleState gConsole;
// The screen drawn on: gConsole, or the scratch screen while recordDrawing records.
extern ConsoleState* gActiveConsole;
inline ConsoleState& consoleState() { return *gActiveConsole; }
// Adds a heard tone to the headless record, letting the oldest go when it is full.
void keepToneRecord(const ToneRecord& tone);
// Resets the screen, keys and clock offset (start-up and tests).
void resetConsoleState();
// Draws one character cell from the text grid into the pixels.
void renderCell(int row, int column);
// Draws a pending cell (row and column 0-based): its character, then the lines deferred over it.
void drawPendingCell(int row, int column);
// Draws every pending cell; afterwards no line is deferred.
void drawPendingCells();
inline bool cellPending(const ConsoleState& c, int row, int column) {
  return c.cellPixels[row][column] == kCellPending;
}
// Before pixel (x, y) on the screen is read or drawn over: its cell drawn when pending.
inline void preparePixel(ConsoleState& c, int x, int y) {
  const int row = c.rowOfPixel[y], column = x >> 3;
  if (c.cellPixels[row][column] == kCellPending) drawPendingCell(row, column);
}
// Pixels of text row `row` (0-based) changed: the next frame shows that row again.
inline void rowChanged(ConsoleState& c, int row) {
  c.changedRows |= 1u << row;
  c.dirty = true;
}
// Every pixel may have changed (a cleared screen, another palette, a window shown again).
inline void screenChanged(ConsoleState& c) {
  c.changedRows = ~0u;
  c.dirty = true;
}
// After pixel (x, y) was changed by a graphics operation.
inline void pixelDrawnOver(ConsoleState& c, int x, int y) {
  const int row = c.rowOfPixel[y];
  c.cellPixels[row][x >> 3] = kCellDrawnOver;
  rowChanged(c, row);
}
// A solid horizontal (y1 == y2) or vertical (x1 == x2) line, clipped to the screen, drawn the
// way the grid lets it: over pending cells it is deferred (defer true) or the cells are drawn
// first (defer false); elsewhere only pixels of another colour are written.
void drawStraightLine(int x1, int y1, int x2, int y2, uint8_t colour, bool defer);

extern const Backend kHeadlessBackend;
extern const Backend kWindowBackend;

// The key a name stands for, as the script runner's `key` and the served page send them: one
// character, or a name such as Enter, Esc, F5, PgUp, Ins, Ctrl-PgUp, Alt-S, Ctrl-C, Shift-Tab.
std::optional<std::string> keyFromName(const std::string& name);

// The screen as a PNG, the same bytes savePng writes ("" when libpng fails).
std::string screenPng();

// Fonts of the PC character set: 8 x 14 cells for 640 x 350, 8 x 8 for 640 x 200 (one byte per row,
// bit 7 leftmost).
extern const uint8_t kFont8x14[256][14];
extern const uint8_t kFont8x8[256][8];

// Seconds since 1970-01-01 00:00 of the local time zone on the real clock (the window backend's
// clock, and the headless one in --realtime runs).
double wallClockNow();

// Stop signals: both backends poll the wake descriptor (-1 until catchStopSignals) and return from
// a wait while a stop is pending (asked for and its handler not running yet).
int stopWakeDescriptor();
bool stopPending();

// The one file writer, on host paths; the file functions of console.h, the copy of shipped data and
// the screenshots all write through it. replaceFile writes the bytes to a temporary file of its own
// beside the target, gives it the old file's mode (a new file the umask's), syncs it and renames it
// over the target; a read-only target is refused with EACCES. `ownerOnly` gives it mode 0600
// instead, whatever the old file had (the temporary file has that mode from the start). writeNewFile
// makes a file that must not exist yet, syncs it and checks its size. Both return 0 or an errno
// value and leave nothing half-written behind.
int replaceFile(const std::string& path, std::string_view bytes, bool ownerOnly = false);
int writeNewFile(const std::string& path, std::string_view bytes);

// Days since 1970-01-01 to year, month, day and back (proleptic Gregorian).
void civilFromDays(long days, int& year, int& month, int& day);
long daysFromCivil(int year, int month, int day);
