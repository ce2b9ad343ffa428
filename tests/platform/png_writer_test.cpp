// Screenshots: pixels drawn on the in-memory screen come back from the PNG in the palette's
// colours, the 640 x 200 modes come out with doubled rows, and unwritable paths give their codes.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console_state.h"
#include "support/test_support.h"

namespace {

// A decoded screenshot held row by row from the top with no padding between rows, which is the
// layout readPicture asks libpng for.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes per pixel
  // Does no range check, so x and y must lie inside the picture. In a 640-wide picture, (5, 7)
  // starts at byte (7 * 640 + 5) * 3 = 13455.
  std::array<int, 3> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Decodes in two stages: the first reads the header, which gives the size for the buffer, and the
// second fills it. On false, picture may already hold a size and blank pixels.
bool readPicture(const std::string& path, Picture& picture) {
  png_image image{};
  // libpng refuses an image whose version is not set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Replaces the format found in the file, so that libpng converts to 3 bytes per pixel whatever
  // was stored. PNG_IMAGE_SIZE depends on it, so it must come before the resize.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// Widened to int to match what Picture::at returns, so the two compare directly and failures print
// as numbers.
std::array<int, 3> paletteColour(int index) {
  return {kPalette[index][0], kPalette[index][1], kPalette[index][2]};
}

class PngWriterTest : public HeadlessTest {};

TEST_F(PngWriterTest, EgaScreenKeepsEveryPixelColour) {
  ASSERT_EQ(setScreenMode(ScreenMode::Ega16), 0);
  setPoint(0, 0, 15);
  setPoint(639, 349, 4);
  setPoint(5, 7, 9);
  // Both ends are drawn: x = 115 is lit and x = 116 is not, as checked below.
  drawLine(100, 20, 115, 20, 2);
  // One pixel of each colour along row 300, so a swapped or shifted palette shows.
  for (int colour = 0; colour < 16; ++colour) setPoint(200 + colour, 300, colour);

  const std::string path = dir + "/screen.png";
  ASSERT_EQ(savePng(path), 0);
  Picture picture;
  ASSERT_TRUE(readPicture(path, picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 350);
  EXPECT_EQ(picture.at(0, 0), paletteColour(15));
  EXPECT_EQ(picture.at(639, 349), paletteColour(4));
  EXPECT_EQ(picture.at(5, 7), paletteColour(9));
  EXPECT_EQ(picture.at(7, 5), paletteColour(0));  // x and y not swapped
  EXPECT_EQ(picture.at(100, 20), paletteColour(2));
  EXPECT_EQ(picture.at(115, 20), paletteColour(2));
  EXPECT_EQ(picture.at(116, 20), paletteColour(0));
  EXPECT_EQ(picture.at(100, 21), paletteColour(0));
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(picture.at(200 + colour, 300), paletteColour(colour)) << "colour " << colour;
}

TEST_F(PngWriterTest, TwoHundredLineScreenIsWrittenWithDoubledRows) {
  ASSERT_EQ(setScreenMode(ScreenMode::Cga16), 0);
  setPoint(3, 0, 14);
  // The last pixel of the screen: row 199 must come out as rows 398 and 399.
  setPoint(639, 199, 12);
  setPoint(320, 100, 11);

  const std::string path = dir + "/cga.png";
  ASSERT_EQ(savePng(path), 0);
  Picture picture;
  ASSERT_TRUE(readPicture(path, picture));
  EXPECT_EQ(picture.width, 640);
  // Stops here on a wrong height, since at() would read past the end of a shorter picture.
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(picture.at(3, 0), paletteColour(14));
  EXPECT_EQ(picture.at(3, 1), paletteColour(14));
  EXPECT_EQ(picture.at(3, 2), paletteColour(0));
  // Picture row 199 comes from screen row 99, just above the point at row 100, which fills rows
  // 200 and 201.
  EXPECT_EQ(picture.at(320, 199), paletteColour(0));
  EXPECT_EQ(picture.at(320, 200), paletteColour(11));
  EXPECT_EQ(picture.at(320, 201), paletteColour(11));
  EXPECT_EQ(picture.at(320, 202), paletteColour(0));
  EXPECT_EQ(picture.at(639, 398), paletteColour(12));
  EXPECT_EQ(picture.at(639, 399), paletteColour(12));
}

TEST_F(PngWriterTest, MissingDirectoryGivesPathNotFound) {
  const std::string path = dir + "/NOSUCH/screen.png";
  // A missing parent directory has its own code, apart from the 64 of a bad name, and savePng does
  // not create it.
  EXPECT_EQ(savePng(path), 76);
  EXPECT_FALSE(std::filesystem::exists(dir + "/NOSUCH"));
}

TEST_F(PngWriterTest, UnwritableNameGivesBadFileName) {
  // The path names an existing directory: the directory is there, the file cannot be made.
  std::filesystem::create_directory(dir + "/taken");
  EXPECT_EQ(savePng(dir + "/taken"), 64);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken"));
  EXPECT_EQ(savePng(""), 64);
}

}  // namespace
