// Screenshots: encodes the in-memory screen as a paletted PNG with libpng and writes it through the
// one file writer. Called by the script runner's `png` step, the screen server's /screen.png, the
// tests and anything else that wants a picture of the screen; reads the framebuffer only and never
// touches the console state.
#include "platform/console_state.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The 640 x 200 modes have tall pixels on the display (4:3 screen), so their rows are written
// twice: a 640 x 400 picture has the shape the operator sees. 640 x 350 is written as it is.
int rowRepeat(int height) { return height == 200 ? 2 : 1; }

bool directoryMissing(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return false;
  std::error_code ec;
  return !std::filesystem::is_directory(parent, ec);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// Encodes the picture into `out`; false on any libpng error (libpng reports those by longjmp).
bool encodeImage(std::string& out, const uint8_t* pixels, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const int repeat = rowRepeat(height);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, kScreenWidth, height * repeat, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* rgb = shownPaletteColour(i);
    palette[i] = {rgb[0], rgb[1], rgb[2]};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Masked so a stray value above 15 cannot index past the palette (libpng would reject it).
    uint8_t row[kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x) row[x] = pixels[y * kScreenWidth + x] & 15;
    for (int r = 0; r < repeat; ++r) png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int savePng(const std::string& path) {
  if (path.empty()) return 64;
  if (directoryMissing(path)) return 76;
  std::string image;
  if (!encodeImage(image, framebuffer(), screenHeight())) return 64;
  const int error = replaceFile(path, image);
  if (error == ENOENT || error == ENOTDIR) return 76;
  return error ? 64 : 0;
}

std::string screenPng() {
  std::string image;
  if (!encodeImage(image, framebuffer(), screenHeight())) image.clear();
  return image;
}
