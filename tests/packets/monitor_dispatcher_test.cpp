// The monitor-line dispatcher: every accept and drop rule of the header stage with its tag, the
// routing by the information field, the object re-header, the beacon step with its duplicates,
// the VIEW ring, a burst of lines handled in one read, and random garbage that must never crash
// the dispatcher or overfill a list.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "base/app_state.h"
#include "base/station_lists.h"
#include "packets/monitor_dispatcher.h"
#include "packets/report_decoding.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/tnc_line.h"

namespace {

// Adds two shortcuts to the station-list fixture. The tests read the global app state directly and
// count on the fixture's starting values: empty lists, the own call N0CALL and a receive stamp of
// 151200, which appears in the expected records.
class DispatcherTest : public StationListTest {
 protected:
  static std::string latestText(int i) { return latestTextTrimmed(app.latestList[i]); }
  // Runs the header stage alone, with no routing or storing of beacons. The shared monitorLine is
  // reset first so that a key or prefix left by the previous line cannot satisfy a check. The
  // result is 1 for accept, 0 for drop and 99 for a weather string handled on the spot.
  static int header(const std::string& line) {
    MonitorLine& m = app.monitorLine;
    m = MonitorLine{};
    m.line = line;
    return parseMonitorHeader(m);
  }
};

// ---- the header stage ----

struct HeaderCase {
  const char* line;
  // Called after the three mode flags are back at their defaults, so a case names only what
  // differs from them.
  std::function<void()> modes;
  int accept;
  const char* tag;
  // Ten characters wide, padded with blanks. An empty string here or in prefix skips that
  // comparison.
  const char* key;     // expected sourceKey when the source was read
  const char* prefix;  // expected destPrefix when accepted
};

// The tag alone does not tell accept from drop: "To?" stands on accepted lines as well as on lines
// dropped for their destination, and routing replaces it later. The return value decides.
TEST_F(DispatcherTest, HeaderAcceptAndDropRules) {
  const auto none = [] {};
  const auto others = [] { app.beaconsShown = false; };
  const auto spcl = [] { app.specialMode = true; };
  // In this form the path stands between ">" marks and the last call is the destination:
  // TEST1>DIGI1>VEXA gives the prefix VE. With the flag off the same line gives DI and is dropped.
  const auto aea = [] { app.tncIsAea = true; };
  // Pairs of rows fix the limits. A source of 9 characters passes while 2 or 10 give "No>:", and
  // an information field of 3 characters passes while 2 give "Hdr?". A "*" after the source is
  // left out of the key. In special mode a message acknowledgement passes whatever the
  // destination, with "ack" in either letter case.
  const HeaderCase cases[] = {
      {"TEST1>VEXA,RELAY*:!3512.34N/10643.21W-", none, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>VEXA,RELAY*:!3512.34N/10643.21W-", others, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>VEXA,RELAY*:!3512.34N/10643.21W-", spcl, 0, "To?", "TEST1     ", "VE"},
      {"TEST1>XYZ:hello there", none, 0, "To?", "TEST1     ", "XY"},
      {"TEST1>XYZ:hello there", others, 1, "To?", "TEST1     ", "XY"},
      {"TEST1>BEACON:hello", none, 1, "To?", "TEST1     ", "BE"},
      {"TEST1>CQ:hello", none, 1, "To?", "TEST1     ", "CQ"},
      {"TEST1>DF:hello", none, 1, "To?", "TEST1     ", "DF"},
      {"TEST1>GPS:hello", none, 1, "To?", "TEST1     ", "GP"},
      {"TEST1>ID:hello", none, 1, "To?", "TEST1     ", "ID"},
      {"TEST1>MAIL:hello", none, 1, "To?", "TEST1     ", "MA"},
      {"TEST1>QST:hello", none, 1, "To?", "TEST1     ", "QS"},
      {"TEST1>SKYWARN:hello", none, 1, "To?", "TEST1     ", "SK"},
      {"TEST1>SPCL:hello", none, 1, "To?", "TEST1     ", "SP"},
      {"TEST1>WX:hello", none, 1, "To?", "TEST1     ", "WX"},
      {"TEST1>AP:hello", none, 0, "To?", "TEST1     ", "AP"},
      {"AB>VEXA:hello", none, 0, "No>:", "", ""},
      {"ABCDEFGHIJ>VEXA:hello", none, 0, "No>:", "", ""},
      {"ABCDEFGHI>VEXA:hello", none, 1, "To?", "ABCDEFGHI ", "VE"},
      {"TEST1 VEXA hello", none, 0, "No>:", "", ""},
      {"TEST1*>VEXA:hello", none, 1, "To?", "TEST1     ", "VE"},
      {"N0CALL>VEXA,RELAY*:echo of my beacon", none, 0, "My:", "N0CALL    ", ""},
      {"TEST1>VEXA:ab", none, 0, "Hdr?", "TEST1     ", ""},
      {"TEST1>VEXA:abc", none, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>VEXA hello", none, 0, "Hdr?", "TEST1     ", ""},
      {"TEST1>VEXA:", none, 0, "Hdr?", "TEST1     ", ""},
      {"TEST1>SPCL-1:hello", spcl, 1, "To?", "TEST1     ", "SP"},
      {"TEST1>VEXA:hello", spcl, 0, "To?", "TEST1     ", "VE"},
      {"TEST1>VEXA:TEST2    :ack12", spcl, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>XYZ:TEST2    :AcK12", spcl, 1, "To?", "TEST1     ", "XY"},
      {"TEST1>XYZ::TEST2    :ack12", spcl, 1, "To?", "TEST1     ", "XY"},  // today's form
      {"TEST1>XYZ:hello", [] { app.specialMode = true; app.beaconsShown = false; }, 1, "To?",
       "TEST1     ", "XY"},
      {"TEST1>DIGI1>VEXA:hello", aea, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>DIGI1*>DIGI2>VEXA:hello", aea, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>DIGI1>VEXA:>status text", aea, 1, "To?", "TEST1     ", "VE"},
      {"TEST1>DIGI1>VEXA:hello", none, 0, "To?", "TEST1     ", "DI"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Undo the flags the previous case's modes() set; one left on would change which rule the next
    // line meets.
    app.beaconsShown = true;
    app.specialMode = false;
    app.tncIsAea = false;
    c.modes();
    EXPECT_EQ(header(c.line), c.accept);
    EXPECT_EQ(app.lineTag, c.tag);
    const MonitorLine& m = app.monitorLine;
    if (*c.key) {
      EXPECT_EQ(m.sourceKey, c.key);
    }
    if (*c.prefix) {
      EXPECT_EQ(m.destPrefix, c.prefix);
    }
  }
}

// The echo carries a valid position, so empty lists show that the own-call check ends the handling
// before any report is decoded.
TEST_F(DispatcherTest, OwnEchoNotesTheTimeAndChangesNoList) {
  setVirtualClock("2026-01-15 12:30:00");
  processMonitorLine("N0CALL>VEXA,RELAY*:!3500.00N/10600.00W-Home");
  EXPECT_EQ(app.lineTag, "My:");
  // Heard times are seconds since midnight: 12:30 is 12.5 * 3600 = 45000. The tolerance of one
  // second covers rounding and a clock that moves on slightly.
  EXPECT_NEAR(app.ownHeardTime, 12.5 * 3600, 1);
  EXPECT_EQ(app.latestCount, 0);
  EXPECT_EQ(app.plistCount, 0);
  EXPECT_EQ(app.allCount, 0);
}

TEST_F(DispatcherTest, DgpsDestinationShowsTheBannerAndPassesCorrections) {
  // Information character 20 is "." : accepted.
  EXPECT_EQ(header("TEST1>DGPS:1234567890123456789.rest"), 1);
  // The banner fills the end of the top row, from column 60 (index 59) on.
  EXPECT_EQ(screenRow(1).substr(59), " DGPS ACTIVE ON FREQ");
  // Character 20 of this text is the last "l" of "all", so the line is dropped although the
  // destination is the same.
  EXPECT_EQ(header("TEST1>DGPS:no point here at all"), 0);
}

TEST_F(DispatcherTest, WeatherStationStringUpdatesAWeatherEntry) {
  addPosit("WXSTN");
  // The "_" symbol after the longitude is what makes this entry a weather station. The update
  // keeps the position, replaces both stamps and overwrites the text behind the symbol.
  app.plist[1].assign("WXSTN     140000 @140000/3512.34N/10643.21W_old weather");
  app.receiveStamp = "151205 ";
  app.ownTimeStamp = "@151205/";
  // 99 means the header stage has used up the line itself: the P-list entry is already rewritten
  // when parseMonitorHeader returns.
  EXPECT_EQ(header("WXSTN>VEXA:*0123456789ABC"), 99);
  EXPECT_EQ(app.lineTag, "WX:");
  // The decoded weather is stored (direction digit 0 is north, speed 0x12, temperature 0x34 - 56),
  // marked as relayed.
  EXPECT_EQ(app.plist[1].trimmed(),
            "WXSTN     151205 @151205/3512.34N/10643.21W_360/018/T-04/U-II(remote)");
  // A station whose entry is not a weather station keeps its entry.
  addPosit("TEST1");
  const Record80 before = app.plist[2];
  // The same string from a station with another symbol is accepted as an ordinary line, with the
  // result 1.
  EXPECT_EQ(header("TEST1>VEXA:*0123456789ABC"), 1);
  EXPECT_EQ(app.plist[2], before);
  // A "#" string from the listed weather station is also taken here, whatever follows the mark.
  EXPECT_EQ(header("WXSTN>VEXA:#anything goes"), 99);
}

// ---- routing and tags ----

struct RouteCase {
  const char* line;
  const char* tag;
  // The three counts are totals after this one line, starting from the fixture's empty lists.
  int latestCount;
  int allCount;
  int plistCount;
};

TEST_F(DispatcherTest, RoutingTagsEveryKindOfLine) {
  // The rows also show which lists a kind of line reaches. A message adds its sender to LATEST but
  // not to ALL, and a GGA sentence fills LATEST and the P-list but not ALL. A "_" at character 10
  // marks a killed object, so the line from TEST3 is read as one, fails as a report and leaves no
  // entry anywhere.
  const RouteCase cases[] = {
      {"TEST1>VEXA:Hello world", "New:", 1, 1, 0},
      {"TEST1>VEXA:TEST2    :hello there{1", "Msg:", 1, 0, 0},
      {"TEST1>VEXA::TEST2    :see !3512.34N/10643.21W-{1", "Msg:", 1, 0, 0},  // today's form
      {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", "LN2:", 0, 0, 0},
      {"TEST1>GPS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M", "GGA:", 1, 0, 1},
      {"TEST1>VEXA:?VEXA? query", "VEX:", 1, 0, 0},
      {"TEST1>VEXA:?vexa?", "VEX:", 1, 0, 0},
      {"TEST1>VEXA:Ping! are you there", "VEX:", 1, 0, 0},
      {"TEST1>VEXA:!3512.34N/10643.21W-Test comment", "New:", 1, 1, 1},
      {"TEST1>VEXA:@092345/3512.34N/10643.21W>Moving", "New:", 1, 1, 1},
      {"TEST1>XYZ:Hello world", "To?", 0, 0, 0},
      {"AB>VEXA:Hello", "No>:", 0, 0, 0},
      {"TEST1>VEXA:ab", "Hdr?", 0, 0, 0},
      {"TEST3>VEXA:abcdefghi_not an object", "VEX:", 0, 0, 0},
      {"TEST1>VEXA:TORNADO  _092345/3512.34N/10643.21W!", "Kll:", 0, 0, 0},
  };
  const AppState setUp = app;  // every case starts from the same state
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Restoring the whole state keeps TEST1 unknown. Without it the counts would add up and a
    // later position from TEST1 would be tagged "Add:" or "Pos:" instead of "New:".
    app = setUp;
    processMonitorLine(c.line);
    EXPECT_EQ(app.lineTag, c.tag);
    EXPECT_EQ(app.latestCount, c.latestCount);
    EXPECT_EQ(app.allCount, c.allCount);
    EXPECT_EQ(app.plistCount, c.plistCount);
    // The dispatcher also shows the tag on screen row 25, where nothing else may remain.
    EXPECT_EQ(screenRow(25), c.tag);
  }
}

TEST_F(DispatcherTest, TagsOfLinesThatAreNotPackets) {
  app.spmMode = true;
  processMonitorLine("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  EXPECT_EQ(app.lineTag, "Hrd:");  // an own GPS sentence on the shared port
  app.spmMode = false;
  // A DX-cluster mail-listing line ("Z " at columns 46-47, "-" in its date at 37) in DX mode.
  app.dxClusterMode = true;
  processMonitorLine("1234       345    ALL       W1AW  12-Jan 1234Z Contest rules");
  EXPECT_EQ(app.lineTag, "Hrd:");
  EXPECT_EQ(app.latestCount, 0);
  EXPECT_EQ(app.dxMailCount, 1);
}

// The plain text puts TEST1 into LATEST alone, so the first position finds a known station without
// a P-list entry: "Add:". The second position finds both entries: "Pos:".
TEST_F(DispatcherTest, FirstPositionOfAListedStationIsTaggedAdd) {
  processMonitorLine("TEST1>VEXA:Hello world");
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-x");
  EXPECT_EQ(app.lineTag, "Add:");
  processMonitorLine("TEST1>VEXA:!3512.34N/10643.21W-x");
  EXPECT_EQ(app.lineTag, "Pos:");
  EXPECT_EQ(screenRow(25), "Pos:");
}

TEST_F(DispatcherTest, LongLinesGoToTheViewRingOnly) {
  // The header takes 11 characters, so 118 more make 129, one above the longest line that is
  // parsed. The 128-character cut below is still handled normally.
  const std::string line = "TEST1>VEXA:" + std::string(118, 'x');  // 129 characters
  processMonitorLine(line);
  EXPECT_EQ(app.lineTag, "Long");
  EXPECT_EQ(app.latestCount, 0);
  // Ring records hold 80 characters; the rest of a longer line is lost there.
  EXPECT_EQ(app.viewRing[0].str(), line.substr(0, 80));
  processMonitorLine(line.substr(0, 128));
  EXPECT_EQ(app.lineTag, "New:");
}

TEST_F(DispatcherTest, CommandPromptIsRemovedBeforeParsing) {
  processMonitorLine("cmd:TEST1>VEXA:Hello world");
  EXPECT_EQ(app.lineTag, "New:");
  EXPECT_EQ(app.latestList[1].trimmed(), "TEST1     151200 Hello world");
  // The ring keeps the line as it was received, so the prompt is still in it although the parser
  // no longer sees it.
  EXPECT_EQ(app.viewRing[0].trimmed(), "cmd:TEST1>VEXA:Hello world");
}

TEST_F(DispatcherTest, WeatherQuerySetsTheOwnReportDue) {
  setVirtualClock("2026-01-15 12:00:00");
  // A day has 86400 seconds, so this due time is never reached and the checks below pass only if
  // the query moved it.
  app.positDue = 99999;
  processMonitorLine("TEST1>VEXA:?WX? anyone");
  EXPECT_GE(app.positDue, 12 * 3600.0f);
  EXPECT_LE(app.positDue, 12 * 3600.0f + 10);
  // The sender is listed with the placeholder text "NEW"; the query itself is not stored as its
  // status.
  EXPECT_EQ(latestText(1), "NEW");
}

TEST_F(DispatcherTest, HeaderAndHeardCountAreKept) {
  app.heardHour = 4;
  // 120 lines take the counter past its limit of 99, and the changing number makes each text a new
  // one.
  for (int i = 0; i < 120; ++i) processMonitorLine("TEST1>VEXA,RELAY*,WIDE:Hello " + std::to_string(i));
  EXPECT_EQ(rawHeaderText(app.rawHeaders[1]), "TEST1>VEXA,RELAY*,WIDE:");
  EXPECT_EQ(heardCount(1, 4), 99);  // held at 99
  EXPECT_EQ(app.monitorLine.pathText, "VEXA,RELAY*,WIDE");
  app.dxClusterMode = true;
  processMonitorLine("TEST1>VEXA,RELAY:Hello again");
  // In DX mode the stored header is not replaced: it still shows WIDE, although the last line came
  // with RELAY alone.
  EXPECT_EQ(rawHeaderText(app.rawHeaders[1]), "TEST1>VEXA,RELAY*,WIDE:");
}

TEST_F(DispatcherTest, ObjectIsReheaderedUnderItsName) {
  MonitorLine& m = app.monitorLine;
  m = MonitorLine{};
  // The object name fills nine characters, padded with blanks, which puts the type mark "*" at
  // character 10 of the information field.
  m.line = "TEST1>VEXA:TORNADO  *092345/3512.34N/10643.21W!";
  ASSERT_EQ(parseMonitorHeader(m), 1);
  reheaderObject(m);
  EXPECT_EQ(m.sourceKey, "TORNADO   ");
  // The report from "*" to the symbol is 27 characters; 31 blanks bring the sender mark to offset
  // 58. The mark holds the last three characters of the sender's call. After the 10-character key
  // and the 7-character stamp it fills the last five places of an 80-character record: 17 + 58 + 5
  // = 80.
  EXPECT_EQ(m.line, "TORNADO   >VEXA:*092345/3512.34N/10643.21W!" + std::string(31, ' ') + "<ST1>" +
                        std::string(44, ' '));
  // colonPos counts from 1, so used as a zero-based index it points at the first information
  // character, as the next check does.
  EXPECT_EQ(m.colonPos, 16);
  EXPECT_EQ(m.line.substr(16 + 58, 5), "<ST1>");
}

TEST_F(DispatcherTest, ObjectWithoutTablePositionIsLeftUnchanged) {
  MonitorLine& m = app.monitorLine;
  m = MonitorLine{};
  // Name and "*" fit an object, but no "/" and position follow the time, so sourceKey and line
  // must stay the sender's.
  m.line = "TEST1>VEXA:TORNADO  *092345 not a position at all";
  ASSERT_EQ(parseMonitorHeader(m), 1);
  reheaderObject(m);
  EXPECT_EQ(m.sourceKey, "TEST1     ");
  EXPECT_EQ(m.line, "TEST1>VEXA:TORNADO  *092345 not a position at all");
}

TEST_F(DispatcherTest, ObjectReportStoresTheObjectAndKeepsTheSendersEntry) {
  processMonitorLine("TEST1>VEXA:TORNADO  *092345/3512.34N/10643.21W!Funnel seen");
  ASSERT_EQ(app.plistCount, 1);
  EXPECT_EQ(app.plist[1].str(),
            Record80("TORNADO   151200 *092345/3512.34N/10643.21W!Funnel seen" + std::string(20, ' ') +
                     "<ST1>")
                .str());
  // The sender keeps its own LATEST entry; its first text is the object's comment.
  ASSERT_EQ(app.latestCount, 1);
  EXPECT_EQ(std::string(recordKey(app.latestList[1])), "TEST1     ");
  // The object lives in the P-list only; a LATEST entry under its name would list it as a station.
  EXPECT_EQ(findLatest("TORNADO"), -1);
  // A killed-object report for the listed object is stored as killed.
  processMonitorLine("TEST1>VEXA:TORNADO  _092400/3512.34N/10643.21W!Gone");
  EXPECT_EQ(app.lineTag, "Pos:");
  // The entry is not removed: the received "_" is stored as the type "-", which marks the object
  // as killed.
  EXPECT_EQ(plistReportType(app.plist[1]), '-');
}

// ---- the beacon step ----

TEST_F(DispatcherTest, BeaconStepStoresNewTextsAndSpotsDuplicates) {
  processMonitorLine("TEST1>VEXA:Hello world");
  EXPECT_EQ(app.lineTag, "New:");
  EXPECT_EQ(app.latestList[1].trimmed(), "TEST1     151200 Hello world");
  EXPECT_EQ(app.allList[1].trimmed(), "TEST1     151200 Hello world");
  EXPECT_FALSE(app.duplicatePacket);

  // A later stamp shows that a duplicate still refreshes the time in LATEST while ALL gets no
  // second record.
  app.receiveStamp = "151210 ";
  // The path differs from the first line; the comparison looks at the text and the sender, not at
  // the route.
  processMonitorLine("TEST1>VEXA,RELAY*:Hello world");
  EXPECT_TRUE(app.duplicatePacket);
  EXPECT_EQ(app.lineTag, "BCN:");
  EXPECT_EQ(app.latestList[1].trimmed(), "TEST1     151210 Hello world");
  EXPECT_EQ(app.allCount, 1);

  processMonitorLine("TEST1>VEXA:world");  // the end of the stored text: a duplicate too
  EXPECT_TRUE(app.duplicatePacket);
  EXPECT_EQ(app.allCount, 1);

  processMonitorLine("TEST1>VEXA:Goodbye");
  EXPECT_FALSE(app.duplicatePacket);
  EXPECT_EQ(app.allCount, 2);
  EXPECT_EQ(app.allList[2].trimmed(), "TEST1     151210 Goodbye");
}

TEST_F(DispatcherTest, IdBeaconsAreKeptOnlyWhileNew) {
  processMonitorLine("TEST1>ID:TEST1/R RELAY/D");
  EXPECT_EQ(app.lineTag, "New:");
  EXPECT_EQ(latestText(1), "TEST1/R RELAY/D");
  // This text differs from the stored one, yet it is ignored: an ID line fills LATEST when the
  // station is new and never replaces a text already there.
  processMonitorLine("TEST1>ID:TEST1/R WIDE/D");
  EXPECT_EQ(app.lineTag, "VEX:");
  EXPECT_EQ(latestText(1), "TEST1/R RELAY/D");
  EXPECT_EQ(app.allCount, 1);
}

TEST_F(DispatcherTest, AllListFollowsTheModes) {
  app.beaconsShown = false;
  processMonitorLine("TEST1>XYZ:Other packet");
  EXPECT_EQ(app.lineTag, "BCN:");
  EXPECT_EQ(app.allCount, 0);
  // With beaconsShown off a new text normally stays out of ALL; grid report mode lets it in again.
  app.gridReportMode = true;
  processMonitorLine("TEST1>XYZ:Another packet");
  EXPECT_EQ(app.lineTag, "New:");
  EXPECT_EQ(app.allCount, 1);
  app.beaconsShown = true;
  app.dxClusterMode = true;
  processMonitorLine("TEST2>VEXA:DX de W1AW:    14025.0  JA1XX   cw up 1      1234Z");
  // The DX spot handler owns it: the spot line itself, not a beacon record.
  EXPECT_EQ(app.allCount, 2);
  EXPECT_EQ(app.allList[2].trimmed(), "DX de W1AW:    14025.0  JA1XX   cw up 1      1234Z");
  // Plain text is still accepted in DX mode, but it gets the tag "BCN:" and no ALL record.
  processMonitorLine("TEST2>VEXA:plain text in DX mode");
  EXPECT_EQ(app.lineTag, "BCN:");
  EXPECT_EQ(app.allCount, 2);
}

TEST_F(DispatcherTest, NewBeaconSoundsUnlessBeepsAreOff) {
  // Throw away tones recorded before this point so that the count below belongs to this line.
  takeRecordedTones();
  processMonitorLine("TEST1>VEXA:Hello world");
  std::vector<ToneRecord> tones = takeRecordedTones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].hertz, 1200);
  EXPECT_EQ(tones[0].ticks, 3);
  app.beepsOff = true;
  // A new text, so the silence comes from beepsOff and not from the duplicate rule.
  processMonitorLine("TEST1>VEXA:Hello again");
  EXPECT_TRUE(takeRecordedTones().empty());
}

// ---- the VIEW ring ----

TEST_F(DispatcherTest, ViewRingWrapsAfter21Lines) {
  for (int i = 1; i <= 22; ++i) processMonitorLine("LINE" + std::to_string(i) + ">VEXA:text");
  EXPECT_EQ(app.viewRing[0].trimmed(), "LINE22>VEXA:text");
  EXPECT_EQ(app.viewRing[1].trimmed(), "LINE2>VEXA:text");
  EXPECT_EQ(app.viewRing[20].trimmed(), "LINE21>VEXA:text");
  EXPECT_TRUE(recordEmpty(app.viewRing[21]));
  EXPECT_EQ(app.viewRingIndex, 1);
  EXPECT_EQ(app.linesReceived, 22);
}

// ---- reading from the TNC port ----

class BurstTest : public DispatcherTest {
 protected:
  // The base fixture goes first, since the port settings below are written into the state it
  // prepares. The script is cleared so that a test's own bytes are all that can be read.
  void SetUp() override {
    DispatcherTest::SetUp();
    portOpen(kTncChannel, "script", "9600");
    scriptInput(kTncChannel).clear();
    app.tncPresent = true;
    app.portOneDevice = "TNC";
  }
  // Taken down in the reverse order: the port is closed before the base fixture finishes.
  void TearDown() override {
    portClose(kTncChannel);
    DispatcherTest::TearDown();
  }
};

TEST_F(BurstTest, LinesDeliveredInOneReadAreAllHandledAtOnce) {
  scriptInput(kTncChannel) =
      "TEST1>VEXA:First\r\nTEST2>VEXA:Second\r\nTEST3>VEXA:Third\r\nTEST4>VEXA:Fourth\r\n";
  receiveMonitorLines();
  EXPECT_EQ(app.latestCount, 4);
  EXPECT_EQ(latestText(4), "Fourth");
  // Both places must be empty: a line could wait in the program's own buffer or as bytes still
  // unread on the port.
  EXPECT_FALSE(tncLineBuffered());
  EXPECT_EQ(bytesWaiting(kTncChannel), 0);
}

TEST_F(BurstTest, MainLoopPassTakesABufferedLineBelowTenBytes) {
  // A line left in tncLineBuffer with nothing waiting on the port (no housekeeping due).
  app.housekeepingTime = clockSeconds();
  // The CR ends a line, so the LF of the previous CR LF pair stands at the front of the buffer and
  // must not become part of the source call.
  app.tncLineBuffer = "\nAB1>VEXA:hey\r";
  mainLoopPass();
  EXPECT_EQ(app.latestCount, 1);
  EXPECT_EQ(latestText(1), "hey");
}

TEST_F(BurstTest, PartLineStaysUntilItsEndArrives) {
  scriptInput(kTncChannel) = "TEST1>VEXA:Whole\r\nTEST2>VEXA:Ha";
  receiveMonitorLines();
  EXPECT_EQ(app.latestCount, 1);
  // The first line ended at its CR; its LF stays in front of the unfinished line until the next
  // read completes it.
  EXPECT_EQ(app.tncLineBuffer, "\nTEST2>VEXA:Ha");
  scriptInput(kTncChannel) = "lf\r\n";
  receiveMonitorLines();
  EXPECT_EQ(app.latestCount, 2);
  EXPECT_EQ(latestText(2), "Half");
}

TEST_F(BurstTest, ConnectNoticeOpensTheTerminalWithItsTones) {
  takeRecordedTones();
  scriptInput(kTncChannel) = "*** CONNECTED to TEST1\r\n";
  receiveMonitorLines();
  const std::vector<ToneRecord> tones = takeRecordedTones();
  // Stops the test here on a wrong count, since the checks below index into the vector.
  ASSERT_EQ(tones.size(), 9u);
  EXPECT_EQ(tones[0].hertz, 200);
  EXPECT_EQ(tones[1].hertz, 700);
  EXPECT_EQ(tones[2].hertz, 1500);
}

// ---- garbage from the radio ----

TEST_F(DispatcherTest, RandomAndTruncatedLinesNeverOverfillTheLists) {
  // A fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  const std::vector<std::string> samples = {
      "TEST1>VEXA,RELAY*:!3512.34N/10643.21W-Comment",
      "TEST2>VEXA:@092345/3512.34N/10643.21W>090/045 Mobile",
      "TEST3>VEXA:TORNADO  *092345/3512.34N/10643.21W!Funnel",
      "TEST4>VEXA:TORNADO  _092345/3512.34N/10643.21W!",
      "QA1C>VEXA:[FM19]Grid report",
      "TEST5>VEXA:@[FM19la]Six",
      "TEST6>VEXA:TEST7    :message{3",
      "TEST8>GPS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M",
      "WX1>VEXA:*0123456789ABC",
      "WX2>VEXA:#Weather",
      "TEST9>DIGI>VEXA:>status",
      "TEST1>DGPS:1234567890123456789.xx",
      "TEST1>VEXA:?VEXA?",
      "cmd:TEST1>VEXA:Hello",
      "VEXA DE TEST1 something",
      "$GPVTG,1,2,3",
  };
  // Letters and digits are mixed with the marks the parser looks for, plus a few control and high
  // bytes. The "- 1" where it is indexed leaves out the string's closing zero.
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789>:*_-/!@#[]${}.,%&?\\ \x02\x7f\xff";
  auto randomText = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
    return s;
  };
  for (int i = 0; i < 100000; ++i) {
    std::string line;
    switch (rng() % 4) {
      case 0:  // a real packet cut short
        line = samples[rng() % samples.size()];
        // The length runs from 0 to the full size, so both an empty line and an uncut packet
        // occur.
        line = line.substr(0, rng() % (line.size() + 1));
        break;
      case 1:  // a real packet with random bytes changed
        line = samples[rng() % samples.size()];
        for (int k = 0; k < 3; ++k) line[rng() % line.size()] = alphabet[rng() % (sizeof alphabet - 1)];
        break;
      case 2:  // a new random station with a random information field
        // 500 possible stations press on the list limits, and up to 139 information characters
        // take some lines past the 128-character limit.
        line = "S" + std::to_string(rng() % 500) + ">VEXA:" + randomText(rng() % 140);
        break;
      default:  // pure noise
        line = randomText(rng() % 200);
    }
    // The modes change every 1000 lines while the lists carry on, so each mix of modes works on
    // lists filled under earlier ones.
    if (i % 1000 == 0) {
      app.tncIsAea = rng() % 2;
      app.beaconsShown = rng() % 4 != 0;
      app.specialMode = rng() % 8 == 0;
      app.dxClusterMode = rng() % 8 == 0;
      app.positionFilter = rng() % 2;
      app.currentScreen = (rng() % 3 == 0) ? "VIEW" : (rng() % 2 ? "LSL" : "POSITS");
    }
    processMonitorLine(line);
    // Entries count from 1 and index 0 is kept apart, so the highest allowed count is the capacity
    // less one. The line is printed on failure because it is the one that broke the limit.
    ASSERT_LE(app.latestCount, kLatestCapacity - 1) << line;
    ASSERT_LE(app.plistCount, kPlistCapacity - 1) << line;
    ASSERT_LE(app.allCount, kAllCapacity - 1) << line;
    ASSERT_LE(app.trackCount, kTrackSlots - 1) << line;
    ASSERT_GE(app.trackedIndex, -1);
    // Dropping a P-list entry shifts the others down, so an alarm index must not be left pointing
    // past the last one.
    ASSERT_LE(app.alarmIndex, app.plistCount);
  }
  EXPECT_EQ(app.latestCount, kLatestCapacity - 1);  // hundreds of stations: the list stayed full
}

}  // namespace
