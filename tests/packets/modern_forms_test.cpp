// Today's packet forms through the whole dispatcher: every form gives the record of the older form
// it corresponds to; the Mic-E destination table (every digit and letter code, the north, +100
// and west bits, the message codes); the destinations the header stage accepts; the switch; the
// older forms unchanged; garbage after today's type characters.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/app_state.h"
#include "base/station_lists.h"
#include "packets/mic_e.h"
#include "packets/monitor_dispatcher.h"
#include "support/test_support.h"

namespace {

class ModernFormsTest : public StationListTest {
 protected:
  // Runs the header stage alone and returns its verdict, 1 for a line to go on with and 0 for one
  // to drop. The line record is shared state in app, so it is reset first; otherwise fields set
  // for the line before would still be there.
  static int header(const std::string& line) {
    MonitorLine& m = app.monitorLine;
    m = MonitorLine{};
    m.line = line;
    return parseMonitorHeader(m);
  }
};

// One packet and the three results it must leave: the P-list record, the LATEST text and the tag
// of the line. The key is the name under which the entry is listed, which for an object or item is
// not the sender.
struct FormCase {
  const char* name;
  const char* line;
  const char* key;
  std::string record;  // the P-list record, right-trimmed; "(none)" when nothing is stored
  const char* latest;  // the station's LATEST text (a new station)
  const char* tag;
};

// A received object's record: the report padded to column 75, then the originator's mark.
std::string objectRecord(const std::string& start, const char* originator) {
  std::string r = start;
  // resize pads a short report and cuts a long one, so the mark starts in column 76 either way.
  // The mark <ABC> of the sender N0ABC then fills columns 76 to 80, the end of the record.
  r.resize(75, ' ');
  return r + originator;
}

// In the Mic-E cases the latitude is in the destination. SUSYVQ reads as the digits 3 5 3 9 6 1,
// latitude 3539.61; its fourth character says north, the fifth adds 100 degrees of longitude and
// the sixth says west. With SUSYZZ the last two digits are blank, and the longitude loses its last
// two digits as well.
TEST_F(ModernFormsTest, EveryTodaysFormGivesTheOlderRecord) {
  // The clock stands at 151200, and a stamp in hours, minutes and seconds gets its day from it.
  // 092345h is earlier than 12:00 and becomes 150923z, the 15th at 09:23; 234517h would lie ahead
  // and so belongs to the day before, 142345z. The seconds are dropped.
  const FormCase cases[] = {
      {"= position with messaging", "N0ABC>APRS,WIDE2-1:=4903.50N/07201.75W-Test /A=001234", "N0ABC",
       "N0ABC     151200 !******/4903.50N/07201.75W-Test /A=001234", "Test /A=001234", "New:"},
      {"! position with an overlay digit", "N0ABC-1>APN391,WIDE2-1:!4903.50N107201.75W#PHG5360/W1",
       "N0ABC-1", "N0ABC-1   151200 !******/4903.50N\\07201.75W#PHG5360/W1", "PHG5360/W1", "New:"},
      {"vague position", "N0ABC>APRS:=4903.  N/07201.  W-Approx", "N0ABC",
       "N0ABC     151200 !******/4903.  N/07201.  W-Approx", "Approx", "New:"},
      {"@ with an overlay letter", "N0ABC>APX219:@092345z4903.50NS07201.75W#Digi", "N0ABC",
       "N0ABC     151200 @092345z4903.50N\\07201.75W#Digi", "@092345/Digi", "New:"},
      {"hms stamp earlier today", "N0ABC-9>APDW16:@092345h4903.50N/07201.75W>088/036", "N0ABC-9",
       "N0ABC-9   151200 @150923z4903.50N/07201.75W>088/036", "@150923/", "New:"},
      {"hms stamp from before midnight UTC", "N0ABC-9>APDW16:/234517h4903.50N/07201.75W>088/036 Mobile",
       "N0ABC-9", "N0ABC-9   151200 /142345z4903.50N/07201.75W>088/036 Mobile", "/142345/Mobile", "New:"},
      {"compressed, course and speed", "N0ABC-9>APOT21:!/5L!!<*e7>7P[", "N0ABC-9",
       "N0ABC-9   151200 !******/4930.00N/07245.00W>088/036", "088/036", "New:"},
      {"compressed with a comment", "N0ABC-9>APOT21:!/5L!!<*e7>7P[On the road", "N0ABC-9",
       "N0ABC-9   151200 !******/4930.00N/07245.00W>088/036 On the road", "088/036 On the road", "New:"},
      {"compressed altitude", "N0ABC-11>APLRT1:=/5L!!<*e7OS]S", "N0ABC-11",
       "N0ABC-11  151200 !******/4930.00N/07245.00WO/A=010004", "/A=010004", "New:"},
      {"compressed altitude beyond six digits", "N0ABC-11>APLRT1:=/5L!!<*e7OzzS", "N0ABC-11",
       "N0ABC-11  151200 !******/4930.00N/07245.00WO/A=999999", "/A=999999", "New:"},
      {"compressed radio range", "N0ABC>APRS:=/5L!!<*e7>{?!", "N0ABC",
       "N0ABC     151200 !******/4930.00N/07245.00W>RNG0020", "RNG0020", "New:"},
      {"compressed without course and speed", "N0ABC>APRS:=/5L!!<*e7> sTComment", "N0ABC",
       "N0ABC     151200 !******/4930.00N/07245.00W>Comment", "Comment", "New:"},
      {"compressed overlay a-j", "N0ABC>APRS:!a5L!!<*e7# sTDigi", "N0ABC",
       "N0ABC     151200 !******/4930.00N\\07245.00W#Digi", "Digi", "New:"},
      {"compressed after a zulu stamp", "N0ABC>APRS:@092345z/5L!!<*e7>{?!", "N0ABC",
       "N0ABC     151200 @092345z4930.00N/07245.00W>RNG0020", "@092345/RNG0020", "New:"},
      {"compressed after a stamp, no messaging", "N0ABC>APRS:/092345z/5L!!<*e7>7P[Mobile", "N0ABC",
       "N0ABC     151200 /092345z4930.00N/07245.00W>088/036 Mobile", "/092345/Mobile", "New:"},
      {"compressed weather", "N0ABC>APRS:@092345z/5L!!<*e7_7P[g005t077r000p000h50b10132", "N0ABC",
       "N0ABC     151200 @092345z4930.00N/07245.00W_088/036g005t077r000p000h50b10132",
       "@092345/005t077r000p000h50b10132", "New:"},
      {"compressed with \":\" at character 10", "N0ABC>APRS:!/5L!!<*e:>7P[", "N0ABC",
       "N0ABC     151200 !******/4930.00N/07244.99W>088/036", "088/036", "New:"},
      {"compressed with \"*\" at character 10", "N0ABC>APRS:!/5L!!<*e*>7P[", "N0ABC",
       "N0ABC     151200 !******/4930.00N/07245.00W>088/036", "088/036", "New:"},
      {"compressed with \"_\" at character 10", "N0ABC>APRS:!/5L!!<*e_>7P[", "N0ABC",
       "N0ABC     151200 !******/4930.00N/07244.98W>088/036", "088/036", "New:"},
      {"Mic-E, mobile radio with altitude", "N0ABC-9>S32UVT,WIDE1-1:`(_fn\"Oj/]\"4T}=", "N0ABC-9",
       "N0ABC-9   151200 !******/3325.64N/11207.74Wj251/020/A=000200 Returning",
       "251/020/A=000200 Returning", "New:"},
      {"Mic-E, handheld with a model suffix", "N0ABC-7>SUSYVQ:`r-hl\"Jk/`SKYWARN spotter_(", "N0ABC-7",
       "N0ABC-7   151200 !******/3539.61N/10617.76Wk246/000 SKYWARN spotter", "246/000 SKYWARN spotter",
       "New:"},
      {"Mic-E old fix, south and east, custom message", "VK2ABC-9>DD51U0:'O(:mRv>/", "VK2ABC-9",
       "VK2ABC-9  151200 !******/3351.50S/15112.30E>090/015 Custom-1", "090/015 Custom-1", "New:"},
      {"Mic-E vague position", "N0ABC-7>SUSYZZ:`r-hl\"Jk/", "N0ABC-7",
       "N0ABC-7   151200 !******/3539.  N/10617.  Wk246/000", "246/000", "New:"},
      {"Mic-E emergency", "N0ABC-7>353YVQ:`r-hl\"Jk/", "N0ABC-7",
       "N0ABC-7   151200 !******/3539.61N/10617.76Wk246/000 Emergency", "246/000 Emergency", "New:"},
      {"object", "N0ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>088/036", "LEADER",
       objectRecord("LEADER    151200 *092345z4903.50N/07201.75W>088/036", "<ABC>"), "(none)", "New:"},
      {"object, alternate table, compressed, hms stamp",
       "N0ABC>APRS:;HURRICANE*092345h\\5L!!<*e7@ sTCat 3", "HURRICANE",
       objectRecord("HURRICANE 151200 *150923z4930.00N\\07245.00W@Cat 3", "<ABC>"), "(none)", "New:"},
      {"killed object not listed", "N0ABC>APRS:;LEADER   _092345z4903.50N/07201.75W>088/036", "LEADER",
       "(none)", "(none)", "Kll:"},
      {"item", "N0ABC>APRS:)AID #2!4903.50N/07201.75WA", "AID #2",
       objectRecord("AID #2    151200 *******/4903.50N/07201.75WA", "<ABC>"), "(none)", "New:"},
      {"compressed item", "N0ABC>APRS:)AID #2!/5L!!<*e7A sTFirst aid", "AID #2",
       objectRecord("AID #2    151200 *******/4930.00N/07245.00WAFirst aid", "<ABC>"), "(none)", "New:"},
      {"killed item not listed", "N0ABC>APRS:)AID #2_4903.50N/07201.75WA", "AID #2", "(none)", "(none)",
       "Kll:"},
  };
  // Each case starts from a copy of the whole state. The cases share a few calls, so without it a
  // station would be listed already by an earlier case and no longer count as new.
  const AppState setUp = app;
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    app = setUp;
    processMonitorLine(c.line);
    EXPECT_EQ(positOf(c.key), c.record);
    EXPECT_EQ(latestOf(c.key), c.latest);
    EXPECT_EQ(app.lineTag, c.tag);
  }
}

TEST_F(ModernFormsTest, AnItemIsNotThePositionOfItsSender) {
  // The item is listed under its own name and the sender gets no entry. The ")" form has to win
  // over the search for a "!" inside the text, which would find this position too.
  processMonitorLine("N0ABC>APRS:)AID #2!4903.50N/07201.75WA");
  EXPECT_EQ(positOf("N0ABC"), "(none)");
  EXPECT_EQ(positOf("AID #2").substr(0, 44), "AID #2    151200 *******/4903.50N/07201.75WA");
  // With the original forms only, the "!" after other text is taken as the sender's position.
  app.modernForms = false;
  // The destination changes to VEXA as well, because with the switch off the header stage drops
  // APRS and the line would not get as far as the position search.
  processMonitorLine("N0ABC>VEXA:)AID #2!4903.50N/07201.75WA");
  EXPECT_EQ(positOf("N0ABC"), "N0ABC     151200 !******/4903.50N/07201.75WA");
}

TEST_F(ModernFormsTest, KnownObjectIsKilledAndKnownStationRefreshed) {
  processMonitorLine("N0ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>088/036");
  // The "_" in place of "*" kills the object. A listed object is not removed: its entry stays with
  // "-" as its mark and the new time, and the tag is Pos:. One that is not listed gives Kll: and
  // stores nothing.
  processMonitorLine("N0ABC>APRS:;LEADER   _092355z4903.50N/07201.75W>088/036");
  EXPECT_EQ(app.lineTag, "Pos:");
  EXPECT_EQ(positOf("LEADER").substr(17, 8), "-092355z");
  // A second Mic-E report of a listed station updates its entry and only the time of its text.
  processMonitorLine("N0ABC-7>SUSYVQ:`r-hl\"Jk/`Home_(");
  // The receipt time is kept twice, as bare digits and with the blank that follows it in a record;
  // both are moved on together.
  app.stampDigits = "151230";
  app.receiveStamp = "151230 ";
  processMonitorLine("N0ABC-7>SUSYVQ:`r-il\"Jk/`Home_(");
  EXPECT_EQ(positOf("N0ABC-7"), "N0ABC-7   151230 !******/3539.61N/10617.77Wk246/000 Home");
  EXPECT_EQ(app.latestList[static_cast<size_t>(findLatest("N0ABC-7"))].trimmed(),
            "N0ABC-7   151230 246/000 Home");
}

// ---- the Mic-E destination ----

TEST(MicEDestination, EveryCharacterCode) {
  // The field one is the bit a character carries beside its digit: in the first three characters
  // it is part of the message code, in the last three it means north, 100 degrees more and west.
  // The field custom selects the custom messages and occurs only together with that bit.
  const struct {
    const char* chars;  // consecutive codes
    int firstDigit;     // of the first character, rising by one; -1 for a blank digit
    bool one;
    bool custom;
  } groups[] = {
      {"0123456789", 0, false, false}, {"ABCDEFGHIJ", 0, true, true}, {"K", -1, true, true},
      {"L", -1, false, false},         {"PQRSTUVWXY", 0, true, false}, {"Z", -1, true, false},
  };
  for (const auto& g : groups) {
    int digit = g.firstDigit;
    // The expected digit rises with the character, so E, the fifth letter of its group, must give
    // 4. In the groups for a blank it stays at -1.
    for (const char* c = g.chars; *c; ++c, digit += g.firstDigit < 0 ? 0 : 1) {
      SCOPED_TRACE(std::string(1, *c));
      const MicECode code = micECode(*c);
      EXPECT_TRUE(code.valid);
      EXPECT_EQ(code.digit, digit);
      EXPECT_EQ(code.one, g.one);
      EXPECT_EQ(code.custom, g.custom);
    }
  }
  // M, N and O fill the gap between L and P, so a plain range test from A to Z would let them
  // through.
  for (char c : std::string("MNOaz-* \x1c")) EXPECT_FALSE(micECode(c).valid) << c;
}

TEST(MicEDestination, LatitudeHemisphereOffsetAndWest) {
  // S32U6T gives the digits 3 3 2 5 6 4, so 3325.64; U has the bit and means north, 6 has none and
  // adds no offset, T has it and means west. The count of blanks covers those at the end: two for
  // ZZ, but none for the K in S3KU6T, since digits follow it.
  const struct {
    const char* destination;
    bool valid;
    const char* latitude;
    int blanks;
    int offset;
    bool west;
  } cases[] = {
      {"S32U6T", true, "3325.64N", 0, 0, true},
      {"S32UVT", true, "3325.64N", 0, 100, true},
      {"S32560", true, "3325.60S", 0, 0, false},
      {"S325V0", true, "3325.60S", 0, 100, false},
      {"S32U6T-3", true, "3325.64N", 0, 0, true},  // the SSID plays no part
      {"S32UZZ", true, "3325.  N", 2, 100, true},
      {"S3LLLL", true, "33  .  S", 4, 0, false},
      {"S32DVT", false, "", 0, 0, false},   // "A"-"K" are not allowed in characters 4-6
      {"S32U6", false, "", 0, 0, false},
      {"S32U6TX", false, "", 0, 0, false},
      {"SM2U6T", false, "", 0, 0, false},
      {"992U6T", false, "", 0, 0, false},   // 99 degrees
      {"S3KU6T", true, "33 5.64N", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    const MicEDestination d = decodeMicEDestination(c.destination);
    EXPECT_EQ(d.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(d.latitude, c.latitude);
    EXPECT_EQ(d.blankDigits, c.blanks);
    EXPECT_EQ(d.longitudeOffset, c.offset);
    EXPECT_EQ(d.west, c.west);
  }
}

// The destination characters are looked up by byte: exactly the 33 characters of the form are
// codes, and no byte above 127 (a negative char) reads as one or outside the table.
TEST(MicEDestination, OnlyTheFormsCharactersAreCodes) {
  int valid = 0;
  for (int byte = 0; byte < 256; ++byte) {
    // Where char is signed, the cast makes bytes from 128 up negative, so the lookup must not use
    // the char itself as an index.
    const MicECode code = micECode(static_cast<char>(byte));
    if (!code.valid) continue;
    ++valid;
    EXPECT_LT(byte, 128) << byte;
  }
  // The ten digits, the twelve letters A to L and the eleven letters P to Z make 33.
  EXPECT_EQ(valid, 33);
  const struct {
    char c;
    int digit;
    bool one, custom;
  } cases[] = {{'0', 0, false, false}, {'9', 9, false, false}, {'A', 0, true, true},  {'J', 9, true, true},
               {'K', -1, true, true},  {'L', -1, false, false}, {'P', 0, true, false}, {'Y', 9, true, false},
               {'Z', -1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    const MicECode code = micECode(c.c);
    EXPECT_TRUE(code.valid);
    EXPECT_EQ(code.digit, c.digit);
    EXPECT_EQ(code.one, c.one);
    EXPECT_EQ(code.custom, c.custom);
  }
}

TEST(MicEDestination, MessageCodes) {
  // The first three characters give three bits, highest first, and a custom message has the number
  // 7 minus their value: A0A is 101, or 5, so Custom-2. A custom letter beside a standard one, as
  // in PA0000, gives Unknown, while a digit goes with either. The blank codes K, L and Z count by
  // their bits like the others.
  const struct {
    const char* destination;
    const char* message;
  } cases[] = {
      {"PPP000", "Off Duty"},  {"PP0000", "En Route"}, {"P0P000", "In Service"}, {"P00000", "Returning"},
      {"0PP000", "Committed"}, {"0P0000", "Special"},  {"00P000", "Priority"},   {"000000", "Emergency"},
      {"AAA000", "Custom-0"},  {"AA0000", "Custom-1"}, {"A0A000", "Custom-2"},   {"A00000", "Custom-3"},
      {"0AA000", "Custom-4"},  {"0A0000", "Custom-5"}, {"00A000", "Custom-6"},   {"PA0000", "Unknown"},
      {"ZZZ000", "Off Duty"},  {"KKK000", "Custom-0"}, {"LLL000", "Emergency"},  {"S32U6T", "Returning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    const MicEDestination d = decodeMicEDestination(c.destination);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.message, c.message);
  }
}

// ---- the header stage ----

TEST_F(ModernFormsTest, TodaysDestinationsAreAcceptedWhileTheSwitchIsOn) {
  // Each line goes through the stage twice. The two columns show that the switch adds destinations
  // and takes none of the older ones away: VEXA passes both times.
  const struct {
    const char* line;
    int accepted;  // with today's forms on; off, only the older destinations pass
    int original;
  } cases[] = {
      {"N0ABC>APDW16,WIDE1-1:>On the air", 1, 0},
      {"N0ABC>APRS:>On the air", 1, 0},
      {"N0ABC>APN391-2,WIDE2-1:>digi", 1, 0},
      {"N0ABC>APK102:>Kenwood", 1, 0},
      {"N0ABC>AP:hello", 0, 0},        // two letters only
      {"N0ABC>XYZ:hello", 0, 0},       // three characters
      {"N0ABC>APDW167:hello", 0, 0},   // seven
      {"N0ABC>A1DW16:hello", 0, 0},    // a digit among the first two
      {"N0ABC>APdw16:hello", 0, 0},
      {"N0ABC>S32UVT,WIDE1-1:`(_fn\"Oj/]", 1, 0},   // Mic-E
      {"N0ABC>353YVQ:`r-hl\"Jk/", 1, 0},
      {"N0ABC>S32UVT:>status", 0, 0},  // a Mic-E destination without a Mic-E report
      {"N0ABC>VEXA:hello", 1, 1},
      {"N0ABC>DGPS:no point here at all", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app.modernForms = true;
    EXPECT_EQ(header(c.line), c.accepted);
    app.modernForms = false;
    EXPECT_EQ(header(c.line), c.original);
  }
  app.modernForms = true;
  app.tncIsAea = true;
  // In this TNC's form the digipeater comes before the destination, so APDW16 has to be found
  // after the second ">" and not after the first.
  EXPECT_EQ(header("N0ABC>DIGI1*>APDW16:>On the air"), 1);
  app.tncIsAea = false;
  app.specialMode = true;  // SPCL mode passes only its own packets
  EXPECT_EQ(header("N0ABC>APDW16:>On the air"), 0);
}

// ---- the switch and the older forms ----

TEST_F(ModernFormsTest, WithTheSwitchOffTodaysFormsAreNotDecoded) {
  app.modernForms = false;
  // VEXA passes the header stage whatever the switch, so this line gets as far as the decoding.
  // There "=" does not count as a position, and the whole text, type character included, becomes
  // the LATEST text.
  processMonitorLine("N0ABC>VEXA:=4903.50N/07201.75W-Test");
  EXPECT_EQ(positOf("N0ABC"), "(none)");
  EXPECT_EQ(latestOf("N0ABC"), "=4903.50N/07201.75W-Test");
  processMonitorLine("N0ABC>VEXA:!/5L!!<*e:>7P[");  // ":" at character 10: a message, as before
  EXPECT_EQ(app.lineTag, "Msg:");
  // This destination is refused by the header stage itself, before a form is looked at, hence the
  // tag To?.
  processMonitorLine("N0ABC-9>APOT21:!/5L!!<*e7>7P[");
  EXPECT_EQ(app.lineTag, "To?");
  EXPECT_EQ(app.plistCount, 0);
}

TEST_F(ModernFormsTest, OlderFormsGiveTheSameRecordsEitherWay) {
  const char* const lines[] = {
      "TEST1>VEXA,RELAY*:!3512.34N/10643.21W-Home QTH",
      "TEST1>VEXA:Home !3512.34N/10643.21W-",
      "TEST1>VEXA:@092345/3512.34N/10643.21W>090/045 Mobile",
      "TEST1>VEXA:z092345z3512.34S/01643.21e>On the road",
      "TEST1>VEXA:/092345/3512.34N/10643.21W-Fixed",
      "QA1C>VEXA:[FM19la]Six",
      "TEST1>VEXA:TORNADO  *092345/3512.34N/10643.21W!Funnel seen",
      "TEST1>VEXA:TORNADO  _092345/3512.34N/10643.21W!",
      "TEST1>VEXA:@092345 3512.34N/10643.21W>Bad",
      "TEST1>VEXA:!3512.34N/106%3.21W-Garbled",
      "TEST1>VEXA:WA2UBC   :ack3",
      "WX1>VEXA:@092345/3512.34N/10643.21W_220/004g005t077",
  };
  // Both runs of a line must start from the same state; the second would otherwise find the
  // station already listed by the first.
  const AppState setUp = app;
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    app = setUp;
    app.modernForms = false;
    processMonitorLine(line);
    const AppState original = app;
    app = setUp;
    app.modernForms = true;
    processMonitorLine(line);
    EXPECT_EQ(app.lineTag, original.lineTag);
    EXPECT_EQ(app.plistCount, original.plistCount);
    for (int i = 1; i <= app.plistCount; ++i) EXPECT_EQ(app.plist[i], original.plist[i]);
    EXPECT_EQ(app.latestCount, original.latestCount);
    for (int i = 1; i <= app.latestCount; ++i) EXPECT_EQ(app.latestList[i], original.latestList[i]);
  }
}

// ---- garbage ----

TEST_F(ModernFormsTest, GarbageAfterTodaysTypeCharactersNeverCrashes) {
  std::mt19937 random(21);
  const char* const starts[] = {"N0ABC>S32UVT:`", "N0ABC>S32UVT:'", "N0ABC>APRS:!/", "N0ABC>APRS:=\\",
                                "N0ABC>APRS:@092345z/", "N0ABC>APRS:/123456h", "N0ABC>APRS:;OBJECT   *",
                                "N0ABC>APRS:)IT", "N0ABC>APRS:=49"};
  for (int i = 0; i < 4000; ++i) {
    // The nine starts take turns, about 444 lines each. Their destinations pass the header stage,
    // so the garbage reaches the decoders behind it.
    std::string line = starts[i % std::size(starts)];
    const int n = static_cast<int>(random() % 40);
    // The codes run from 28 to 127 and so include a few control characters, which the data bytes
    // of a Mic-E report may also contain.
    for (int k = 0; k < n; ++k) line += static_cast<char>(28 + random() % 100);
    processMonitorLine(line);
    // The state is not reset between lines, so the lists go on filling with whatever names the
    // garbage yields. New entries must stop at 78, and the test ends at the first line that breaks
    // this.
    ASSERT_LE(app.plistCount, 78);
    ASSERT_LE(app.latestCount, 78);
  }
}

}  // namespace
