// DX-cluster traffic through the whole dispatcher in DX mode: spots, announcements and
// propagation reports give their exact ALL records and P-list records (a grid square in the
// comment, the prefix table, IOTA), the band filter, repeated spots, the Morse announcement, the
// cluster's mail listing with its sort, its limit and a backup load, talk into the MAIL ring and the users'
// locations.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/morse.h"
#include "base/station_lists.h"
#include "dx/dx_cluster.h"
#include "files/backup_file.h"
#include "packets/monitor_dispatcher.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "xmit/bulletins.h"

namespace {

// A small prefix table of the shipped form, so the positions below are the table's.
const std::vector<std::string> kTable = {"#3,40,77", "*0,0,0", "*7,50,123", "3B8,-20,-57",
                                         "3B9,-20,-63", "JA,36,-138", "JD1,27,-142", "JD2,36,-138",
                                         "KH6,21,157", "ZL,-41,-174", "END,0,0"};
constexpr float kSeed = 0.5f;

class DxClusterTest : public StationListTest {
 protected:
  void SetUp() override {
    StationListTest::SetUp();
    writeFileLines(dir + "/dxcalls.dat", kTable);
    app.dxClusterMode = true;
    app.beaconsShown = false;
    dxHooks().logTalk = logMail;
  }
  void TearDown() override {
    dxHooks().logTalk = nullptr;
    StationListTest::TearDown();
  }
  static std::string posit(const std::string& key) {
    const int i = findPosit(key);
    return i < 0 ? "(none)" : app.plist[static_cast<size_t>(i)].trimmed();
  }
  static std::vector<std::string> allRecords() {
    std::vector<std::string> records;
    for (int i = 1; i <= app.allCount; ++i) records.push_back(app.allList[static_cast<size_t>(i)].trimmed());
    return records;
  }
};

// The position text of whole degrees moved by the offsets the next two random numbers give
// (-2..+2 latitude, -3..+3 longitude), west positive: "DDMM   N/DDDMM   W".
std::string byCall(int lat, int lon) {
  reseedRandom(kSeed);
  lat += static_cast<int>(randomNumber() * 5) - 2;
  lon += static_cast<int>(randomNumber() * 7) - 3;
  char text[64];
  std::snprintf(text, sizeof text, "%02d00   %c/%03d00   %c", lat < 0 ? -lat : lat, lat < 0 ? 'S' : 'N',
                lon < 0 ? -lon : lon, lon < 0 ? 'E' : 'W');
  return text;
}

// Spots as a cluster sends them: "DX de " and the spotter to column 15, the kHz right-aligned in
// columns 18-24, the call from 27, the comment from 40, the time in 71-75.
constexpr char kJa[] = "DX de K1TTT:     14025.0  JA1ABC       cw up 1                        1234Z";
constexpr char kW3[] = "DX de W3LPL:    144300.0  W3ABC        FN20 tropo                     1235Z";
constexpr char kVe7[] = "DX de VE7CC:     28074.0  VE7XYZ       FT8                            1236Z";
constexpr char kIota[] = "DX de DL1XX:      7005.0  3B8CF        IOTA AF-049                    1237Z";
constexpr char kKh6[] = "DX de N1XX:       3525.5  KH6ABC                                      1239Z";
constexpr char kOwn[] = "DX de OH2BH:     10118.0  N0CALL       spotted you                    1240Z";
constexpr char kVe0[] = "DX de K1XX:      14200.0  VE0ABC       maritime mobile                1241Z";
constexpr char kZl6m[] = "DX de G4ABC:     50313.0  ZL1ABC       FT8 JT                         1238Z";

TEST_F(DxClusterTest, EveryClusterLineGivesItsRecords) {
  const struct {
    const char* name;
    std::string info;     // the information field of DXCLUS>K2USR
    std::string key;
    std::string record;   // the P-list record, right-trimmed; "(none)" when nothing is stored
  } cases[] = {
      {"JA through the largest prefix not above the call", kJa, "JA1ABC",
       "JA1ABC    151200 *ByCall/" + byCall(36, -138) + "ccw up 1                        1234Z"},
      {"a locator in the comment wins over the prefix", kW3, "W3ABC",
       "W3ABC     151200 [FN20] /4017.  N/07424.  WcFN20 tropo                     1235Z"},
      {"W3 through #3", "DX de DL1XX:     14025.0  W3LPL        cq contest                     1300Z",
       "W3LPL", "W3LPL     151200 *ByCall/" + byCall(40, 77) + "ccq contest                     1300Z"},
      {"VE7 through *7", kVe7, "VE7XYZ",
       "VE7XYZ    151200 *ByCall/" + byCall(50, 123) + "cFT8                            1236Z"},
      {"IOTA: symbol i, the prefix position", kIota, "3B8CF",
       "3B8CF     151200 *ByCall/" + byCall(-20, -57) + "iIOTA AF-049                    1237Z"},
      {"no comment", kKh6, "KH6ABC", "KH6ABC    151200 *ByCall/" + byCall(21, 157) + "c" +
                                           std::string(31, ' ') + "1239Z"},
      {"a spot of the own call leaves the own position alone", kOwn, "N0CALL",
       "N0CALL    151200 @151200/3500.00N/10600.00W-Home"},
      {"a prefix whose entry has no position", kVe0, "VE0ABC", "(none)"},
      {"a 50 MHz spot", kZl6m, "ZL1ABC",
       "ZL1ABC    151200 *ByCall/" + byCall(-41, -174) + "cFT8 JT                         1238Z"},
      {"an announcement", "To All de K1TTT: QRT for today, 73", "K1TTT", "(none)"},
      {"a propagation report", "WWV de VE7CC <18>:   SFI=150, A=5, K=2, No Storms -> No Storms",
       "VE7CC", "(none)"},
  };
  const AppState setUp = app;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app = setUp;
    reseedRandom(kSeed);
    processMonitorLine("DXCLUS>K2USR:" + c.info);
    // The cluster line itself is the ALL record (75 columns at most, right-trimmed).
    EXPECT_EQ(allRecords(), std::vector<std::string>{c.info.substr(0, 75)});
    EXPECT_EQ(posit(c.key), c.record);
    // The packet's destination is a user of the cluster.
    const int user = findLatest("K2USR");
    ASSERT_GT(user, 0);
    EXPECT_EQ(latestTextTrimmed(app.latestList[user]), "DXcluster user");
  }
}

TEST_F(DxClusterTest, TheSameSpotTwiceAddsOneRecord) {
  processMonitorLine(std::string("DXCLUS>K2USR:") + kJa);
  processMonitorLine(std::string("DXCLUS>K2USR,RELAY*:") + kJa);  // repeated by a digipeater
  processMonitorLine(std::string("DXCLUS>K2USR:") + kVe7);
  EXPECT_EQ(allRecords(), (std::vector<std::string>{kJa, kVe7}));
  EXPECT_EQ(app.latestCount, 2);  // the cluster and its one user (not "K2USR,REL")
}

TEST_F(DxClusterTest, BandFilterPassesHfOrVhfSpots) {
  const struct {
    int filter;
    const char* spot;
    bool passes;
  } cases[] = {
      {1, kJa, true},  {1, kVe7, true},  {1, kW3, false}, {1, kIota, true},
      {2, kJa, false}, {2, kVe7, true},  {2, kW3, true},  {2, kZl6m, true}, {2, kIota, false},
      {0, kJa, true},  {0, kW3, true},
  };
  for (const auto& c : cases) {
    app.dxSpotFilter = static_cast<float>(c.filter);
    EXPECT_EQ(passesBandFilter(c.spot), c.passes) << c.filter << " " << c.spot;
  }
}

TEST_F(DxClusterTest, FilteredSpotsGoIntoAllOnlyAndAnnouncementsAlwaysShow) {
  app.dxSpotFilter = 1;  // HF
  app.currentScreen = "MAP";
  processMonitorLine(std::string("DXCLUS>K2USR:") + kW3);  // 144 MHz
  EXPECT_EQ(allRecords(), std::vector<std::string>{kW3});
  EXPECT_EQ(posit("W3ABC"), "(none)");
  EXPECT_EQ(screenRow(23), "");  // not shown
  processMonitorLine(std::string("DXCLUS>K2USR:") + kJa);
  EXPECT_NE(posit("JA1ABC"), "(none)");
  EXPECT_EQ(screenRow(23), kJa);  // off the ALL screen the new line is on row 23
  app.dxSpotFilter = 2;  // VHF: an announcement has no frequency, and shows all the same
  processMonitorLine("DXCLUS>K2USR:To All de K1TTT: 6m open to Europe");
  EXPECT_EQ(screenRow(23), "To All de K1TTT: 6m open to Europe");
  EXPECT_EQ(app.allCount, 3);
}

TEST_F(DxClusterTest, SpotsAreAnnouncedInMorseWithTheirFrequency) {
  // The spot's Morse against the same text sent directly: the same tones at the same offsets.
  auto played = [](const std::string& text) {
    takeRecordedTones();
    sendMorse(text);
    return takeRecordedTones();
  };
  auto shape = [](const std::vector<ToneRecord>& tones) {
    std::vector<std::string> out;
    for (const ToneRecord& t : tones) {
      char line[64];
      std::snprintf(line, sizeof line, "%d %.3f %.3f", t.hertz, t.ticks, t.start - tones[0].start);
      out.push_back(line);
    }
    return out;
  };
  const struct {
    bool frequency;
    const char* spot;
    const char* text;
  } cases[] = {
      {false, kJa, "JA1ABC"},
      {true, kJa, "JA1ABC AT 14025"},  // the whole kHz before the point at column 23
      {true, "DX de K1XX:     14195.00  T32AA                                       1241Z", "T32AA AT14195"},
      {true, "DX de K1XX:     144.3000  W1ABC                                       1242Z", "W1ABC AT144R300"},
      {true, "DX de K1XX:      144.300  W1ABC                                       1242Z", "W1ABC"},
  };
  for (const auto& c : cases) {
    app.cwIdEnabled = true;
    app.cwFreqMode = c.frequency;
    app.allCount = 0;
    takeRecordedTones();
    processMonitorLine(std::string("DXCLUS>K2USR:") + c.spot);
    const auto heard = shape(takeRecordedTones());
    EXPECT_EQ(heard, shape(played(c.text))) << c.spot;
    EXPECT_FALSE(heard.empty());
  }
  // A spot the band filter drops is not announced.
  app.dxSpotFilter = 1;
  takeRecordedTones();
  processMonitorLine(std::string("DXCLUS>K2USR:") + kW3);
  EXPECT_TRUE(takeRecordedTones().empty());
}

// Mail-listing lines as the cluster lists them: number, size, to, from, date, time, subject.
constexpr char kMail1[] = "1234       345    ALL       W1AW  12-Jan 1234Z Contest rules";
constexpr char kMail2[] = "1240      1200    DX        K1XX  13-Jan 0815Z 3B8 QSL route";
constexpr char kMail3[] = "1236        88    SALE      G4ABC 12-Jan 2210Z Tower for sale";

TEST_F(DxClusterTest, MailListingIsCollectedAndSortedNewestFirst) {
  processMonitorLine(kMail1);                               // a bare line (no header)
  processMonitorLine(std::string("DXCLUS>K2USR:") + kMail2);  // and one in a packet
  processMonitorLine(kMail3);
  processMonitorLine(kMail1);  // listed again
  processMonitorLine("1237       345    N0CALL    W1AW  12-Jan 1234Z Not a listing");  // "TO" too wide
  ASSERT_EQ(app.dxMailCount, 3);
  EXPECT_EQ(app.rawHeaders[1].trimmed(), kMail1);
  EXPECT_EQ(app.rawHeaders[2].trimmed(), kMail2);
  EXPECT_TRUE(dxIdleStep());
  EXPECT_FALSE(dxIdleStep());  // nothing new since
  EXPECT_EQ(app.rawHeaders[1].trimmed(), kMail2);
  EXPECT_EQ(app.rawHeaders[2].trimmed(), kMail3);
  EXPECT_EQ(app.rawHeaders[3].trimmed(), kMail1);

  // A full list drops its first line.
  for (int n = 2000; app.dxMailCount < kDxMailCapacity; ++n)
    processMonitorLine(std::to_string(n) + "       345    ALL       W1AW  12-Jan 1234Z Subject");
  processMonitorLine("3000       345    ALL       W1AW  12-Jan 1234Z Last");
  EXPECT_EQ(app.dxMailCount, kDxMailCapacity);
  EXPECT_EQ(app.rawHeaders[1].trimmed(), kMail3);
  EXPECT_EQ(app.rawHeaders[kDxMailCapacity].trimmed(), "3000       345    ALL       W1AW  12-Jan 1234Z Last");
}

// "Z " at columns 46-47 marks a listing line only when the rest of the line reads like one: a
// spot whose call ends in Z there, or a beacon outside DX mode, goes on as usual.
TEST_F(DxClusterTest, OnlyListingLinesAreTakenForListings) {
  const std::string spot = "DXCLUS>N0CALL:DX de VE7CC:     28074.0  VE7XYZ       FT8                            1236Z";
  ASSERT_EQ(spot.substr(45, 2), "Z ");
  processMonitorLine(spot);
  EXPECT_EQ(allRecords(), std::vector<std::string>{spot.substr(14)});
  EXPECT_EQ(app.dxMailCount, 0);

  setDxClusterMode(false);
  app.beaconsShown = true;
  const std::string beacon = "K1ABC>VEXA:!3512.34N/10643.21W-Mobile to a BAZ fest";
  ASSERT_EQ(beacon.substr(45, 2), "Z ");
  processMonitorLine(beacon);
  EXPECT_EQ(posit("K1ABC"), "K1ABC     151200 !******/3512.34N/10643.21W-Mobile to a BAZ fest");
}

TEST_F(DxClusterTest, BackupLoadEmptiesTheMailList) {
  processMonitorLine(kMail1);
  ASSERT_EQ(app.dxMailCount, 1);
  ASSERT_TRUE(readBackup({"l,K1ABC     151200 Hello"}, BackupMode::Load));
  EXPECT_EQ(app.dxMailCount, 0);
  processMonitorLine(kMail1);  // listed again after the load, it is new again
  EXPECT_EQ(app.dxMailCount, 1);
}

TEST_F(DxClusterTest, MailListingLeavesTheHeadersAloneOutsideDxMode) {
  setDxClusterMode(false);
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-Home");
  processMonitorLine(kMail1);
  EXPECT_EQ(app.dxMailCount, 0);
  EXPECT_EQ(app.rawHeaders[1].trimmed(), "TEST1>VEXA:");
  // Switching the mode empties the table either way: headers are no mail, mail no headers.
  setDxClusterMode(true);
  EXPECT_TRUE(app.rawHeaders[1].trimmed().empty());
  processMonitorLine(kMail1);
  setDxClusterMode(false);
  EXPECT_EQ(app.dxMailCount, 0);
  EXPECT_TRUE(app.rawHeaders[1].trimmed().empty());
}

TEST_F(DxClusterTest, TalkGoesIntoTheMailRing) {
  processMonitorLine("DXCLUS>K2USR:K2USR de W1AW: are you QRV on 20m?\x07\x07");
  processMonitorLine("DXCLUS>N0CALL:N0CALL de VE7CC: thanks for the spots");
  processMonitorLine("DXCLUS>K2USR:K2USR de W1AW: are you QRV on 20m?");  // the same again
  ASSERT_EQ(app.mailIndex, 2);
  EXPECT_EQ(app.mailRing[1].trimmed(), "W1AW>2USR: are you QRV on 20m?");
  EXPECT_EQ(app.mailRing[2].trimmed(), "E7CC>CALL: thanks for the spots");
  // " de " too far from the ":" is no talk.
  processMonitorLine("DXCLUS>K2USR:K2USR de SOMEONE-ELSE-LONG: hi");
  EXPECT_EQ(app.mailIndex, 2);
}

TEST_F(DxClusterTest, UserLocationsPlaceTheUsers) {
  const struct {
    const char* location;
    const char* record;  // of W1AW, "(none)" when nothing is stored
  } cases[] = {
      {"Location       41 43 N 072 43 W", "W1AW      151200 *DXbase/4143.  N/07243.  W? From Cluster Database"},
      {"Location       35 41 S 139 45 E", "W1AW      151200 *DXbase/3541.  S/13945.  E? From Cluster Database"},
      {"Location       41 43 N 72 43 W", "W1AW      151200 *DXbase/4143.  N/07243.  W? From Cluster Database"},
      {"Location       4x 43 N 072 43 W", "(none)"},  // garbled
      {"Location       41 43 Q 072 43 W", "(none)"},
  };
  for (const auto& c : cases) {
    if (findPosit("W1AW") > 0) deletePosit(findPosit("W1AW"));
    processMonitorLine("DXCLUS>K2USR:User           W1AW");
    EXPECT_EQ(app.pendingUserCall, "W1AW");
    processMonitorLine(std::string("DXCLUS>K2USR:") + c.location);
    EXPECT_EQ(posit("W1AW"), c.record) << c.location;
    EXPECT_EQ(app.pendingUserCall, "xxxx");
  }
  // A location without a user line before it places nobody.
  processMonitorLine("DXCLUS>K2USR:Location       51 30 N 000 07 W");
  EXPECT_EQ(app.plistCount, 0);
}

}  // namespace
