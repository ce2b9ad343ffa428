// The screen as the served browsers have it, and the frames that bring them up to date: the cells
// that changed since the last frame, merged into rectangles, their palette indexes run-length
// coded. The screen server (screen_server.cpp) sends them; the page's script draws them.
//
// A frame is one binary message, numbers little-endian:
//   u8 1, u8 flags (1: a palette follows, 2: the whole screen), u16 width, u16 height (pixel rows
//   of the mode), [16 x r,g,b], u16 rectangle count, then per rectangle u16 x, y, w, h, u32 byte
//   count and the pixels row by row in runs: one byte per run, (length - 1) << 4 | palette index.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_state.h"

struct ScreenPicture {
  int height = 0;                                     // pixel rows; 0 = nothing taken yet
  uint8_t palette[16][3]{};                           // the colour each index is shown in
  uint8_t pixels[kMaxScreenHeight * kScreenWidth]{};  // palette indexes, 640 a row
};

// Copies what is on the screen now (pixels, mode height, shown palette) into picture.
void takePicture(ScreenPicture& picture);
// A frame holding the whole picture.
std::string fullFrame(const ScreenPicture& picture);
// A frame of what differs between `shown` and `now`; "" when nothing does. A new mode height
// makes it a whole-screen frame.
std::string changeFrame(const ScreenPicture& shown, const ScreenPicture& now);
