// The Morse sender: the code table, the element timing of whole texts as the tone queue plays them,
// the speed floor, and long texts that outlast the tone queue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/morse.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace {

using MorseTest = HeadlessTest;

// The tones of a text as (start in units, length in units) pairs; silences are not tones.
struct Heard {
  double start;
  double length;
  bool operator==(const Heard&) const = default;
};
std::vector<Heard> heardInUnits(double unitTicks) {
  std::vector<Heard> heard;
  const double unitSeconds = unitTicks / kTicksPerSecond;
  for (const ToneRecord& t : takeRecordedTones()) {
    EXPECT_EQ(t.hertz, 800);
    heard.push_back({std::round(t.start / unitSeconds * 1000) / 1000, t.ticks / unitTicks});
  }
  return heard;
}

TEST_F(MorseTest, CodeTableIsTheItuCodeInUnits) {
  const struct {
    char ch;
    const char* pattern;
  } cases[] = {
      {'A', "- ---"},  {'e', "-"},   {'Q', "--- --- - ---"},  {'0', "--- --- --- --- ---"},
      {'1', "- --- --- --- ---"},   {'/', "--- - - --- -"},  {'?', "- - --- --- - -"},
      {'=', "--- - - - ---"},       {'.', "- --- - --- - ---"},
      {',', "--- --- - - --- ---"}, {' ', "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch);
    ASSERT_TRUE(morsePattern(c.ch).has_value());
    EXPECT_EQ(*morsePattern(c.ch), c.pattern);
  }
  for (const char skipped : {'-', '(', '@', '\0', ']'}) EXPECT_FALSE(morsePattern(skipped)) << skipped;
}

TEST_F(MorseTest, EThenSpaceThenEPlaysToneThreeSilentElevenSilentTone) {
  app.cwSpeed = 15;  // one tick a unit
  const float before = clockSeconds();
  sendMorse("E E");
  // E: a tone unit and 3 silent; the space: 8 + 3 silent; E again.
  EXPECT_EQ(heardInUnits(1), (std::vector<Heard>{{0, 1}, {15, 1}}));
  // It returns once the last character's 3 silent units have played: 19 units.
  EXPECT_NEAR(clockSeconds() - before, 19 / kTicksPerSecond, 1.5 / kTicksPerSecond);
}

TEST_F(MorseTest, ElementsOfLettersAndSkippedCharacters) {
  app.cwSpeed = 15;
  // "a" is "- ---": tone units at 0, 2, 3, 4; then 3 silent units; "(" and "-" are skipped;
  // N "--- -" starts at unit 8.
  sendMorse("a(-N");
  EXPECT_EQ(heardInUnits(1), (std::vector<Heard>{{0, 1}, {2, 1}, {3, 1}, {4, 1},
                                                  {8, 1}, {9, 1}, {10, 1}, {12, 1}}));
}

TEST_F(MorseTest, UnitLengthFollowsTheSpeedWithAFloorOfFive) {
  const struct {
    float speed;
    double unitTicks;
    float speedAfter;
  } cases[] = {{20, 0.75, 20}, {15, 1, 15}, {5, 3, 5}, {3, 3, 5}, {0, 3, 5}, {-7, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    app.cwSpeed = c.speed;
    sendMorse("EE");
    EXPECT_EQ(app.cwSpeed, c.speedAfter);
    const auto tones = takeRecordedTones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_DOUBLE_EQ(tones[0].ticks, c.unitTicks);
    EXPECT_NEAR(tones[1].start - tones[0].start, 4 * c.unitTicks / kTicksPerSecond, 1e-4);
  }
}

TEST_F(MorseTest, ALongTextPlaysWholeAndEvenlyPastTheQueueLimit) {
  // 60 zeros at speed 5: 60 x 22 units of 3 ticks, over three minutes, more than the tone queue
  // takes at once. Every element is heard, each zero 22 units after the one before.
  app.cwSpeed = 5;
  sendMorse(std::string(60, '0'));
  const auto heard = heardInUnits(3);
  ASSERT_EQ(heard.size(), 60u * 15);
  for (size_t i = 0; i < heard.size(); ++i) {
    const double expected = static_cast<double>(i / 15 * 22 + (i % 15) / 3 * 4 + i % 3);
    ASSERT_EQ(heard[i].start, expected) << i;
  }
}

TEST_F(MorseTest, NoticeOnTheTopRowWhileSending) {
  sendMorse("E");
  EXPECT_EQ(screenRow(1).substr(59), " Paused - Sending CW");
  const uint8_t* pixels = framebuffer();
  EXPECT_EQ(pixels[404], 14);  // the box's top left corner
  EXPECT_EQ(pixels[639], 14);
}

}  // namespace
