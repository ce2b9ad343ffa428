// The TNC terminal's exchanges with the TNC (entering, typed keys, the three ways out) and the
// second-port terminal, on the script's loopback ports. What the terminals show while they run is
// checked through the real program in tests/e2e.
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"
#include "tnc/tnc_terminal.h"

namespace {

const std::string kEnter = "\x03" "FLOW on\rBK off\rEcho ON\r";
const std::string kConnected = kEnter + "K\r";
const std::string kLeave = "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r";

}  // namespace

class TncTerminalTest : public HeadlessTncTest {
 protected:
  std::string sent(int channel = kTncChannel) {
    std::string s;
    s.swap(scriptOutput(channel));
    return s;
  }
};

TEST_F(TncTerminalTest, EntersAndLeavesByEachWay) {
  const struct {
    const char* banner;
    const char* keys;  // script key names, the last one leaving
    std::string sent;
  } cases[] = {
      {"*** CONNECTED to N5XYZ", "Esc", kConnected + kLeave},
      {"*** CONNECTED to N5XYZ", "Alt-X", kConnected},
      {"Entering CMD: mode...", "Esc", kEnter + kLeave},
      {"Entering CMD: mode...", "Alt-X", kEnter},
  };
  for (const auto& c : cases) {
    pressKey(c.keys);
    tncTerminal("T", c.banner);
    EXPECT_EQ(sent(), c.sent) << c.banner << " " << c.keys;
    EXPECT_EQ(screenRow(1), "VEXA HAS RESUMED PROCESSING...");
    EXPECT_FALSE(app.terminalActive);
  }
}

TEST_F(TncTerminalTest, KeysGoToTheTncAsTyped) {
  typeKeys("MYcall\r");
  pressKey("Backspace");
  pressKey("F3");  // no character: nothing is sent
  typeKeys("\x03");
  pressKey("Esc");
  tncTerminal("T", "Entering CMD: mode...");
  EXPECT_EQ(sent(), kEnter + "MYcall\r\b\x03" + kLeave);
}

TEST_F(TncTerminalTest, IdleLimitClosesItAsEscDoes) {
  app.tncBaud = "9600";  // the commands' pauses take under half a second
  for (const bool hf : {false, true}) {
    app.hfMode = hf;
    app.hfFactor = hf ? 2 : 1;
    const float start = clockSeconds();
    tncTerminal("T", "*** CONNECTED to N5XYZ");
    const float took = clockSeconds() - start;
    const float limit = hf ? 360 : 240;
    EXPECT_GE(took, limit) << hf;
    EXPECT_LT(took, limit + 1) << hf;
    EXPECT_EQ(sent(), kConnected + kLeave) << hf;
  }
}

TEST_F(TncTerminalTest, TheGpsTerminalGivesTheTncItsLineBack) {
  writeModemControl(kTncChannel, 2);  // the shared-port switch had DTR low
  pressKey("Esc");
  tncTerminal("T", "Entering CMD: mode...");
  EXPECT_EQ(readModemControl(kTncChannel), 3);
  pressKey("Esc");
  tncTerminal("G", "Entering HSP: mode...");
  EXPECT_EQ(readModemControl(kTncChannel), 3);
}

TEST_F(TncTerminalTest, WithoutATncOnlyTheMarkerIsSet) {
  app.tncPresent = false;
  pressKey("Esc");
  tncTerminal("T", "*** CONNECTED to N5XYZ");
  EXPECT_TRUE(app.terminalActive);
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(keyWaiting());  // the Esc was never read
}

TEST_F(TncTerminalTest, TheSecondPortTerminalSendsTypedLinesWithALineFeed) {
  portOpen(kAuxChannel, "script", "4800");
  pressKey("Esc");
  auxTerminal();
  EXPECT_EQ(screenRow(23), " COMM port not activated for that device...");
  EXPECT_TRUE(keyWaiting());
  readKey();

  app.wxOnAux = true;
  typeKeys("ab");
  pressKey("Backspace");
  typeKeys("c\rxy");
  pressKey("Up");
  pressKey("Esc");
  auxTerminal();
  EXPECT_EQ(sent(kAuxChannel), "ab\bc\r\nxy");
  EXPECT_EQ(sent(kTncChannel), "");
  EXPECT_EQ(screenRow(1), "Enter next VEXA command...");
}
