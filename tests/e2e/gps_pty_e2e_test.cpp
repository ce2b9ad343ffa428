// A GPS receiver on a real serial line: the test plays a receiver on a pseudo-terminal, sending
// its sentences once a second paced at 4800 baud, while the real program (on the real clock)
// reads them from the second port and puts the fix into its position packet.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/pty_peer.h"

using GpsPtyE2eTest = StationDirectoryTest;

namespace {

// A sentence with its checksum and line end.
std::string sentence(const std::string& body) {
  unsigned sum = 0;
  for (char ch : body) sum ^= static_cast<unsigned char>(ch);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// One second of a receiver's output, in the order a common receiver sends it.
std::string secondOfOutput(int second) {
  char time[16];
  std::snprintf(time, sizeof time, "1235%02d.000", second % 60);
  const std::string t = time;
  return sentence("GPGGA," + t + ",3512.3456,N,10643.2123,W,1,08,1.0,1620.5,M,-22.8,M,,0000") +
         sentence("GPGSA,A,3,04,05,09,12,17,24,25,29,,,,,1.8,1.0,1.5") +
         sentence("GPGSV,2,1,08,04,45,123,42,05,33,056,40,09,12,300,35,12,67,210,45") +
         sentence("GPGSV,2,2,08,17,21,080,38,24,10,150,30,25,55,270,44,29,05,010,25") +
         sentence("GPRMC," + t + ",A,3512.3456,N,10643.2123,W,0.13,309.62,150126,,,A") +
         sentence("GPVTG,309.62,T,,M,0.13,N,0.2,K,A");
}

}  // namespace

TEST_F(GpsPtyE2eTest, AReceiverAt4800BaudFeedsThePositionPacket) {
  std::vector<std::string> config = stationConfigLines("COM1:");
  config[17] = "-1 ";     // 18: a GPS on the second port
  config[18] = "COM2:";   // 19: replaced by --aux
  config[21] = "4800";    // 22
  config[26] = " 5 ";     // 27: refresh period
  config[27] = " 10 ";    // 28: transmit period
  writeFileLines(dir + "/CFIG62.VEX", config);

  PtyPeer gps;
  ASSERT_TRUE(gps.open());
  const std::string link = dir + "/ttyGPS";
  gps.linkAs(link);

  // 4800 baud is 480 characters a second: 48 every 100 ms.
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    for (int second = 0; !stop; ++second) {
      const auto start = std::chrono::steady_clock::now();
      const std::string bytes = secondOfOutput(second);
      for (size_t at = 0; at < bytes.size() && !stop; at += 48) {
        gps.write(bytes.substr(at, 48));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      std::this_thread::sleep_until(start + std::chrono::seconds(1));
    }
  });
  const auto run =
      runScript(dir, "wait 4\ntncraw cmd:\\r\\n\nwait 10\nsent\nkey P\nwait 0.5\nscreen\nquit\n",
                "--realtime --aux " + link);
  stop = true;
  receiver.join();

  // The own station stands at the fix, and its last position packet carries it.
  bool shown = false;
  for (const auto& dump : screenDumps(run.output))
    shown = shown || dump.find("3512.34N/10643.21W-") != std::string::npos;
  EXPECT_TRUE(shown) << run.output;
  std::string packet;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("> @", 0) == 0) packet = line;  // the last report sent
  EXPECT_NE(packet.find("3512.34N/10643.21W-"), std::string::npos) << run.output;
  EXPECT_NE(packet.find("/VEXA/"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitStatus, 0);
}
