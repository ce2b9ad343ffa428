// Frames of screen changes for the served browsers: change detection by text cell, rectangles,
// run-length coding. Pure functions over pictures; called by the screen server.
#include "platform/screen_frames.h"

#include <cstring>
#include <vector>

namespace {

// The page's drawFrame relies on these values: it drops any message whose first byte is not 1 and
// tests the flag bits 1 and 2 by number, so a change here needs the same change in the script.
constexpr uint8_t kFrameKind = 1;
constexpr uint8_t kWithPalette = 1, kWholeScreen = 2;

struct Rect {
  int x, y, w, h;
};

void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Both 350 / 14 and 200 / 8 give 25 text rows. The height has to be a whole multiple of the
// result, since cellChanged compares full cells and would otherwise read past the picture's last
// row.
int rowsPerCell(int height) { return height == 350 ? 14 : 8; }

// The pixels of one rectangle, row by row, in runs of up to 16 of one index.
void putRect(std::string& out, const ScreenPicture& picture, const Rect& r) {
  put16(out, r.x);
  put16(out, r.y);
  put16(out, r.w);
  put16(out, r.h);
  // The byte count is unknown until the runs are coded, so four zero bytes hold its place and are
  // overwritten at the end. An offset is kept, not a pointer, because the string may reallocate as
  // it grows.
  const size_t countAt = out.size();
  put32(out, 0);
  const size_t start = out.size();
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint8_t* row = picture.pixels + y * kScreenWidth + r.x;
    for (int x = 0; x < r.w;) {
      const uint8_t index = row[x] & 15;
      // A run stops at the rectangle's right edge, so each row starts a new one, and at 16 pixels,
      // the most that four bits can hold as length - 1. Sixteen pixels of index 7 become 0xF7, a
      // single one 0x07.
      int run = 1;
      while (run < 16 && x + run < r.w && (row[x + run] & 15) == index) ++run;
      out += static_cast<char>(((run - 1) << 4) | index);
      x += run;
    }
  }
  const uint32_t count = static_cast<uint32_t>(out.size() - start);
  for (int i = 0; i < 4; ++i) out[countAt + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

std::string frame(const ScreenPicture& picture, uint8_t flags, const std::vector<Rect>& rects) {
  std::string out;
  out += static_cast<char>(kFrameKind);
  out += static_cast<char>(flags);
  put16(out, kScreenWidth);
  put16(out, picture.height);
  // The page reads exactly 48 bytes here when the flag is set, so the flag and the palette must go
  // together or every later field is misread.
  if (flags & kWithPalette) out.append(reinterpret_cast<const char*>(picture.palette), sizeof picture.palette);
  put16(out, static_cast<int>(rects.size()));
  for (const Rect& r : rects) putRect(out, picture, r);
  return out;
}

// Compares one cell, 8 pixels wide, row by row and stops at the first difference. Row 2, column 3
// with 14-row cells starts at 2 * 14 * 640 + 24 = 17944.
bool cellChanged(const ScreenPicture& a, const ScreenPicture& b, int row, int column, int cellRows) {
  const size_t at = static_cast<size_t>(row) * cellRows * kScreenWidth + column * 8;
  for (int y = 0; y < cellRows; ++y)
    if (std::memcmp(a.pixels + at + y * kScreenWidth, b.pixels + at + y * kScreenWidth, 8) != 0) return true;
  return false;
}

}  // namespace

void takePicture(ScreenPicture& picture) {
  picture.height = screenHeight();
  for (int i = 0; i < 16; ++i) std::memcpy(picture.palette[i], shownPaletteColour(i), 3);
  // Only the rows of the current mode are copied; pixels beyond them keep whatever an earlier,
  // taller mode left, so comparisons must stay within height.
  std::memcpy(picture.pixels, framebuffer(), static_cast<size_t>(picture.height) * kScreenWidth);
}

std::string fullFrame(const ScreenPicture& picture) {
  return frame(picture, kWithPalette | kWholeScreen, {{0, 0, kScreenWidth, picture.height}});
}

std::string changeFrame(const ScreenPicture& shown, const ScreenPicture& now) {
  // Cell size and row count depend on the height, so pictures of different heights can't be
  // compared cell by cell. This also covers a default `shown` with height 0, which gets a full
  // frame.
  if (shown.height != now.height) return fullFrame(now);
  const size_t bytes = static_cast<size_t>(now.height) * kScreenWidth;
  const bool paletteChanged = std::memcmp(shown.palette, now.palette, sizeof now.palette) != 0;
  const bool pixelsChanged = std::memcmp(shown.pixels, now.pixels, bytes) != 0;
  if (!paletteChanged && !pixelsChanged) return "";

  // Runs of changed cells along each text row; a run below one of the same span grows it.
  std::vector<Rect> rects;
  const int cellRows = rowsPerCell(now.height);
  std::vector<size_t> above;  // rectangles that end at the top of this row
  // When only the palette changed, the loop is skipped and the frame carries zero rectangles; the
  // page then recolours the indexes it already holds.
  for (int row = 0; pixelsChanged && row * cellRows < now.height; ++row) {
    std::vector<size_t> here;
    for (int column = 0; column < kTextColumns;) {
      if (!cellChanged(shown, now, row, column, cellRows)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < kTextColumns && cellChanged(shown, now, row, end, cellRows)) ++end;
      const Rect run{column * 8, row * cellRows, (end - column) * 8, cellRows};
      bool grown = false;
      for (size_t i : above) {
        // Only an exact match of left edge and width grows a rectangle, so it never covers
        // unchanged cells. In the 350-row mode, columns 2 to 4 changed in rows 5 and 6 give x 16,
        // y 70, w 24, with h going from 14 to 28.
        if (rects[i].x == run.x && rects[i].w == run.w) {
          rects[i].h += cellRows;
          here.push_back(i);
          grown = true;
          break;
        }
      }
      if (!grown) {
        rects.push_back(run);
        here.push_back(rects.size() - 1);
      }
      column = end;
    }
    // A rectangle that did not grow in this row drops out here, so a later run of the same span
    // starts a new one instead of bridging the gap. Indexes are kept because push_back may move
    // the rectangles.
    above = std::move(here);
  }
  return frame(now, paletteChanged ? kWithPalette : 0, rects);
}
