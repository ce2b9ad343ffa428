// GPS and navigation receiver input: real NMEA sentences of the own receiver (second port, shared
// TNC port) and of other stations' trackers in, exact P-list records and own position out; the
// set-aside fix and its VTG, the GPS day and clock, headerless GGA bodies, ARNAV packets, the
// street-map file, and garbage that never crashes the reader.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "base/station_lists.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/projection.h"
#include "nav/gps_input.h"
#include "nav/time_stamp.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "platform/serial.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

namespace {

// Columns 1 to 10 hold the padded call, 11 to 17 the receive stamp, and the report starts at
// column 18 with its type. A case whose sentences must be rejected expects exactly this text back.
const std::string kHome = "N0CALL    151200 @151200/3500.00N/10600.00W-Home";

// Real sentences (the classic examples of the NMEA documentation and a multi-constellation
// receiver's forms), with their checksums.
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
// Holds an altitude but neither course nor speed, so a fix from it is set aside until a VTG
// completes it or the wait runs out.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// True course 054.7 and speed 005.5 knots appear in the records as 054/005: the fractions are cut
// off, not rounded.
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
// Brings a position only. The records made from it carry the station's own stamp 151200 rather
// than the 225444 of the sentence, and GLL/NUL in place of course and speed.
const std::string kGll = "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D";
// Has no position, so as a follower in the scripts it must leave the record as the sentence before
// it made it.
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39";
// The course field is empty, which gives NUL/NUL although a speed of 0.012 is present.
const std::string kGnRmc = "$GNRMC,123519.00,A,4807.03812,N,01131.00000,E,0.012,,230394,,,A*6E";
const std::string kGnGga = "$GNGGA,123519.00,4807.03812,N,01131.00000,E,1,12,0.58,545.4,M,46.9,M,,*4B";
// The magnetic course is empty. The expected records show VTG/ERR for it, while position and
// altitude still come from the GGA before it.
const std::string kGnVtg = "$GNVTG,054.7,T,,M,005.5,N,010.2,K,A*16";
const std::string kLoranGll = "$LCGLL,4728.31,N,12254.25,W,091342,A,*0D";

// Runs receiver input against a virtual clock and scripted ports, so waits of several seconds cost
// no real time and the records can be compared to the last character.
class GpsInputTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    buildTimeStamp();  // 2026-01-15 12:00: "151200"
    app.plist[0].assign(kHome);
    app.latestList[0].assign("N0CALL    151200 @151200/VEXA on line");
  }
  // The main loop as it runs for some seconds of virtual time.
  static void runFor(double seconds) {
    // Small steps let time-outs fall due between passes, as they do in a running program. The
    // clock moves after the pass, so the first pass still sees the time at which the test queued
    // its bytes.
    for (double t = 0; t < seconds; t += 0.05) {
      mainLoopPass();
      advanceVirtualClock(0.05);
    }
  }
  // Bytes appended to scriptInput(2) are what this port then delivers, so a test attaches the
  // receiver before it runs the loop.
  static void attachGps() {
    app.gpsOnAux = true;
    portOpen(kAuxChannel, "script", "4800");
  }
};

// The last line gets its line end too. A sentence that is cut short in a case is therefore a
// complete line with missing content, not a line still waiting for its rest.
std::string stream(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// ---- the own receiver on the second port ----

struct OwnCase {
  const char* name;
  std::vector<std::string> lines;  // what the receiver sends in one second
  std::string record;              // the own P-list record afterwards, right-trimmed
};

// The cases run from complete sentences through partial ones to rejected ones. A rejected sentence
// must leave the whole record alone, not just its position.
TEST_F(GpsInputTest, OwnReceiverSentencesGiveTheOwnRecord) {
  // From 123519 the record keeps 1235 and a z, behind the day 15 of the program clock; the
  // sentence's own date 230394 plays no part. 4807.038 is cut to 4807.03, where rounding would
  // give 4807.04.
  const std::string at = "N0CALL    151200 @151235z4807.03N/01131.00E-";
  // In the case with GGA before RMC, the RMC must also cancel the fix set aside. Stored later,
  // that fix would put GGA/NUL over the 084/022.
  const OwnCase cases[] = {
      {"RMC without checksum", {kRmc.substr(0, kRmc.size() - 3)}, at + "084/022/VEXA/RMC Fix"},
      {"RMC", {kRmc, kGsa}, at + "084/022/VEXA/RMC Fix"},
      {"GN RMC standing still: no course", {kGnRmc}, at + "NUL/NUL/VEXA/RMC Fix"},
      {"GGA completed by VTG", {kGga, kVtg, kGsa}, at + "054/005/545.4 Altitude/VEXA/GGA FIX"},
      {"GN GGA, GN VTG without the magnetic course", {kGnGga, kGnVtg, kGsa},
       at + "VTG/ERR/545.4 Altitude/VEXA/GGA FIX"},
      {"GGA alone, stored after 2 s", {kGga, kGsa}, at + "GGA/NUL/545.4 Altitude/VEXA/GGA FIX"},
      {"short GGA ending after the fix quality",
       {"$GPGGA,123519,4807.038,N,01131.000,E,1", kGsa}, at + "GGA/NUL/VEXA/PACCOMM 3.1 GGA"},
      {"GGA without fix quality 1", {"$GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,", kGsa},
       at + "GGA/NUL/VEXA/Last gps fix"},
      {"GLL", {kGll, kGsa}, "N0CALL    151200 @151200/4916.45N/12311.12W-GLL/NUL/VEXA/Last NMEA fix"},
      {"GN GLL", {"$GNGLL,4807.03812,N,01131.00000,E,123519.00,A,A*7B", kGsa},
       "N0CALL    151200 @151200/4807.03N/01131.00E-GLL/NUL/VEXA/Last NMEA fix"},
      {"LORAN-C GLL", {kLoranGll, kGsa},
       "N0CALL    151200 @151200/4728.31N/12254.25W-GLL/NUL/VEXA/Last LORAN fix"},
      {"GGA then RMC of the same second: the RMC stays", {kGga, kGsa, kRmc},
       at + "084/022/VEXA/RMC Fix"},
      {"bad checksum", {kRmc.substr(0, kRmc.size() - 1) + "B", kGsa}, kHome},
      {"cut short", {"$GPRMC,123519,A,4807.0", kGsa}, kHome},
      {"cut short in the checksum", {kRmc.substr(0, kRmc.size() - 1), kGsa}, kHome},
      {"no valid fix (RMC status V)", {"$GPRMC,123519,V,,,,,,,230394,,,N*51", kGsa}, kHome},
      {"GGA without a position", {"$GNGGA,123519.00,,,,,0,00,99.99,,,,,,*75", kGsa}, kHome},
      {"garbage", {"\x01\xff NOISE $$$,,,* ,N,,E", "GPRMC,123519,A", kGsa + kGsa}, kHome},
  };
  for (const OwnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case uses the SetUp the test framework has already run. Later cases run the pair
    // by hand, so each starts from a fresh state and the framework's final TearDown still matches
    // a SetUp.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    attachGps();
    scriptInput(2) = stream(c.lines);
    // Longer than the 2 s a lone GGA waits for its VTG, so a fix set aside has been stored by the
    // time of the checks.
    runFor(3);
    EXPECT_EQ(app.plist[0].trimmed(), c.record);
    EXPECT_EQ(app.plistCount, 0);  // the own receiver adds no entry
    // An index of -1 means no fix is set aside; 0 would be the own station's entry.
    EXPECT_EQ(app.pendingIndex, -1);
    EXPECT_EQ(app.gpsPendingTime, 0);
  }
}

TEST_F(GpsInputTest, BadPositionFieldsAreShownOnTheTopLine) {
  attachGps();
  // The latitude is empty while its hemisphere and the longitude are there. With no checksum on
  // the line, it is the position check that has to catch this.
  scriptInput(2) = stream({"$GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", kGsa});
  runFor(1);
  EXPECT_NE(screenRow(1).find(" BAD NMEA L/L: "), std::string::npos) << screenRow(1);
  EXPECT_EQ(app.plist[0].trimmed(), kHome);
}

TEST_F(GpsInputTest, AltitudeStaysFromTheLastGgaThatHadOne) {
  attachGps();
  scriptInput(2) = stream({kGga, kGsa});
  runFor(3);
  // A fix sets the poll time to its own moment. Moving it back 31 s makes the receiver due again
  // without running the loop that long.
  app.auxPollTime = clockSeconds() - 31;
  // The altitude field is empty, so the 545.4 expected below must come from the first GGA. The
  // stamp stays 1235z because only the second has changed.
  scriptInput(2) = stream({"$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,", kGsa});
  runFor(3);
  EXPECT_EQ(app.plist[0].trimmed(),
            "N0CALL    151200 @151235z4807.03N/01131.00E-GGA/NUL/545.4 Altitude/VEXA/GGA FIX");
}

TEST_F(GpsInputTest, AVtgMoreThanThreeSecondsLateLeavesTheFixWithItsPlaceholder) {
  // The second argument is the index at which the sentence starts: 1 here, behind the line feed,
  // and 0 where a test passes the bare sentence.
  handleNmeaSentence("\n" + kGga, 1, recordKey(app.plist[0]), kOwnReceiverMark);
  EXPECT_EQ(app.pendingIndex, 0);
  EXPECT_EQ(app.plist[0].trimmed(), kHome);  // set aside, not stored yet
  // Only the clock moves and no loop pass runs, so the fix is still set aside when the late VTG
  // arrives.
  advanceVirtualClock(3.5);
  handleNmeaSentence("\n" + kVtg, 1, recordKey(app.plist[0]), kOwnReceiverMark);
  EXPECT_EQ(app.plist[0].trimmed(), kHome);
  // Stores the fix by hand, as no loop runs here. The placeholder GGA/NUL shows that the late
  // 054/005 was not taken.
  storePendingFix();
  EXPECT_EQ(app.plist[0].trimmed(),
            "N0CALL    151200 @151235z4807.03N/01131.00E-GGA/NUL/545.4 Altitude/VEXA/GGA FIX");
}

TEST_F(GpsInputTest, AVtgOfAnotherStationLeavesTheOwnFixSetAside) {
  handleNmeaSentence("\n" + kGga, 1, recordKey(app.plist[0]), kOwnReceiverMark);
  // The course arrives under the call N0ABC while the fix belongs to the own key. Matching on time
  // alone would give this station the tracker's 054/005.
  processMonitorLine("N0ABC>GPS:" + kVtg);  // a tracker's course, not ours
  EXPECT_EQ(app.pendingIndex, 0);
  runFor(2.5);
  EXPECT_EQ(app.plist[0].trimmed(),
            "N0CALL    151200 @151235z4807.03N/01131.00E-GGA/NUL/545.4 Altitude/VEXA/GGA FIX");
}

TEST_F(GpsInputTest, AFixClearsTheNewUserMarkAndSetsThePollTime) {
  attachGps();
  app.newUser = true;
  app.auxPollTime = 0;
  scriptInput(2) = stream({kRmc});
  runFor(0.5);
  EXPECT_FALSE(app.newUser);
  // The clock counts seconds from midnight, so noon is 43200. Anything above 43199 shows that the
  // fix replaced the 0 set above.
  EXPECT_GT(app.auxPollTime, 43199);
  // Lines that hold no sentence are read and dropped: nothing is left for the loop to spin on.
  app.auxPollTime = 0;
  // Twelve lines of 42 bytes make 504 bytes. After a single pass less than one line may be left,
  // and the loop must see no more work.
  std::string noise;
  for (int i = 0; i < 12; ++i) noise += std::string(40, 'x') + "\r\n";
  scriptInput(2) = noise;
  mainLoopPass();
  EXPECT_LT(bytesWaiting(kAuxChannel), 40);
  EXPECT_FALSE(passHasWork());
}

TEST_F(GpsInputTest, TheOwnFixMovesTheOwnStationOnTheMap) {
  // The other tests need no map, but here the symbol is looked for on a drawn one, so the test
  // stops at once if no map files were copied.
  ASSERT_GT(copyDefaultMapSet(defaultMapSetDirectory()).copied, 0);
  app.myCall = "N0CALL   ";
  readMapList();
  app.mapView = MapView{35, 106, 64};
  redrawMap();
  ASSERT_EQ(app.currentScreen, "MAP");
  // White pixels of the symbol near a position.
  auto pixelsNear = [](float lat, float lon) {
    // Goes through the same projection as the drawing, so the place searched follows the map view.
    // The loops below count the white pixels in a square of 13 by 13 around it.
    const int x = mapPixel(lonToX(lon)), y = mapPixel(latToY(lat));
    int n = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) n += getPoint(x + dx, y + dy) == 15;
    return n;
  };
  // West is positive inside the program: 10620.000,W becomes 106 + 20/60 = 106.333.
  const float lat = 35 + 10 / 60.0f, lon = 106 + 20 / 60.0f;
  // The spot must be empty beforehand, or the count after the fix would prove nothing.
  EXPECT_EQ(pixelsNear(lat, lon), 0);
  attachGps();
  scriptInput(2) = stream({"$GPRMC,123519,A,3510.000,N,10620.000,W,000.0,000.0,150126,,*01"});
  // One second is enough because an RMC brings its own course and speed and is stored without the
  // wait of a GGA.
  runFor(1);
  EXPECT_EQ(plistPositionText(app.plist[0]), "3510.00N/10620.00W");
  EXPECT_GT(pixelsNear(lat, lon), 4);
}

// ---- the GPS day and the program clock ----

TEST_F(GpsInputTest, GpsDayFollowsTheUtcDateOfALocalClock) {
  // The sentence has the same date, 010226, in every case while the expected days differ: the day
  // is worked out from the program clock and the zone. At 21:00 on 31 January in zone -5 it is
  // 02:00 UTC on the 1st, hence 010200z.
  const struct {
    const char* clock;
    float zone;
    bool utcClock;
    const char* time;     // UTC HHMMSS of the sentence
    const char* stamp;    // record columns 18-25
  } cases[] = {
      {"2026-01-31 21:00:00", -5, false, "020000", "@010200z"},  // the day rolls over the month
      {"2026-04-30 21:00:00", -5, false, "020000", "@010200z"},  // a month of 30 days
      {"2024-02-28 21:00:00", -5, false, "020000", "@290200z"},  // a leap year's February
      {"2026-01-15 21:00:00", -5, false, "020000", "@160200z"},
      {"2026-01-15 13:00:00", -5, false, "180000", "@151800z"},
      {"2026-01-16 02:00:00", -5, true, "020000", "@160200z"},   // a UTC clock needs nothing
      {"2026-01-15 03:00:00", 2, false, "010000", "@150100z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    setVirtualClock(c.clock);
    app.timeZoneHours = c.zone;
    app.clockIsUtc = c.utcClock;
    // SetUp built the stamp for 15 January. It has to be rebuilt after the clock, zone and UTC
    // flag change.
    buildTimeStamp();
    handleNmeaSentence("$GPRMC," + std::string(c.time) + ",A,3512.34,N,10643.21,W,000.0,000.0,010226,,",
                       0, recordKey(app.plist[0]), kOwnReceiverMark);
    EXPECT_EQ(col(app.plist[0], 18, 25), c.stamp);
  }
}

TEST_F(GpsInputTest, TimeSyncTakesTheGpsMinutesInTheNearestHourOnce) {
  // Only minutes and seconds are taken from the sentence. With the clock at 12:00:00, 59:58 could
  // mean 11:59:58 or 12:59:58; the first is 2 s away and wins. The GPS hour, 17 here, is not
  // copied.
  const struct {
    const char* clock;
    const char* gps;
    const char* after;
  } cases[] = {
      {"2026-01-15 12:00:00", "175958", "11:59:58"},  // a clock 2 s fast across the hour
      {"2026-01-15 12:59:50", "180005", "13:00:05"},  // 15 s slow across the hour
      {"2026-01-15 12:30:00", "173012", "12:30:12"},
      {"2026-01-15 00:00:01", "045959", "23:59:59"},  // back across midnight
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    setVirtualClock(c.clock);
    // Set again for each case because a successful sync clears it.
    app.gpsTimeSync = true;
    handleNmeaSentence("$GPRMC," + std::string(c.gps) + ",A,3512.34,N,10643.21,W,000.0,000.0,150126,,",
                       0, recordKey(app.plist[0]), kOwnReceiverMark);
    EXPECT_EQ(timeText(), c.after);
    EXPECT_FALSE(app.gpsTimeSync);
    EXPECT_NE(screenRow(1).find(" * PC now locked to GPS mins *"), std::string::npos);
    // Once only: the next sentence leaves the clock alone.
    const std::string before = timeText();
    // Its 30:00 differs from the minutes and seconds of every clock reached above, so a second
    // sync would show.
    handleNmeaSentence("$GPRMC,003000,A,3512.34,N,10643.21,W,000.0,000.0,150126,,", 0,
                       recordKey(app.plist[0]), kOwnReceiverMark);
    EXPECT_EQ(timeText(), before);
  }
}

// ---- the shared TNC port ----

class SharedPortTest : public GpsInputTest {
 protected:
  // The base SetUp runs first, as it resets the state that these settings then add to. Bytes in
  // scriptInput(1) arrive on this port.
  void SetUp() override {
    GpsInputTest::SetUp();
    app.tncPresent = true;
    portOpen(kTncChannel, "script", "9600");
  }
};

TEST_F(SharedPortTest, SinglePortSentencesAmongMonitorLinesMoveTheOwnStation) {
  app.spmMode = true;
  // The VTG directly follows the GGA, so the fix is complete within one call and no time has to
  // pass. The packets on both sides check that the sentences swallow no monitor line.
  scriptInput(1) = stream({"N0ABC>VEXA:Hello", kGga, kVtg, "N0XYZ>VEXA:After the GPS"});
  receiveMonitorLines();
  EXPECT_EQ(app.plist[0].trimmed(),
            "N0CALL    151200 @151235z4807.03N/01131.00E-054/005/545.4 Altitude/VEXA/GGA FIX");
  EXPECT_EQ(latestOf("N0ABC"), "Hello");
  EXPECT_EQ(latestOf("N0XYZ"), "After the GPS");
  EXPECT_EQ(readModemControl(kTncChannel), 3);  // no switching in single-port mode
}

TEST_F(SharedPortTest, AFixGivesTheSharedPortBackToTheTncAndDropsTheRestOfTheGpsOutput) {
  app.hspMode = app.spmMode = true;
  app.tncModemControlAddress = 1020;
  // Of the two lines, 1 is DTR and 2 is RTS; 3 means both are up and the TNC has the port.
  writeModemControl(kTncChannel, 2);  // DTR low: the GPS is on the port
  // The drop is dated now, so the 2 s time-out cannot have expired. If the port goes back to the
  // TNC, the fix did it.
  app.dtrDropTime = clockSeconds();
  scriptInput(1) = stream({kGsa, kRmc, kGga, kGsa});
  receiveMonitorLines();
  EXPECT_EQ(readModemControl(kTncChannel), 3);  // DTR and RTS up at once, not after 2 s
  EXPECT_NEAR(app.auxPollTime, clockSeconds(), 0.5);
  EXPECT_EQ(app.plist[0].trimmed(), "N0CALL    151200 @151235z4807.03N/01131.00E-084/022/VEXA/RMC Fix");
  // Leftover GPS output could sit in two places, unread in the port or as a partial line in the
  // buffer. Either would run into the next TNC line.
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
  EXPECT_TRUE(app.tncLineBuffer.empty());
  EXPECT_EQ(app.pendingIndex, -1);  // the GGA behind the fix was thrown away
}

// ---- trackers: raw NMEA in packets ----

struct TrackerCase {
  const char* name;
  std::vector<std::string> lines;  // monitor lines
  const char* key;
  std::string record;   // the station's P-list record 2 s later, right-trimmed, or "(none)"
  std::string latest;   // its LATEST text
  const char* tag;      // the last line's tag
};

// The sender's call comes from the packet header, and a VTG on a line without a header completes
// the fix of the packet before it. LATEST keeps the raw sentence even when it gives no position,
// but a sentence does not replace a status text.
TEST_F(GpsInputTest, TrackerSentencesGiveTheSendersRecord) {
  // Without its $GPGGA the sentence has to be recognised by its form. The LATEST text expected for
  // it has the header put back in front.
  const std::string gnGgaBody = "123519.00,4807.0381,N,01131.0000,E,1,12,0.58,545.4,M,46.9,M,,";
  const TrackerCase cases[] = {
      {"RMC", {"N0ABC-9>GPS,WIDE1-1:" + kRmc}, "N0ABC-9",
       "N0ABC-9   151200 @151235z4807.03N/01131.00E>084/022/raw*/RMC Fix", kRmc, "RMC:"},
      {"GN RMC", {"N0ABC-7>GPS:" + kGnRmc}, "N0ABC-7",
       "N0ABC-7   151200 @151235z4807.03N/01131.00E'NUL/NUL/raw*/RMC Fix", kGnRmc, "RMC:"},
      {"GGA alone", {"N0ABC>GPS:" + kGnGga}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/GGA/NUL/545.4 Altitude/raw*/GGA FIX", kGnGga,
       "GGA:"},
      {"GGA and the VTG on the line after it", {"N0ABC>GPS:" + kGga, kVtg}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/054/005/545.4 Altitude/raw*/GGA FIX", kGga,
       "LN2:"},
      {"GN VTG on its own line", {"N0ABC>GPS:" + kGnGga, kGnVtg}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/VTG/ERR/545.4 Altitude/raw*/GGA FIX", kGnGga,
       "LN2:"},
      {"GGA body without its header", {"N0ABC>GPS:123456,3512.34,N,10643.21,W,1,08,0.9,1234.5,M"},
       "N0ABC", "N0ABC     151200 @151234z3512.34N/10643.21W/GGA/NUL/1234.5 Altitude/raw*/GGA FIX",
       "$GPGGA,123456,3512.34,N,10643.21,W,1,08,0.9,1234.5,M", "GGA:"},
      {"GGA body with decimal seconds", {"N0ABC>GPS:" + gnGgaBody}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/GGA/NUL/545.4 Altitude/raw*/GGA FIX",
       "$GPGGA," + gnGgaBody, "GGA:"},
      {"a status text stays", {"N0ABC>VEXA:Tracker on the road", "N0ABC>GPS:" + kRmc}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/084/022/raw*/RMC Fix", "Tracker on the road",
       "RMC:"},
      {"the latest sentence replaces the last", {"N0ABC>GPS:" + kGll, "N0ABC>GPS:" + kRmc}, "N0ABC",
       "N0ABC     151200 @151235z4807.03N/01131.00E/084/022/raw*/RMC Fix", kRmc, "RMC:"},
      {"bad checksum", {"N0ABC>GPS:" + kRmc.substr(0, kRmc.size() - 2) + "00"}, "N0ABC", "(none)",
       kRmc.substr(0, kRmc.size() - 2) + "00", "RMC:"},
      {"no fix", {"N0ABC>GPS:$GPRMC,123519,V,,,,,,,230394,,,N*51"}, "N0ABC", "(none)",
       "$GPRMC,123519,V,,,,,,,230394,,,N*51", "RMC:"},
      {"not a GGA body", {"N0ABC>GPS:123456,a status, N, with commas"}, "N0ABC", "(none)",
       "123456,a status, N, with commas", "New:"},
  };
  // Restoring this copy removes the stations and any fix left by the previous case. The clock is
  // set back separately, since each case moves it on by 2.5 s.
  const AppState start = app;
  for (const TrackerCase& c : cases) {
    SCOPED_TRACE(c.name);
    app = start;
    setVirtualClock("2026-01-15 12:00:00");
    for (const auto& line : c.lines) processMonitorLine(line);
    // Checked before the loop runs, so it is the tag of the last line handed in.
    EXPECT_EQ(app.lineTag, c.tag);
    runFor(2.5);
    EXPECT_EQ(positOf(c.key), c.record);
    EXPECT_EQ(latestOf(c.key), c.latest);
    EXPECT_EQ(app.plist[0].trimmed(), kHome);  // the own station stays where it is
  }
}

// ---- ARNAV packets ----

TEST_F(SharedPortTest, ArnavRecordsBecomeAPositionReportAndAWaypoint) {
  app.arnavMode = true;
  // These lines wait on the port while the first line goes straight to the dispatcher, which reads
  // on from there. BW supplies the longitude 10643.21W, C the course 090, D the 045 after it and
  // @b the altitude; the X line leaves no trace in the result.
  scriptInput(1) = stream({"BW 106 4321", "C090", "D045", "@b 01234", "Xskipped",
                           "WWP001 N 35 1300 W 106 4450", "N0XYZ>VEXA:Heard after the ARNAV data"});
  // The literal is split because A is a hex digit: written in one piece, the escape would run on
  // into the A of AN.
  processMonitorLine("N0ABC-5>VEXA:\x02" "AN 35 1234");
  EXPECT_EQ(positOf("N0ABC-5"),
            "N0ABC-5   151200 @151200/3512.34N/10643.21WY090/045/ALT=01234/ARNAV data");
  EXPECT_EQ(positOf("WP001"), "WP001     151200 !******/3513.00N/10644.50WoWayPoint");
  // The packet heard after the records is left for the dispatcher.
  receiveMonitorLines();
  // The records end at the first line that is an ordinary packet. That line has already been read
  // from the port, so it must be kept for the next call.
  EXPECT_EQ(latestOf("N0XYZ"), "Heard after the ARNAV data");
}

TEST_F(SharedPortTest, ArnavPacketsOutsideArnavModeAreNotParsed) {
  processMonitorLine("N0ABC-5>VEXA:\x02" "AN 35 1234");
  EXPECT_EQ(positOf("N0ABC-5"), "(none)");
}

// ---- the street-map file ----

TEST_F(GpsInputTest, StreetsFileListsEveryPositionWithEastPositive) {
  addPosit("TEST1");
  // South and east test both signs: 3512.34S is -(35 + 12.34/60) = -35.20567, and 01643.21E is 16
  // + 43.21/60 = 16.72017. The own station's 106 west turns into -106.
  app.plist[1].assign("TEST1     151200 !******/3512.34S/01643.21E>moving");
  addPosit("NOWHERE");  // the unknown position is left out
  writeStreetsFile();
  const std::string expected =
      " 35           -106           Type- N0CALL  \r\n"
      "-35.20567      16.72017      Type> TEST1   \r\n";
  // Both files must hold the same bytes, including the padding and the CR LF line ends.
  EXPECT_EQ(readFileBytes(dir + "/temp.pos"), expected);
  EXPECT_EQ(readFileBytes(dir + "/STREETS.GPS"), expected);
  EXPECT_NE(screenRow(1).find(" *** outputing STREETS.GPS ***"), std::string::npos);
}

TEST_F(GpsInputTest, StreetsFileFollowsTheOwnGpsFix) {
  attachGps();
  app.streetsOutput = true;
  scriptInput(2) = stream({kRmc});
  runFor(1);
  // 48.11717 is 48 + 7.03/60. The 7.038 minutes of the sentence would give 48.11730, so the file
  // is written from the stored record.
  EXPECT_EQ(readFileBytes(dir + "/STREETS.GPS"), " 48.11717      11.51667      Type- N0CALL  \r\n");
}

// ---- checksums and garbage ----

TEST(NmeaChecksum, Sentences) {
  // A sentence without a checksum passes, but once the asterisk is there two valid hex digits must
  // follow and match. Text behind those digits is ignored.
  const struct {
    std::string sentence;
    bool ok;
  } cases[] = {{kRmc, true},          {kGga, true},
               {kGnVtg, true},        {"$GPRMC,1,2,3", true},  // no checksum at all
               {kRmc.substr(0, kRmc.size() - 1) + "a", true},  // lower-case hex digits
               {kRmc.substr(0, kRmc.size() - 1) + "B", false},
               {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4", false},
               {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*", false},
               {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*zz", false},
               {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48 trailing", true},
               {"$GNVTG,054.7,T,,M,005.5,N,010.2,K,A*16", true}};
  for (const auto& c : cases) EXPECT_EQ(nmeaChecksumOk(c.sentence), c.ok) << c.sentence;
}

TEST_F(SharedPortTest, GarbageFromEveryPortNeverCrashesTheReader) {
  // The fixed seed makes each run produce the same input, so a failure can be repeated.
  std::mt19937 rng(4242);
  const std::vector<std::string> samples = {kRmc, kGga, kVtg, kGll, kGnRmc, kGnGga, kGnVtg, kLoranGll,
                                            "123456,3512.34,N,10643.21,W,1,08,0.9,1234.5,M",
                                            "\x02" "AN 35 1234", "WWP001 N 35 1300 W 106 4450"};
  // Made of the characters the parsers look for, plus control and high bytes, so random text gets
  // further into them than plain noise would. The draws use sizeof minus 1 to leave out the
  // terminating zero.
  const char alphabet[] = "$GPNRMCAVT0123456789,.*NSEW-/ \x02\r\n\x7f\xff";
  auto mutated = [&]() {
    std::string s = samples[rng() % samples.size()];
    switch (rng() % 3) {
      // The length runs from 0 to the full size, so an empty line and an unchanged sample both
      // occur.
      case 0: s = s.substr(0, rng() % (s.size() + 1)); break;
      case 1:
        // Overwriting keeps the length. The modulo needs a string that is not empty, which holds
        // for all the samples.
        for (int k = 0; k < 3; ++k) s[rng() % s.size()] = alphabet[rng() % (sizeof alphabet - 1)];
        break;
      default:
        s.clear();
        for (size_t n = rng() % 120; n > 0; --n) s += alphabet[rng() % (sizeof alphabet - 1)];
    }
    return s;
  };
  attachGps();
  for (int i = 0; i < 20000; ++i) {
    // The modes change every 500 rounds, 40 times in all, so each mix meets many lines and data
    // left over from the mix before.
    if (i % 500 == 0) {
      app.spmMode = rng() % 2;
      app.hspMode = rng() % 3 == 0;
      app.arnavMode = rng() % 2;
      app.infoGga = rng() % 2;
      app.streetsOutput = rng() % 8 == 0;
    }
    const std::string line = mutated();
    switch (rng() % 3) {
      case 0:
        // Up to 59 commas follow without a line end and become the start of the next line, so the
        // reader also meets partial and joined lines.
        scriptInput(2) += line + "\r\n" + std::string(rng() % 60, ',');
        app.auxPollTime = clockSeconds() - 31;
        readGps();
        break;
      // At most 120 different senders, so entries are both added and updated.
      case 1: processMonitorLine("S" + std::to_string(rng() % 120) + ">GPS:" + line); break;
      default:
        // The line is also left on the port, because an ARNAV packet makes the dispatcher read the
        // following records from there.
        scriptInput(1) += line + "\r\n";
        processMonitorLine(line);
    }
    // Lets time pass now and then, so that fixes set aside during the garbage fall due and are
    // stored.
    if (i % 50 == 0) runFor(0.2);
    // Checked every round, so a failure stops at the line that caused it. Entry 0 must remain the
    // own station whatever the other entries do.
    ASSERT_LE(app.plistCount, kPlistCapacity);
    ASSERT_EQ(recordKey(app.plist[0]), "N0CALL    ");
  }
}

}  // namespace
