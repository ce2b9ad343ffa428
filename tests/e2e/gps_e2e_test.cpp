// GPS input through the real program run headless: a GPS on the second port moves the own station
// and the next position packet carries it; a tracker's raw NMEA packet puts that station on the
// P-list; DGPS corrections reach the GPS while it feeds the station; a shared TNC port switches to
// the GPS and back after the fix; garbage on the second port neither crashes nor stalls it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

using GpsE2eTest = StationDirectoryTest;

namespace {

constexpr int kGpsOnAuxLine = 18;
constexpr int kSpmLine = 20;
constexpr int kHspLine = 21;
constexpr int kRefreshLine = 27;
constexpr int kTransmitLine = 28;
constexpr int kDgpsLine = 29;

bool screenShows(const std::string& output, const std::string& text) {
  for (const auto& dump : screenDumps(output))
    if (dump.find(text) != std::string::npos) return true;
  return false;
}

// The beacon exchange of the first transmit pass: the TNC answers the Ctrl-C with its prompt.
const char kTncPrompt[] = "wait 4\ntncraw cmd:\\r\\n\n";

}  // namespace

TEST_F(GpsE2eTest, AGpsOnTheSecondPortMovesTheOwnStationIntoTheNextPositionPacket) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}, {kRefreshLine, " 5 "}, {kTransmitLine, " 10 "}});
  const auto run = runScript(
      dir, std::string(kTncPrompt) +
               "wait 3\n"
               "aux $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n"
               "aux $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\n"
               "aux $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\n"
               "wait 20\nsent\nkey P\nwait 1\nscreen\nquit\n");
  // The beacon and the configured position go out before the GPS is heard; the next position
  // packet carries the fix.
  EXPECT_EQ(outputLinesStarting(run.output, "> @"),
            (std::vector<std::string>{
                "> @000000/VEXA 6.2a on line.", "> @000000/3500.00N/10600.00W-Home station",
                "> @151235z4807.03N/01131.00E-054/005/545.4 Altitude/VEXA/GGA FIX"}))
      << run.output;
  EXPECT_TRUE(screenShows(run.output, "4807.03N/01131.00E-054/005")) << run.output;
}

TEST_F(GpsE2eTest, ATrackersRawNmeaPacketPutsItOnThePositionList) {
  const auto run = runScript(
      dir, "wait 2\n"
           "tnc N0ABC-9>GPS,WIDE1-1:"
           "$GNRMC,123519.00,A,3512.3400,N,10643.2100,W,22.4,84.4,150126,,,A*53\n"
           "tnc N0XYZ>GPS:123456,3520.00,N,10630.00,W,1,08,0.9,1234.5,M\n"
           "wait 3\nkey P\nwait 1\nscreen\nkey L\nwait 1\nscreen\nquit\n");
  EXPECT_TRUE(screenShows(run.output, "N0ABC-9")) << run.output;
  EXPECT_TRUE(screenShows(run.output, "3512.34N/10643.21W>84./22./raw*/RMC Fix")) << run.output;
  EXPECT_TRUE(screenShows(run.output, "3520.00N/10630.00W/GGA/NUL/1234.5 Altitude/raw*/GGA FIX"))
      << run.output;
  // The LATEST list shows what the trackers sent, not "NEW".
  EXPECT_TRUE(screenShows(run.output, "$GNRMC,123519.00,A,3512.3400,N")) << run.output;
  EXPECT_TRUE(screenShows(run.output, "$GPGGA,123456,3520.00,N")) << run.output;
}

TEST_F(GpsE2eTest, DgpsCorrectionsReachTheGpsWhileItFeedsTheStation) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}, {kDgpsLine, "-1 "}});
  const auto run = runScript(
      dir, "wait 2\n"
           "aux $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n"
           "wait 1\n"
           "tnc N5XYZ>DGPS,RELAY*:correction one\n"
           "wait 1\nauxsent\nkey P\nwait 1\nscreen\nquit\n");
  EXPECT_EQ(outputLinesStarting(run.output, "aux> "), std::vector<std::string>{"aux> correction one"})
      << run.output;
  EXPECT_TRUE(screenShows(run.output, "4807.03N/01131.00E-084/022/VEXA/RMC Fix")) << run.output;
}

TEST_F(GpsE2eTest, TheSharedPortGoesToTheGpsAndBackToTheTncAfterTheFix) {
  writeStationConfig(dir, {{kSpmLine, "-1 "}, {kHspLine, "-1 "}, {kRefreshLine, " 30 "}});
  const auto run = runScript(
      dir, "wait 2\nmodem\n"
           "tnc $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n"
           "wait 0.3\nmodem\nwait 25\nmodem\nwait 5.5\nmodem\nkey P\nwait 1\nscreen\nquit\n");
  // DTR drops for the GPS soon after start-up and stays low for 2 s unless a fix comes: up with
  // RTS as soon as the fix is in, and down again only after the refresh period (30 s).
  EXPECT_EQ(outputLinesStarting(run.output, "modem"),
            (std::vector<std::string>{"modem DTR 0 RTS 1", "modem DTR 1 RTS 1", "modem DTR 1 RTS 1",
                                      "modem DTR 0 RTS 1"}))
      << run.output;
  EXPECT_TRUE(screenShows(run.output, "4807.03N/01131.00E-084/022/VEXA/RMC Fix")) << run.output;
}

TEST_F(GpsE2eTest, GarbageOnTheSecondPortNeitherCrashesNorStallsTheStation) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}, {kRefreshLine, " 5 "}});
  std::string script = "wait 1\n";
  const char* noise[] = {"auxraw \\x00\\xff\\xfe$GP",
                         "aux ,,,,*,$$$GPGGA,,,,,",
                         "auxraw \\r\\r\\r\\n",
                         "aux $GPRMC,123519,A,4807.0",
                         "auxraw xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                         "aux $GNGGA,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20*00"};
  for (int i = 0; i < 120; ++i) script += std::string(noise[i % 6]) + "\nwait 0.5\n";
  script += "aux $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n"
            "wait 8\nkey P\nwait 1\nscreen\nquit\n";
  const auto run = runScript(dir, script);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  // The station still reads its GPS after a minute of noise.
  EXPECT_TRUE(screenShows(run.output, "4807.03N/01131.00E-084/022/VEXA/RMC Fix")) << run.output;
}

TEST_F(GpsE2eTest, GpsOptionsLockTheClockToTheGpsAndWriteTheStreetMapFile) {
  writeStationConfig(dir, {{kGpsOnAuxLine, "-1 "}, {kRefreshLine, " 5 "}});
  const auto run = runScript(
      dir, std::string(kTncPrompt) + "wait 4\nkey Alt-S\nkey G\nkey T\nwait 5\nscreen\n"
           "key Alt-S\nkey G\nkey K\nwait 1\n"
           "aux $GPRMC,172012,A,3512.34,N,10643.21,W,000.0,000.0,150126,,*08\n"
           "wait 6\nscreen\nquit\n");
  const auto dumps = screenDumps(run.output);
  ASSERT_EQ(dumps.size(), 2u) << run.output;
  EXPECT_NE(dumpRow(dumps[0], 1).find("WAITING FOR NEXT GPS TIME..."), std::string::npos) << dumps[0];
  // The program's clock took the GPS minutes and seconds (12:00 became 12:20).
  EXPECT_NE(dumpRow(dumps[1], 1).find("At 1220"), std::string::npos) << dumps[1];
  EXPECT_EQ(dumpRow(dumps[1], 1).find("WAITING"), std::string::npos) << dumps[1];
  EXPECT_NE(readFileBytes(dir + "/STREETS.GPS").find(" 35.20567     -106.7202      Type- N0CALL  \r\n"),
            std::string::npos);
}
