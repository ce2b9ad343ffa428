// The KISS TNC through the channel table, against a loopback KISS server and a pseudo-terminal: the
// program's TNC-2 commands stay in the virtual TNC and only KISS frames reach the link; heard frames
// come back as monitor lines; a link that goes away is reported on row 1, retried after a growing
// pause, and the packets written meanwhile go out when it is back (or are reported as not sent);
// a text-mode port that hears KISS names the port text to use.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "files/config_file.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/ax25_frame.h"
#include "tnc/kiss_framing.h"
#include "tnc/kiss_notices.h"
#include "tnc/kiss_tnc.h"
#include "support/pty_peer.h"
#include "support/tcp_peer.h"
#include "tnc/tnc_control.h"
#include "tnc/tnc_line.h"

namespace {

std::vector<int> gErrors;
void collectError(int code) {
  gErrors.push_back(code);
  app.lastErrorCode = code;
}
int errorsOf(int code) { return static_cast<int>(std::count(gErrors.begin(), gErrors.end(), code)); }

// The KISS data frame of a packet as the program's own station sends it.
std::string frameOf(const TncFrame& frame) {
  std::string ax25, error;
  EXPECT_TRUE(encodeUiFrame(frame, ax25, error)) << error;
  return kissDataFrame(ax25);
}

std::string rowOneNotice() { return screenRow(1).size() > 59 ? screenRow(1).substr(59) : ""; }

}  // namespace

class KissTncTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gErrors.clear();
    setErrorHandler(collectError);
    app.tncPresent = true;
    app.tncBaud = "9600";
    app.myCall = "N0VEXA   ";
    app.unprotoPath = "RELAY,WIDE2-2";
  }
  void TearDown() override {
    portClose(kTncChannel);
    HeadlessTest::TearDown();
  }
  // Opens the KISS TCP port on the server and waits until the link is up.
  void connect(TcpServer& server) {
    ASSERT_EQ(portOpen(kTncChannel, "kisstcp:127.0.0.1:" + std::to_string(server.port()), "9600"), 0);
    ASSERT_TRUE(server.accept());
    pumpTncUntil([] { return portConnected(kTncChannel); });
    ASSERT_TRUE(portConnected(kTncChannel));
  }
  static std::string nextLine() {
    std::string line;
    for (int i = 0; i < 100 && line.empty(); ++i) line = readTncLine(0.05f);
    return line;
  }
};

TEST_F(KissTncTest, CommandsStayInTheTncAndPacketsGoOutAsFrames) {
  TcpServer server;
  connect(server);
  for (const bool special : {false, true}) {
    app.specialMode = special;
    initTnc();
    flushTncInput();
    EXPECT_EQ(server.receive(), "") << "a KISS port never gets the text of commands";
    sendToTnc("!3858.00N/09515.00W-PHG3130/home");
    const TncFrame expected{"N0VEXA", special ? "SPCL" : "VEXA", {"RELAY", "WIDE2-2"},
                            "!3858.00N/09515.00W-PHG3130/home"};
    EXPECT_EQ(server.receive(), frameOf(expected));
  }
  // The path reads back from the TNC in command mode as from a text-mode one.
  app.specialMode = false;
  initTnc();
  app.unprotoPath = "";
  sendToTnc("\x03");
  readUnprotoPath();
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE2-2");
  sendToTnc("conv");
  // Command mode before a beacon answers with its prompt.
  enterCommandMode();
  EXPECT_EQ(rowOneNotice().find("not respondng"), std::string::npos);
  EXPECT_EQ(server.receive(), "");
  EXPECT_EQ(errorsOf(57), 0);
}

TEST_F(KissTncTest, HeardFramesBecomeMonitorLinesAndNothingElseGetsThrough) {
  TcpServer server;
  connect(server);
  initTnc();
  flushTncInput();
  const std::string first = frameOf({"K0ROAM-9", "VEXA", {"RELAY"}, "@151200/3857.40N/09513.50W>moving"});
  // Text outside frames, a frame with a broken address field, a frame of another kind and a good
  // one with escapes, split across reads.
  server.send("W0TEXT>VEXA:not a frame\r\n");
  const std::string broken = kissDataFrame(std::string("\x82\xA0\xA4", 3) + "\x03\xF0x");
  const std::string wire = broken + std::string("\xC0\x01\x32\xC0", 4) + frameOf({"W0ABC", "VEXA", {}, "_\xC0" "x\xDBy"});
  server.send(wire.substr(0, 9));
  usleep(20000);
  bytesWaiting(kTncChannel);
  server.send(wire.substr(9));
  EXPECT_EQ(nextLine(), "W0ABC>VEXA:_\xC0" "x\xDBy");
  EXPECT_EQ(nextLine(), "");
  EXPECT_GE(kissTncOn(kTncChannel)->framesRefused, 1);

  // A frame in one-byte pieces.
  for (const char ch : first) {
    server.send(std::string(1, ch));
    bytesWaiting(kTncChannel);
  }
  EXPECT_EQ(nextLine(), "K0ROAM-9>VEXA,RELAY:@151200/3857.40N/09513.50W>moving");
}

TEST_F(KissTncTest, ALostLinkIsRetriedAfterAGrowingPauseAndHeldPacketsGoOutWhenItIsBack) {
  TcpServer server;
  connect(server);
  initTnc();
  const int port = server.port();

  // The TNC goes away.
  server.closeClient();
  server.stopListening();
  pumpTncUntil([] { return !portConnected(kTncChannel); });
  ASSERT_FALSE(portConnected(kTncChannel));
  EXPECT_EQ(errorsOf(57), 1);
  runTncFor(1.2);
  EXPECT_EQ(rowOneNotice(), " KISS TNC away");
  // Packets sent while it is away wait; the oldest beyond the held number are given up.
  for (int i = 1; i <= static_cast<int>(kKissHeldFrames) + 2; ++i) sendToTnc(">packet " + std::to_string(i));
  bytesWaiting(kTncChannel);
  EXPECT_EQ(rowOneNotice(), " TNC away,2 unsent");

  // Attempts at about 1, 3 and 7 s fail; the next comes 5 s later.
  runTncFor(6.2);
  server.listen(port);
  ASSERT_TRUE(server.listening());
  runTncFor(4.2);
  EXPECT_FALSE(server.accept(100)) << "tried again too early";
  runTncFor(0.8);
  ASSERT_TRUE(server.accept(1000));
  pumpTncUntil([] { return portConnected(kTncChannel); });
  ASSERT_TRUE(portConnected(kTncChannel));
  EXPECT_EQ(errorsOf(57), 1) << "failed attempts are not reported again";

  std::string expected;
  for (int i = 3; i <= static_cast<int>(kKissHeldFrames) + 2; ++i)
    expected += frameOf({"N0VEXA", "VEXA", {"RELAY", "WIDE2-2"}, ">packet " + std::to_string(i)});
  EXPECT_EQ(server.receive(), expected);
  EXPECT_EQ(rowOneNotice(), " TNC back,2 unsent");

  // Lost again at once: the first retry comes after the shortest pause again.
  server.closeClient();
  pumpTncUntil([] { return !portConnected(kTncChannel); });
  runTncFor(1.2);
  EXPECT_TRUE(server.accept(1000));
}

TEST_F(KissTncTest, APacketHeldTooLongIsGivenUpAndTheNoticeComesBackAfterTheStatusLine) {
  TcpServer server;
  const int port = server.port();
  server.stopListening();  // no TNC there from the start
  EXPECT_EQ(portOpen(kTncChannel, "kisstcp:127.0.0.1:" + std::to_string(port), "9600"), 0);
  initTnc();
  sendToTnc(">old news");
  runTncFor(2);
  EXPECT_EQ(rowOneNotice(), " KISS TNC away");
  printAt(1, 60, " ToGo:B3m P7        ");  // the top status line of a housekeeping pass
  runTncFor(0.1);
  EXPECT_EQ(rowOneNotice(), " KISS TNC away");
  runTncFor(kKissHeldSeconds);
  EXPECT_EQ(rowOneNotice(), " TNC away,1 unsent");
  server.listen(port);
  runTncFor(kKissLongestRetrySeconds + 0.2);
  ASSERT_TRUE(server.accept(1000));
  pumpTncUntil([] { return portConnected(kTncChannel); });
  EXPECT_EQ(server.receive(), "") << "a packet given up is not sent later";
}

TEST_F(KissTncTest, AKissTncOnASerialDevice) {
  PtyPeer tnc;
  ASSERT_TRUE(tnc.open());
  ASSERT_EQ(portOpen(kTncChannel, "kiss:" + tnc.slavePath + ":1200", "9600"), 0);
  EXPECT_EQ(portKind(kTncChannel), PortKind::KissDevice);
  termios t{};
  ASSERT_EQ(tcgetattr(tnc.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200)) << "the speed of the port text";
  initTnc();
  EXPECT_EQ(tnc.readAll(), "");
  sendToTnc(">status");
  EXPECT_EQ(tnc.readAll(), frameOf({"N0VEXA", "VEXA", {"RELAY", "WIDE2-2"}, ">status"}));
  flushTncInput();
  tnc.write(frameOf({"W0ABC-7", "VEXA", {"WIDE2-1"}, ">hi"}));
  EXPECT_EQ(nextLine(), "W0ABC-7>VEXA,WIDE2-1:>hi");
}

TEST_F(KissTncTest, PortTextsOfKissTncs) {
  unsetenv("VEXA_COM2");
  setComDevice(2, "");
  const struct {
    const char* text;
    PortKind kind;
    const char* label;
  } cases[] = {
      {"kisstcp:127.0.0.1", PortKind::KissTcp, "kisstcp:127.0.0.1:8001"},
      {"KISSTCP:localhost:9001", PortKind::KissTcp, "kisstcp:localhost:9001"},
      {"kisstcp:[::1]", PortKind::KissTcp, "kisstcp:[::1]:8001"},
      {"kisstcp:::1", PortKind::KissTcp, "kisstcp:[::1]:8001"},
      {"kisstcp:tnc.local:", PortKind::KissTcp, "kisstcp:tnc.local:8001"},
      {"kiss:/dev/no-such-tnc:1200", PortKind::KissDevice, "kiss:/dev/no-such-tnc"},
      {"kiss:/dev/no-such-tnc:", PortKind::KissDevice, "kiss:/dev/no-such-tnc"},
      {"kiss:COM2:", PortKind::KissDevice, "kiss:/dev/ttyS1"},
      {"kiss:COM2:4800", PortKind::KissDevice, "kiss:/dev/ttyS1"},
      {"Kiss:ttyACM7", PortKind::KissDevice, "kiss:/dev/ttyACM7"},
      {"tcp:127.0.0.1:1", PortKind::Tcp, "tcp:127.0.0.1:1"},
  };
  for (const auto& c : cases) {
    portOpen(kTncChannel, c.text, "9600");
    EXPECT_EQ(portKind(kTncChannel), c.kind) << c.text;
    EXPECT_EQ(portLabel(kTncChannel), c.label) << c.text;
    portClose(kTncChannel);
  }
  // The port text the KISS warning names for a text-mode port.
  EXPECT_EQ(kissPortTextFor("tcp:10.1.2.3:8001", "9600"), "kisstcp:10.1.2.3:8001");
  EXPECT_EQ(kissPortTextFor("COM1:", "9600"), "kiss:COM1:9600");
  EXPECT_EQ(kissPortTextFor("/dev/ttyUSB0", "1200"), "kiss:/dev/ttyUSB0:1200");
}

TEST_F(KissTncTest, ATextModePortThatHearsKissNamesThePortTextToUse) {
  TcpServer server;
  app.tncPort = "tcp:127.0.0.1:" + std::to_string(server.port());
  ASSERT_EQ(portOpen(kTncChannel, app.tncPort, "9600"), 0);
  ASSERT_TRUE(server.accept());
  // A text TNC's Latin-1 character is no KISS framing.
  server.send("W0ABC>VEXA:>Caf\xC0 open\r\n");
  EXPECT_EQ(nextLine(), "W0ABC>VEXA:>Caf\xC0 open");
  EXPECT_EQ(screenRow(1), "");
  server.send(frameOf({"W0ABC", "VEXA", {}, ">hi"}));
  nextLine();
  EXPECT_EQ(screenRow(1).substr(0, 51),
            "TNC speaks KISS? Use kisstcp:127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(KissTncTest, TheConfiguredPortTextOpensAKissTncAtStartUp) {
  TcpServer server;
  const std::string text = "kisstcp:127.0.0.1:" + std::to_string(server.port());
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines(text));
  app.configFileName = "\\CFIG62.VEX";
  readConfig();
  EXPECT_EQ(app.tncPort, text);
  app.tncIsAea = true;  // whatever the file says, the KISS TNC speaks as a TAPR-style one
  openPorts();
  EXPECT_EQ(portKind(kTncChannel), PortKind::KissTcp);
  EXPECT_FALSE(app.tncIsAea);
  ASSERT_TRUE(server.accept());
  const KissTnc* kiss = kissTncOn(kTncChannel);
  ASSERT_NE(kiss, nullptr);
  EXPECT_EQ(tncSetting(kiss->tnc, "MYCALL"), "N0CALL");
  EXPECT_EQ(tncSetting(kiss->tnc, "UNPROTO"), "VEXA VIA RELAY");
  EXPECT_FALSE(kiss->tnc.commandMode);
}

TEST_F(KissTncTest, SetupTTakesAnyPortText) {
  TcpServer server;
  app.tncPort = "sim:noecho";
  app.transmitEnabled = true;
  ASSERT_EQ(portOpen(kTncChannel, app.tncPort, "9600"), 0);
  const std::string text = "kisstcp:127.0.0.1:" + std::to_string(server.port());
  typeLine(text);
  setupTnc();
  EXPECT_EQ(app.tncPort, text);
  EXPECT_EQ(portKind(kTncChannel), PortKind::KissTcp);
  ASSERT_TRUE(server.accept());
  EXPECT_EQ(tncSetting(kissTncOn(kTncChannel)->tnc, "MYCALL"), "N0VEXA") << "initialised on the new port";
  EXPECT_FALSE(kissTncOn(kTncChannel)->tnc.commandMode);

  // Enter keeps the port and initialises the TNC again.
  sendToTnc("\x03");
  typeLine("");
  setupTnc();
  EXPECT_EQ(app.tncPort, text);
  EXPECT_EQ(portKind(kTncChannel), PortKind::KissTcp);
  EXPECT_FALSE(kissTncOn(kTncChannel)->tnc.commandMode);

  typeLine("none");
  setupTnc();
  EXPECT_FALSE(app.tncPresent);
  EXPECT_FALSE(app.transmitEnabled);
  EXPECT_EQ(app.tncPort, "NONE");
  EXPECT_EQ(portKind(kTncChannel), PortKind::None);
}

TEST_F(KissTncTest, GarbageFromTheRadioGivesOnlyWholeMonitorLines) {
  KissTnc kiss;
  kissStart(kiss, kTncChannel);
  kissWrite(kiss, "K\r");  // converse mode: heard lines come out at once
  kissTake(kiss);
  std::mt19937 random(20);
  const std::string good = frameOf({"K0ROAM-9", "VEXA", {"RELAY", "WIDE2-2"}, "@151200/3857.40N/09513.50W>x"});
  std::string output;
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = good;
    // Mutations of a real frame, and plain noise with FEND and FESC bytes in it.
    const int flips = static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    if (random() % 5 == 0) bytes = bytes.substr(0, random() % bytes.size());
    if (random() % 7 == 0) {
      bytes.clear();
      for (int n = static_cast<int>(random() % 400); n > 0; --n)
        bytes += static_cast<char>(random() % 3 == 0 ? 0xC0 + random() % 28 : random() % 256);
    }
    kissReceived(kiss, bytes);
    output += kissTake(kiss);
  }
  EXPECT_GT(kiss.framesHeard, 100);
  EXPECT_GT(kiss.framesRefused, 100);
  size_t start = 0, lines = 0;
  for (size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines) {
    const std::string line = output.substr(start, end - start);
    const size_t gt = line.find('>');
    EXPECT_TRUE(gt >= 1 && gt <= 9 && line.find(':', gt) != std::string::npos) << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }
  EXPECT_EQ(start, output.size()) << "every line ends in CR LF";
  EXPECT_EQ(lines, static_cast<size_t>(kiss.framesHeard));
}

TEST_F(KissTncTest, PacketsStillHeldWhenThePortClosesAreNamed) {
  TcpServer server;
  const int port = server.port();
  server.stopListening();
  portOpen(kTncChannel, "kisstcp:127.0.0.1:" + std::to_string(port), "9600");
  initTnc();
  sendToTnc(">never sent");
  testing::internal::CaptureStderr();
  portClose(kTncChannel);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("kisstcp:127.0.0.1:" + std::to_string(port) +
                        ": packet not sent (the port was closed): N0VEXA>VEXA,RELAY,WIDE2-2:>never sent"),
            std::string::npos)
      << errors;
}
