// The channel table: port texts, receive-buffer overflow, device faults and reopening (a pulled
// pseudo-terminal, a missing device), the TCP kind against a local server, and the modem-control
// register.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "platform/console.h"
#include "platform/console_state.h"
#include "support/test_support.h"
#include "support/pty_peer.h"
#include "support/tcp_peer.h"
#include "tnc/tnc_line.h"

namespace {

std::vector<int> gErrors;
void collectError(int code) {
  gErrors.push_back(code);
  app.lastErrorCode = code;
}
int errorsOf(int code) { return static_cast<int>(std::count(gErrors.begin(), gErrors.end(), code)); }

bool watched(int count) { return static_cast<int>(consoleState().watched.size()) == count; }

}  // namespace

class SerialPortTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gErrors.clear();
    setErrorHandler(collectError);
    scriptInput(1).clear();
    scriptInput(2).clear();
    scriptOutput(1).clear();
    consoleState().watched.clear();
    app.tncPresent = true;
  }
  void TearDown() override {
    portClose(kTncChannel);
    portClose(kAuxChannel);
    HeadlessTest::TearDown();
  }
};

TEST_F(SerialPortTest, PortTextsNameTheirDevices) {
  unsetenv("VEXA_COM2");
  setComDevice(1, "");
  setComDevice(2, "");
  EXPECT_EQ(comDevicePath("COM1:"), "/dev/ttyS0");
  EXPECT_EQ(comDevicePath("com2:"), "/dev/ttyS1");
  setenv("VEXA_COM2", "/dev/ttyUSB3", 1);
  EXPECT_EQ(comDevicePath("COM2:"), "/dev/ttyUSB3");
  setComDevice(2, "/dev/ttyACM0");  // --com2 wins over the environment
  EXPECT_EQ(comDevicePath("COM2:"), "/dev/ttyACM0");
  setComDevice(2, "");
  unsetenv("VEXA_COM2");
  EXPECT_EQ(comDevicePath("/dev/serial/by-id/usb-tnc"), "/dev/serial/by-id/usb-tnc");
  EXPECT_EQ(comDevicePath("ttyUSB0"), "/dev/ttyUSB0");

  EXPECT_EQ(portOpen(kTncChannel, "NONE", "9600"), 0);
  EXPECT_EQ(portKind(kTncChannel), PortKind::None);
  sendToTnc("lost");  // no port: nothing anywhere
  EXPECT_EQ(scriptOutput(1), "");
  EXPECT_EQ(portOpen(kTncChannel, "sim:noecho", "9600"), 0);
  EXPECT_EQ(portKind(kTncChannel), PortKind::Sim);
  EXPECT_EQ(portOpen(kTncChannel, "tcp:127.0.0.1", "9600"), 57);  // no port number
  EXPECT_EQ(portKind(kTncChannel), PortKind::Tcp);
  EXPECT_EQ(errorsOf(57), 1);
  // A plain file is no serial device (reading it again at every retry would replay it forever).
  writeFileLines(dir + "/capture.txt", {"W0DEMO>VEXA:x"});
  EXPECT_EQ(portOpen(kTncChannel, dir + "/capture.txt", "9600"), 57);
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
}

TEST_F(SerialPortTest, AnOverflowingBufferKeepsTheNewestBytesAndReports69) {
  portOpen(kTncChannel, "script", "9600");
  portOpen(kAuxChannel, "script", "4800");
  std::string burst;
  for (int i = 0; i < 3000; ++i) burst += static_cast<char>('a' + i % 26);
  scriptInput(1) = burst;
  scriptInput(2) = burst;
  EXPECT_EQ(bytesWaiting(kTncChannel), kTncBufferSize);
  EXPECT_EQ(errorsOf(69), 1);
  EXPECT_EQ(readBytes(kTncChannel, kTncBufferSize), burst.substr(3000 - kTncBufferSize));
  EXPECT_EQ(bytesWaiting(kAuxChannel), kAuxBufferSize);
  EXPECT_EQ(errorsOf(69), 2);
  EXPECT_EQ(readBytes(kAuxChannel, 5000), burst.substr(3000 - kAuxBufferSize));
  scriptInput(1) = "ok";
  EXPECT_EQ(bytesWaiting(kTncChannel), 2);  // room again, no new report
  EXPECT_EQ(errorsOf(69), 1 + 1);
}

TEST_F(SerialPortTest, AMissingDeviceReports57AndIsTriedAgainOnlyEveryFewSeconds) {
  const std::string path = dir + "/no-such-tty";
  EXPECT_EQ(portOpen(kTncChannel, path, "9600"), 57);
  EXPECT_EQ(errorsOf(57), 1);
  EXPECT_FALSE(portConnected(kTncChannel));
  for (int i = 0; i < 50; ++i) {  // a busy main loop within the retry period: no new attempt
    EXPECT_EQ(bytesWaiting(kTncChannel), 0);
    sendToTnc("B E 0");
    advanceVirtualClock(0.05);
  }
  EXPECT_EQ(errorsOf(57), 1);
  advanceVirtualClock(1);
  bytesWaiting(kTncChannel);
  EXPECT_EQ(errorsOf(57), 2);  // the next attempt after kReopenSeconds, still missing
  EXPECT_TRUE(watched(0));
}

TEST_F(SerialPortTest, APulledTerminalIsClosedUnwatchedAndReopenedWhenItComesBack) {
  const std::string link = dir + "/ttyTNC";
  auto first = std::make_unique<PtyPeer>();
  ASSERT_TRUE(first->open());
  first->linkAs(link);
  ASSERT_EQ(portOpen(kTncChannel, link, "1200"), 0);
  EXPECT_TRUE(portConnected(kTncChannel));
  EXPECT_TRUE(watched(1));
  first->write("W0DEMO>VEXA:before\r");
  EXPECT_EQ(readTncLine(1), "W0DEMO>VEXA:before");

  first->closeMaster();  // the adapter is pulled
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
  EXPECT_EQ(errorsOf(57), 1);
  EXPECT_FALSE(portConnected(kTncChannel));
  EXPECT_TRUE(watched(0));  // a hung-up descriptor would wake every wait at once
  sendToTnc("while away");  // lost, without another report
  EXPECT_EQ(errorsOf(57), 1);

  auto second = std::make_unique<PtyPeer>();
  ASSERT_TRUE(second->open());
  second->linkAs(link);  // plugged in again, under the same name
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
  EXPECT_FALSE(portConnected(kTncChannel));  // not before the retry time
  advanceVirtualClock(kReopenSeconds + 0.1);
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
  EXPECT_TRUE(portConnected(kTncChannel));
  EXPECT_TRUE(watched(1));
  second->write("W0DEMO>VEXA:after\r\n");
  EXPECT_EQ(readTncLine(1), "W0DEMO>VEXA:after");
  sendToTnc("conv");
  EXPECT_EQ(second->readAll(), "conv\r");
  EXPECT_EQ(errorsOf(57), 1);
}

TEST_F(SerialPortTest, ATerminalHasAModemControlRegisterEvenWithoutModemLines) {
  PtyPeer tnc;
  ASSERT_TRUE(tnc.open());
  ASSERT_EQ(portOpen(kTncChannel, tnc.slavePath, "9600"), 0);
  EXPECT_EQ(readModemControl(kTncChannel), 3);  // DTR and RTS up after the open
  writeModemControl(kTncChannel, 2);
  EXPECT_EQ(readModemControl(kTncChannel), 2);
  writeModemControl(kTncChannel, 7);
  EXPECT_EQ(readModemControl(kTncChannel), 3);  // only the two bits exist
}

TEST_F(SerialPortTest, ATncBehindANetworkServerTalksBothWaysAndIsReconnected) {
  TcpServer server;
  const std::string text = "tcp:127.0.0.1:" + std::to_string(server.port());
  ASSERT_EQ(portOpen(kTncChannel, text, "9600"), 0);
  sendToTnc("\x03");  // written before the connection is made: queued, not lost
  sendToTnc("MYCALL N0VEXA");
  ASSERT_TRUE(server.accept());
  for (int i = 0; i < 100 && !portConnected(kTncChannel); ++i) {
    bytesWaiting(kTncChannel);
    usleep(10000);
  }
  ASSERT_TRUE(portConnected(kTncChannel));
  EXPECT_EQ(server.receive(), "\x03MYCALL N0VEXA\r");
  server.send("K0ROAM-9>VEXA:@151200/3857.40N/09513.50W>\r\n");
  std::string line;
  for (int i = 0; i < 100 && line.empty(); ++i) line = readTncLine(0.05f);
  EXPECT_EQ(line, "K0ROAM-9>VEXA:@151200/3857.40N/09513.50W>");

  server.closeClient();  // the server drops the connection
  for (int i = 0; i < 100 && portConnected(kTncChannel); ++i) {
    bytesWaiting(kTncChannel);
    usleep(10000);
  }
  EXPECT_FALSE(portConnected(kTncChannel));
  EXPECT_EQ(errorsOf(57), 1);
  advanceVirtualClock(kReopenSeconds + 0.1);
  bytesWaiting(kTncChannel);
  ASSERT_TRUE(server.accept());
  sendToTnc("conv");
  for (int i = 0; i < 100 && !portConnected(kTncChannel); ++i) {
    bytesWaiting(kTncChannel);
    usleep(10000);
  }
  EXPECT_EQ(server.receive(), "conv\r");
}
