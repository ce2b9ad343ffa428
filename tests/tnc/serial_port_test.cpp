// The channel table: port texts, receive-buffer overflow, device faults and reopening (a pulled
// pseudo-terminal, a missing device), the TCP kind against a local server, and the modem-control
// register.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/error_trap.h"
#include "base/screen_frame.h"
#include "base/text.h"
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

TEST_F(SerialPortTest, TheWaitIsToldWhenAMissingDeviceIsTriedAgain) {
  EXPECT_GT(secondsToNextPortEvent(), 1e6);  // no port: nothing is ever due
  EXPECT_EQ(portOpen(kTncChannel, dir + "/no-such-tty", "9600"), 57);
  EXPECT_NEAR(secondsToNextPortEvent(), kReopenSeconds, 0.1);
  advanceVirtualClock(1);
  EXPECT_NEAR(secondsToNextPortEvent(), kReopenSeconds - 1, 0.1);
  advanceVirtualClock(kReopenSeconds);
  EXPECT_EQ(secondsToNextPortEvent(), 0);  // due: the next look at the port tries it
  bytesWaiting(kTncChannel);
  EXPECT_EQ(errorsOf(57), 2);
  EXPECT_NEAR(secondsToNextPortEvent(), kReopenSeconds, 0.1);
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

namespace {

int linesWith(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// Lets the loopback answer a connection being made, looking at the port as the main loop does.
void pumpTnc() {
  for (int i = 0; i < 20; ++i) {
    bytesWaiting(kTncChannel);
    usleep(2000);
  }
}

}  // namespace

// A network TNC whose server refuses: the reason goes to standard error once, not at every retry,
// and "open" only once a connection is really made.
TEST_F(SerialPortTest, ARefusedNetworkTncIsReportedOnceAndOpenOnlyWhenItConnects) {
  int port = 0;
  {
    TcpServer gone;  // a port nobody listens on any more
    port = gone.port();
  }
  testing::internal::CaptureStderr();
  ASSERT_EQ(portOpen(kTncChannel, "tcp:127.0.0.1:" + std::to_string(port), "9600"), 0);
  for (int retry = 0; retry < 10; ++retry) {
    pumpTnc();
    advanceVirtualClock(kReopenSeconds + 0.1);
  }
  pumpTnc();
  EXPECT_FALSE(portConnected(kTncChannel));
  EXPECT_EQ(portFault(kTncChannel).reason, "connection refused");
  EXPECT_GE(errorsOf(57), 5);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(linesWith(said, "Connection refused"), 1) << said;
  EXPECT_EQ(linesWith(said, "open"), 0) << said;

  testing::internal::CaptureStderr();
  TcpServer server(port);  // the server comes up
  advanceVirtualClock(kReopenSeconds + 0.1);
  pumpTnc();
  ASSERT_TRUE(server.accept());
  pumpTnc();
  EXPECT_TRUE(portConnected(kTncChannel));
  EXPECT_EQ(portFault(kTncChannel).reason, "");
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vexa: tcp:127.0.0.1:" + std::to_string(port) + " open again\n");
}

// A host given by name is looked up on a thread of its own: the open returns at once with the port
// not yet connected and no fault, bytes sent meanwhile wait for the connection, and a name that
// cannot be found becomes the port's fault only when the lookup says so.
TEST_F(SerialPortTest, AHostNameIsLookedUpWithoutHoldingTheProgramUp) {
  TcpServer server;
  ASSERT_EQ(portOpen(kTncChannel, "tcp:localhost:" + std::to_string(server.port()), "9600"), 0);
  EXPECT_FALSE(portConnected(kTncChannel));
  sendToTnc("MYCALL N0VEXA");
  for (int i = 0; i < 500 && !server.accept(10); ++i) bytesWaiting(kTncChannel);
  for (int i = 0; i < 100 && !portConnected(kTncChannel); ++i) pumpTnc();
  ASSERT_TRUE(portConnected(kTncChannel));
  EXPECT_EQ(server.receive(), "MYCALL N0VEXA\r");

  testing::internal::CaptureStderr();
  ASSERT_EQ(portOpen(kTncChannel, "tcp:no-such-host.invalid:8001", "9600"), 0);
  EXPECT_EQ(portFault(kTncChannel).reason, "") << "still being looked up";
  for (int i = 0; i < 1000 && portFault(kTncChannel).reason.empty(); ++i) pumpTnc();
  const std::string reason = portFault(kTncChannel).reason;
  EXPECT_TRUE(reason == "host not found" || reason == "name server not answering") << reason;
  EXPECT_FALSE(portConnected(kTncChannel));
  testing::internal::GetCapturedStderr();
}

// Why a port cannot be opened, in the few plain words row 1 shows.
TEST_F(SerialPortTest, APortThatCannotBeOpenedSaysWhyInPlainWords) {
  int refused = 0;
  {
    TcpServer gone;
    refused = gone.port();
  }
  writeFileLines(dir + "/capture.txt", {"W0DEMO>VEXA:x"});
  const struct {
    std::string portText;
    std::string port;
    std::string reason;
  } cases[] = {
      {dir + "/ttyUSB9", dir + "/ttyUSB9", "not found (unplugged?)"},
      {dir + "/capture.txt", dir + "/capture.txt", "not a serial device"},
      {"tcp:127.0.0.1:" + std::to_string(refused), "tcp:127.0.0.1:" + std::to_string(refused),
       "connection refused"},
      {"tcp:127.0.0.1", "tcp:127.0.0.1", "needs HOST:PORT"},
  };
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    portOpen(kTncChannel, c.portText, "9600");
    pumpTnc();
    EXPECT_TRUE(portDown(kTncChannel)) << c.portText;
    EXPECT_EQ(portFault(kTncChannel).port, c.port) << c.portText;
    EXPECT_EQ(portFault(kTncChannel).reason, c.reason) << c.portText;
  }
  testing::internal::GetCapturedStderr();
  portOpen(kTncChannel, "script", "9600");
  EXPECT_FALSE(portDown(kTncChannel));
  EXPECT_EQ(portFault(kTncChannel).reason, "");
}

namespace {

// Opens the far end's terminal as a user that may not: as root, as nobody (root may open anything)
// with the terminal given to the dialout group; otherwise the owner's own bits are taken away.
int openAsUserWithoutAccess(const std::string& path) {
  if (geteuid() != 0) {
    chmod(path.c_str(), 0060);
    return portOpen(kTncChannel, path, "9600");
  }
  const group* dialout = getgrnam("dialout");
  if (chown(path.c_str(), 0, dialout ? dialout->gr_gid : 20) != 0) return -1;
  chmod(path.c_str(), 0660);
  if (seteuid(65534) != 0) return -1;
  const int code = portOpen(kTncChannel, path, "9600");
  if (seteuid(0) != 0) std::abort();
  return code;
}

}  // namespace

// A TNC port the user may not open: row 1 names the port and says to join the device's group, left
// of the counter box, which keeps its countdowns; the digipeat check stays quiet while the port is
// down; once the port opens the notice goes.
TEST_F(SerialPortTest, APortTheUserMayNotOpenIsNamedOnRowOneWithTheGroupToJoin) {
  PtyPeer tnc;
  ASSERT_TRUE(tnc.open());
  testing::internal::CaptureStderr();
  ASSERT_EQ(openAsUserWithoutAccess(tnc.slavePath), 57);
  const std::string said = testing::internal::GetCapturedStderr();
  struct stat st {};
  ASSERT_EQ(stat(tnc.slavePath.c_str(), &st), 0);
  const std::string groupName = getgrgid(st.st_gid)->gr_name;
  EXPECT_EQ(portFault(kTncChannel).reason, "join group " + groupName);
  EXPECT_NE(said.find("Permission denied: the user must be in the device's group " + groupName),
            std::string::npos) << said;

  setErrorHandler(errorTrap);
  app.stampDigits = "151200";
  const float now = clockSeconds();
  app.beaconDue = now + 45;
  app.positDue = now + 130;
  app.lastTransmitTime = now - 13;  // the digipeat check is due
  app.ownHeardTime = now - 20;
  errorTrap(57);  // as the failed open reported it
  drawTopStatus();
  const std::string expected = tnc.slavePath + ": join group " + groupName;
  ASSERT_LE(expected.size(), 33u);
  EXPECT_EQ(screenRow(1).substr(16, 35), fitted(" " + expected, 35));
  EXPECT_EQ(screenRow(1).substr(51), "At 1200  ToGo:B45 P2m");
  EXPECT_EQ(getPoint(404, 3), 12) << "the counter box is whole";
  EXPECT_EQ(getPoint(131, 3), 12) << "the notice has its own box";
  EXPECT_EQ(screenRow(25), "") << "no digipeat warning for packets that never went out";
  EXPECT_EQ(statusLineText().substr(0, 11), "     | TNC ");

  chmod(tnc.slavePath.c_str(), 0666);
  advanceVirtualClock(kReopenSeconds + 0.1);
  testing::internal::CaptureStderr();
  bytesWaiting(kTncChannel);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(portConnected(kTncChannel));
  drawTopStatus();
  EXPECT_EQ(screenRow(1).substr(16, 35), std::string(35, ' '));
  EXPECT_EQ(getPoint(131, 3), 0);
  EXPECT_EQ(getPoint(404, 3), 12);
}
