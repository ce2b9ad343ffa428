// The display probe and its fallbacks.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "base/app_state.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"

using StartupTest = HeadlessTest;

// The state is not reset between the cases, so each probe must set every value again. The numbers
// hang together: 25 rows of 14 pixels make 350 and 25 of 8 make 200, with the centre at half the
// height.
TEST_F(StartupTest, DisplayProbeFallsBack) {
  const struct {
    bool cga, mono;
    const char* adapter;
    float centreY;
    int rowHeight, height;
    bool twoColour;
  } cases[] = {
      {false, false, "EGA", 175, 14, 350, false},
      {true, false, "CGA", 100, 8, 200, false},
      {true, true, "CGA", 100, 8, 200, true},
  };
  for (const auto& c : cases) {
    consoleState().options.cga = c.cga;
    consoleState().options.mono = c.mono;
    probeDisplay();
    EXPECT_EQ(app.displayAdapter, c.adapter);
    EXPECT_FLOAT_EQ(app.screenCentreY, c.centreY);
    EXPECT_EQ(app.rowHeight, c.rowHeight);
    EXPECT_EQ(screenHeight(), c.height);
    EXPECT_EQ(app.twoColour, c.twoColour);
    // The scale is relative to the 350-line screen: 200 / 350 = 0.571429.
    EXPECT_NEAR(app.verticalScale, c.cga ? 0.571429f : 1.0f, 1e-6);
  }
}
