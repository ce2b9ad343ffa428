// The configuration file and the first-run questionnaire: file names, the written text line by
// line, the round trip of every setting, short and missing files, and the questionnaire driven by
// typed answers with the questions checked as the prompt box shows them.
#include "files/config_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "platform/console.h"
#include "base/error_trap.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kClock = "2026-01-15 12:00:00";  // the fixture's clock: stamp 151200
// Day, hour and minute of kClock: the 15th at 12:00 gives 151200. The literal stamps in the
// expected records and in kKnownFile repeat it, so the clock cannot be moved without changing all
// of them together.
constexpr const char* kStamp = "151200";

// ---- the settings the file keeps, with their line numbers ----

std::string numberShown(float x) {
  // Nine significant digits are enough to tell any two different floats apart, so equal texts here
  // mean equal values. The round trip is thereby held to exact floats, not to a rounded display.
  // The longest result, a sign, nine digits, a point and an exponent, fits well inside 32 bytes.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
  return buf;
}
std::string flagShown(bool flag) { return flag ? "true" : "false"; }
std::string viewShown(const MapView& v) {
  return numberShown(v.latitude) + " " + numberShown(v.longitude) + " " + numberShown(v.range);
}

// One comparable value of the configuration. The tests loop over these instead of naming fields,
// so a setting added to the file is covered by the round trip and by the cut files once it has an
// entry in settings().
struct Setting {
  std::string name;
  int line;  // the file line that holds it
  // Takes the state as an argument, so one getter serves the live app, the copy taken before
  // writing and the start-up state.
  std::function<std::string(const AppState&)> shown;
};

std::vector<Setting> settings() {
  std::vector<Setting> s = {
      // Columns 11-16 of the own record are restamped on reading; they are checked on their own.
      {"plist[0] without its stamp", 1,
       [](const AppState& a) { return a.plist[0].str().erase(10, 6); }},
      {"myCall", 1, [](const AppState& a) { return a.myCall; }},
      {"latestList[0]", 2, [](const AppState& a) { return a.latestList[0].str(); }},
      {"mapListFileName", 3, [](const AppState& a) { return a.mapListFileName; }},
      {"tncPort", 4, [](const AppState& a) { return a.tncPort; }},
      {"portOneDevice", 5, [](const AppState& a) { return a.portOneDevice; }},
      {"tncIsAea", 6, [](const AppState& a) { return flagShown(a.tncIsAea); }},
      {"tncIsKam", 7, [](const AppState& a) { return flagShown(a.tncIsKam); }},
      {"tncPresent", 8, [](const AppState& a) { return flagShown(a.tncPresent); }},
      {"tncBaud", 9, [](const AppState& a) { return a.tncBaud; }},
      {"auxReceiver600", 10, [](const AppState& a) { return flagShown(a.auxReceiver600); }},
      {"mapView.latitude", 11, [](const AppState& a) { return numberShown(a.mapView.latitude); }},
      {"mapView.longitude", 12, [](const AppState& a) { return numberShown(a.mapView.longitude); }},
      {"mapView.range", 13, [](const AppState& a) { return numberShown(a.mapView.range); }},
      {"maxBeaconPeriod", 14, [](const AppState& a) { return numberShown(a.maxBeaconPeriod); }},
      {"unprotoPath", 15, [](const AppState& a) { return a.unprotoPath; }},
      {"hfMode", 17, [](const AppState& a) { return flagShown(a.hfMode); }},
      {"gpsOnAux", 18, [](const AppState& a) { return flagShown(a.gpsOnAux); }},
      {"auxPort", 19, [](const AppState& a) { return a.auxPort; }},
      {"spmMode", 20, [](const AppState& a) { return flagShown(a.spmMode); }},
      {"hspMode", 21, [](const AppState& a) { return flagShown(a.hspMode); }},
      {"auxBaud", 22, [](const AppState& a) { return a.auxBaud; }},
      {"wxOnAux", 23, [](const AppState& a) { return flagShown(a.wxOnAux); }},
      {"rainGaugeUnits", 24, [](const AppState& a) { return numberShown(a.rainGaugeUnits); }},
      {"dfOnAux", 25, [](const AppState& a) { return numberShown(a.dfOnAux); }},
      {"streetsOutput", 26, [](const AppState& a) { return flagShown(a.streetsOutput); }},
      {"auxRefreshPeriod", 27, [](const AppState& a) { return numberShown(a.auxRefreshPeriod); }},
      {"auxTransmitPeriod", 28, [](const AppState& a) { return numberShown(a.auxTransmitPeriod); }},
      {"dgpsMode", 29, [](const AppState& a) { return flagShown(a.dgpsMode); }},
      {"arnavMode", 30, [](const AppState& a) { return flagShown(a.arnavMode); }},
      {"modernForms", 35, [](const AppState& a) { return flagShown(a.modernForms); }},
      {"timeZoneHours", 36, [](const AppState& a) { return numberShown(a.timeZoneHours); }},
      {"clockIsUtc", 37, [](const AppState& a) { return flagShown(a.clockIsUtc); }},
      {"beaconsShown", 38, [](const AppState& a) { return flagShown(a.beaconsShown); }},
      {"beepsOff", 39, [](const AppState& a) { return flagShown(a.beepsOff); }},
      {"screenSaverEnabled", 40, [](const AppState& a) { return flagShown(a.screenSaverEnabled); }},
      {"dxClusterMode", 41, [](const AppState& a) { return flagShown(a.dxClusterMode); }},
      {"cwSpeed", 42, [](const AppState& a) { return numberShown(a.cwSpeed); }},
      {"cwFreqMode", 43, [](const AppState& a) { return flagShown(a.cwFreqMode); }},
      {"dxSpotFilter", 44, [](const AppState& a) { return numberShown(a.dxSpotFilter); }},
      {"amtorMode", 45, [](const AppState& a) { return flagShown(a.amtorMode); }},
  };
  for (int i = 0; i < 4; ++i)
    s.push_back({"weatherAlarmLimits[" + std::to_string(i) + "]", 46,
                 [i](const AppState& a) { return numberShown(a.weatherAlarmLimits[i]); }});
  for (int i = 1; i <= 13; ++i)
    s.push_back({"pathTable[" + std::to_string(i) + "]", 46 + i,
                 [i](const AppState& a) { return a.pathTable[i].str(); }});
  const int slots[] = {3, 5, 7, 9};
  for (int k = 0; k < 4; ++k) {
    // A copy per pass, which the getter below captures by value; capturing k or the array by
    // reference would dangle once settings() returns.
    const int slot = slots[k];
    s.push_back({"presetViews[" + std::to_string(slot) + "]", 60 + k,
                 [slot](const AppState& a) { return viewShown(a.presetViews[slot]); }});
  }
  s.push_back({"feedPort", 64, [](const AppState& a) { return a.feedPort; }});
  s.push_back({"feedFilter", 65, [](const AppState& a) { return a.feedFilter; }});
  return s;
}

// Every setting of the file away from its start-up value: commas in texts, negative and
// fractional numbers, all 13 paths and the four stored views.
void setEverySetting() {
  // The stamp 010203 differs from the test clock's 151200 on purpose: the round trip can then show
  // that reading restamps the record. The comma before NM checks that the line is taken whole and
  // not split into fields.
  app.plist[0].assign("W5VEX-12  010203 @010203/3507.50N/10639.00W>045/012Albuquerque, NM");
  app.myCall = "W5VEX-12 ";
  app.latestList[0].assign("W5VEX-12  010203 @010203/VEXA 6.2a on line, QRV 146.52");
  app.mapListFileName = "MAPLIST.NM";
  app.tncPort = "COM2:";
  app.portOneDevice = "GPS";
  app.tncIsAea = true;
  app.tncIsKam = true;
  app.tncPresent = true;
  app.tncBaud = "1200";
  app.auxReceiver600 = true;
  // 106.65 has no exact binary form, so this also checks that the number is written with enough
  // digits to read back as the same float.
  app.mapView = MapView{35.125f, 106.65f, 64};
  app.maxBeaconPeriod = 1800;
  app.unprotoPath = "WIDE2-2,RELAY";
  app.hfMode = true;
  app.gpsOnAux = true;
  app.auxPort = "COM1:";
  app.spmMode = true;
  app.hspMode = true;
  app.auxBaud = "4800";
  app.wxOnAux = true;
  app.rainGaugeUnits = 100;
  // Not a plain flag: the questionnaire stores 99 or -1 here depending on the DF unit, so it is
  // compared as a number.
  app.dfOnAux = -1;
  app.streetsOutput = true;
  app.auxRefreshPeriod = 7.5f;
  app.auxTransmitPeriod = 450;
  app.dgpsMode = true;
  app.arnavMode = true;
  app.modernForms = false;
  app.timeZoneHours = -7;
  app.clockIsUtc = true;
  app.beaconsShown = false;
  app.beepsOff = true;
  app.screenSaverEnabled = true;
  app.dxClusterMode = true;
  app.cwSpeed = 22;
  app.cwFreqMode = true;
  app.dxSpotFilter = 2;
  app.amtorMode = true;
  app.feedPort = "feed:feeds.example.net:14580";
  // Holds a comma and slashes, so the filter too has to be read as a whole line.
  app.feedFilter = "r/35.13/-106.65/155 b/W5VEX*,K5*";
  app.weatherAlarmLimits = {98.6f, -12.5f, 1, 45};
  // Counted from 0, while the path table counts from 1, hence the i - 1 below.
  const char* names[] = {"N", "E", "S", "W", "1NE", "2SE", "3SW", "4NW", "B", "D", "H", "O", "R"};
  for (int i = 1; i <= 13; ++i)
    app.pathTable[i].assign(std::string(names[i - 1]) + ":WIDE" + std::to_string(i) + "-1,N5XYZ-" +
                            std::to_string(i));
  app.presetViews[3] = MapView{35.0833f, 106.617f, 8};
  // West longitudes are positive in this program, as the 10600.00W of the known state is held as
  // 106, so an eastern place is negative. The range below 1 checks that fractions survive.
  app.presetViews[5] = MapView{-33.8688f, -151.209f, 0.125f};
  app.presetViews[7] = MapView{51.5f, 0.125f, 2048};
  app.presetViews[9] = MapView{-0.5f, -179.75f, 1};
}

// A small known state and the exact file writeConfig makes of it.
void setKnownState() {
  app.plist[0].assign("N0CALL    151200 @151200/3500.00N/10600.00W/Home");
  app.myCall = "N0CALL   ";
  app.latestList[0].assign("N0CALL    151200 @151200/VEXA 6.2a on line.");
  app.tncPort = "COM1:";
  app.tncPresent = true;
  app.tncBaud = "9600";
  app.mapView = MapView{35, 106, 16};
  app.unprotoPath = "RELAY,WIDE";
  app.auxPort = "NONE";
  // Written as "-7 ": a number gets a trailing space, and a leading one where a minus sign would
  // stand, so 16 becomes " 16 ".
  app.timeZoneHours = -7;
  app.weatherAlarmLimits = {95, -12.5f, 1, 35};
  app.pathTable[1].assign("N:WIDE2-2");
  app.presetViews[3] = MapView{35.5f, 106.25f, 4};
  // The fraction is written without a leading zero, as ".125", and reading has to accept that
  // form.
  app.presetViews[5] = MapView{-33.75f, -151.5f, .125f};
  app.presetViews[7] = MapView{0, 0, 8192};
  app.presetViews[9] = MapView{0, 0, 0};
}

// clang-format off
const std::vector<std::string> kKnownFile = {
    "N0CALL    151200 @151200/3500.00N/10600.00W/Home",  // 1
    "N0CALL    151200 @151200/VEXA 6.2a on line.",       // 2
    "MAPLIST.VEX",                                       // 3
    "COM1:",                                             // 4
    "TNC",                                               // 5
    " 0 ",                                               // 6
    " 0 ",                                               // 7
    "-1 ",                                               // 8
    "9600",                                              // 9
    " 0 ",                                               // 10
    " 35 ",                                              // 11
    " 106 ",                                             // 12
    " 16 ",                                              // 13
    " 750 , Maximum time period between packets",        // 14
    "RELAY,WIDE",                                        // 15
    "",                                                  // 16
    " 0 ",                                               // 17
    " 0 ",                                               // 18
    "NONE",                                              // 19
    " 0 ",                                               // 20
    " 0 ",                                               // 21
    "",                                                  // 22
    " 0 ",                                               // 23
    " 0 ",                                               // 24
    " 0 ",                                               // 25
    " 0 ",                                               // 26
    " 30 ",                                              // 27
    " 600 ",                                             // 28
    " 0 ",                                               // 29
    " 0 ",                                               // 30
    " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",                   // 31-35
    "-7 ",                                               // 36
    " 0 ",                                               // 37
    "-1 ",                                               // 38
    " 0 ",                                               // 39
    " 0 ",                                               // 40
    " 0 ",                                               // 41
    " 15 ",                                              // 42
    " 0 ",                                               // 43
    " 0 ",                                               // 44
    " 0 ",                                               // 45
    " 95           -12.5          1             35 ",    // 46
    "N:WIDE2-2",                                         // 47
    "", "", "", "", "", "", "", "", "", "", "", "",      // 48-59
    " 35.5  106.25  4 ",                                 // 60
    "-33.75 -151.5  .125 ",                              // 61
    " 0  0  8192 ",                                      // 62
    " 0  0  0 ",                                         // 63
    "NONE",                                              // 64 no internet feed beside the radio
    "",                                                  // 65 its filter: the default
};
// clang-format on

std::string joinedCrLf(const std::vector<std::string>& lines) {
  // The last line gets its line end as well. As the final entry of kKnownFile is empty, the
  // expected file ends in two consecutive CR LF pairs.
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Row n (1-based) of a screen dump made by the script's `screen` command.
std::string dumpRow(const std::string& dump, int row) {
  char tag[8];
  // Rows are tagged with two digits and a bar, so row 3 is looked up as "03|" and row 23 as "23|".
  std::snprintf(tag, sizeof tag, "%02d|", row);
  const size_t at = dump.find(tag);
  // An empty text makes the caller's comparison fail with a readable message, where using the
  // missing position would throw.
  if (at == std::string::npos) return "";
  const size_t start = at + 3;
  // On a last row without a line feed, find returns npos; the count is then huge and substr simply
  // stops at the end of the dump.
  return dump.substr(start, dump.find('\n', start) - start);
}

// A question as the prompt box shows it while the answer is awaited.
std::string asked(const std::string& question) { return " " + question + "_"; }

// These are compared letter by letter with the screen, double and trailing blanks included. The
// value in brackets is the default shown to the operator, so a changed default shows up as a
// changed question.
const std::string kCallQ = "Enter your  CALLSIGN or USERID ?  ";
const std::string kTncQ = "COM(1), COM(2), or (N)one for TNC (1)";
const std::string kBaudQ = "TNC baud rate (9600)";
const std::string kBandQ = "Band HF or VHF (VHF)";
const std::string kModelQ = "Type of TNC (AEA, KAM or TAPR)";
const std::string kClockQ = "PC clock in (Z)ulu or (L)ocal? (L)";
const std::string kZoneQ = "Enter Time Zone (-5 if EST, -8 if PST etc)";
const std::string kAuxQ = "COM(1), COM(2), or (N)one connected to GPS/LORAN/WX/DF (N)";
// The port name is fixed because every case that reaches this question has answered 2 to the one
// before it.
const std::string kDeviceQ = "(W)eather station, (D)opplerDF or (G)PS/LORAN connected to COM2:";
const std::string kRainQ = "RainGuage in 100ths, 10ths or none (100,10, or 0)";
const std::string kDfQ = "(D)oppler Systems or QZ9QZ design";
const std::string kNmeaQ = " NMEA-0183 baudrate (4800)";
const std::string kExtensionQ =
    "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VEX)";
// `now` is the current period as the program prints it, with the blank that stands for a plus
// sign: pass " 30" to match "( 30)".
std::string refreshQ(const std::string& now) {
  return "Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" + now + ") ";
}
std::string transmitQ(const std::string& now) {
  return "Enter transmit period for your GPS/WX/DF packet in secs (" + now + ") ";
}

// The question is stored without its decoration; asked() adds the leading blank and the cursor
// mark when converse() compares it.
struct Exchange {
  std::string question;
  std::string answer;
};

// Runs a piece of the program against typed answers and reads back what it showed and wrote. A
// test prepares `app`, calls withAnswers() or converse(), then checks the state and the files in
// `dir`. The program's name \CFIG62.VEX is the file CFIG62.VEX in that directory.
class ConfigFileTest : public HeadlessTest {
 protected:
  void TearDown() override {
    // Set only once withAnswers() has run; a test without typed answers never replaced the
    // platform and needs no restart.
    if (!scriptPath.empty()) {
      PlatformOptions options;
      options.headless = true;
      startPlatform(options);  // back to the plain headless platform of the other tests
      std::error_code ec;
      // The error code overload does not throw, so a script file that is already gone cannot break
      // the teardown.
      fs::remove(scriptPath, ec);
    }
    HeadlessTest::TearDown();
  }

  // Runs `step` with a script that types each answer when the program waits for one, taking a
  // screen dump first. Returns the dumps: one per answer taken, and one more when the program asked
  // again after the answers ran out (the end of the script then ends that step).
  std::vector<std::string> withAnswers(const std::vector<std::string>& answers,
                                       const std::function<void()>& step) {
    // Beside the test directory, not inside it: some tests count the files in `dir` or require it
    // to be empty, and the script must not show up there.
    scriptPath = dir + ".answers";
    {
      // The inner block closes the stream, so the whole script is on disk before the platform is
      // started with it.
      std::ofstream out(scriptPath);
      // The dump comes before the typed line, so it shows the question still waiting for its
      // answer. Two answers give the commands screen, line, screen, line and then the final
      // screen.
      for (const auto& answer : answers) out << "screen\nline " << answer << "\n";
      // Reached only if the program waits for input once more, which turns an unexpected extra
      // question into an extra dump.
      out << "screen\n";
    }
    // The platform is started afresh on each call, so the clock stands at kClock again and the new
    // script is played from its first line.
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = scriptPath;
    options.startClock = kClock;
    startPlatform(options);
    // The dumps are printed to standard output, so the capture must be running before the step
    // begins.
    testing::internal::CaptureStdout();
    // The end of the script is thrown as ProgramEnd out of whatever the step was waiting in. The
    // step is then left unfinished, but the dumps made so far are still collected below.
    try {
      step();
    } catch (const ProgramEnd&) {
    }
    return screenDumps(testing::internal::GetCapturedStdout());
  }

  // As withAnswers, checking that exactly these questions were asked, in this order.
  void converse(const std::vector<Exchange>& talk, const std::function<void()>& step) {
    std::vector<std::string> answers;
    for (const auto& e : talk) answers.push_back(e.answer);
    const auto dumps = withAnswers(answers, step);
    std::vector<std::string> shown, expected;
    // The prompt box is on row 23. The lists are compared whole, so a missing, additional or
    // reordered question fails and the message shows the entire conversation.
    for (const auto& dump : dumps) shown.push_back(dumpRow(dump, 23));
    for (const auto& e : talk) expected.push_back(asked(e.question));
    EXPECT_EQ(shown, expected);
  }

  std::string configPath(const std::string& name) { return dir + "/" + name; }

  // Empty until withAnswers() has written a script; TearDown() uses that to tell whether there is
  // anything to undo.
  std::string scriptPath;
};

// ---- file names ----

struct NameCase {
  const char* commandLine;
  const char* fileName;
};

class ConfigFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConfigFileNameTest, ComesFromTheFirstSwitch) {
  // This suite has no fixture that prepares the state, so a file name left by the previous case
  // has to be cleared here.
  resetAppState();
  chooseConfigFileName(GetParam().commandLine);
  EXPECT_EQ(app.configFileName, GetParam().fileName);
}

// The extension is cut to three letters (/MOBILE gives MOB), the first of several switches wins
// (/GPS/HF gives GPS), and words without a slash are ignored, which leaves the default VEX.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ConfigFileNameTest,
    ::testing::Values(NameCase{"/HF", "\\CFIG62.HF"}, NameCase{"", "\\CFIG62.VEX"},
                      NameCase{"VEXA MAPS", "\\CFIG62.VEX"}, NameCase{"/MOBILE", "\\CFIG62.MOB"},
                      NameCase{"/GPS/HF", "\\CFIG62.GPS"}, NameCase{"VEXA /WX", "\\CFIG62.WX"}));

struct ExtensionCase {
  const char* answer;
  const char* fileName;
};

class ConfigExtensionTest : public ConfigFileTest,
                            public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ConfigExtensionTest, AnswerPicksTheExtension) {
  // Starting from WX shows that an empty answer goes back to VEX and does not keep the extension
  // in use.
  app.configFileName = "\\CFIG62.WX";
  const auto dumps = withAnswers({GetParam().answer}, askConfigExtension);
  // Checked with ASSERT because dumps[0] is read next; a second dump would mean that the question
  // was repeated.
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumpRow(dumps[0], 23), asked(kExtensionQ));
  EXPECT_EQ(dumpRow(dumps[0], 24),
            " You may specify a 3 char extension to your CFIG filename so that when you");
  EXPECT_EQ(dumpRow(dumps[0], 25),
            " invoke VEXA from DOS, you can use a /XXX switch to choose your CFIG file.");
  EXPECT_EQ(app.configFileName, GetParam().fileName);
}

// A leading slash is dropped and a longer answer is cut to three letters, so the answer follows
// the same rules as the command line switch.
INSTANTIATE_TEST_SUITE_P(Answers, ConfigExtensionTest,
                         ::testing::Values(ExtensionCase{"", "\\CFIG62.VEX"},
                                           ExtensionCase{"/MOB", "\\CFIG62.MOB"},
                                           ExtensionCase{"HF", "\\CFIG62.HF"},
                                           ExtensionCase{"GPSX", "\\CFIG62.GPS"}));

// ---- writing ----

TEST_F(ConfigFileTest, WritesTheKnownStateLineByLine) {
  setKnownState();
  // writeConfig first asks for the extension; the empty answer selects VEX.
  withAnswers({""}, writeConfig);
  EXPECT_EQ(app.configFileName, "\\CFIG62.VEX");
  // Compared as bytes, so line ends, number padding and the number of lines all count, not just
  // the values.
  EXPECT_EQ(readFileBytes(configPath("CFIG62.VEX")), joinedCrLf(kKnownFile));
  // Saving also records the current view as the saved one.
  EXPECT_EQ(app.savedView, app.mapView);
  EXPECT_EQ(screenRow(23).substr(0, 11), "     | TNC ") << "the status line is redrawn";
}

TEST_F(ConfigFileTest, WriteReplacesAnOlderFile) {
  // Longer than the new file in lines (80 against 65) and in bytes, so anything left of the old
  // content behind the new would be noticed.
  writeFileLines(configPath("CFIG62.VEX"), std::vector<std::string>(80, "old line"));
  setKnownState();
  withAnswers({"VEX"}, writeConfig);
  EXPECT_EQ(readFileBytes(configPath("CFIG62.VEX")), joinedCrLf(kKnownFile));
  EXPECT_EQ(app.lastErrorCode, 0);
}

// A save keeps the old file's mode and refuses a read-only file as it refuses any write failure;
// a file of the operator's that happens to carry a temporary-looking name is never touched.
TEST_F(ConfigFileTest, SavingKeepsTheModeAndRefusesAReadOnlyFile) {
  // The first two modes lack the owner's write bit and must be refused; the other two have it and
  // must be kept exactly.
  const struct {
    fs::perms mode;
    bool refused;
  } cases[] = {{fs::perms(0444), true}, {fs::perms(0400), true}, {fs::perms(0640), false},
               {fs::perms(0600), false}};
  // Puts the program's own error handler in place, which writes the message that is checked on row
  // 1.
  setErrorHandler(errorTrap);
  for (const auto& c : cases) {
    const std::string path = configPath("CFIG62.VEX");
    const std::string own = configPath("CFIG62.VEX.new~");
    // Deletes the file of the previous pass first: it may be read-only, and writing the old
    // settings over it would fail.
    fs::remove(path);
    writeFileLines(path, {"old settings"});
    writeFileLines(own, {"the operator's own file"});
    // Set only after the content is in place, since the read-only modes would block the line that
    // writes it.
    fs::permissions(path, c.mode);
    setKnownState();
    // Without this and the reset of the error code below, a message from a refused pass could be
    // mistaken for one of the current pass.
    clearScreen();
    app.lastErrorCode = 0;
    withAnswers({"VEX"}, writeConfig);
    const std::string mode = std::to_string(static_cast<int>(c.mode));
    EXPECT_EQ(fs::status(path).permissions(), c.mode) << mode;
    if (c.refused) {
      EXPECT_EQ(readFileBytes(path), "old settings\r\n") << mode;
      EXPECT_EQ(app.lastErrorCode, 52) << mode;
      // The message starts in column 60, so the first 59 characters are skipped; the rest must be
      // exactly the file name and the error text.
      EXPECT_EQ(screenRow(1).substr(59), "\\CFIG62.VEX-Bad#") << mode;
    } else {
      EXPECT_EQ(readFileBytes(path), joinedCrLf(kKnownFile)) << mode;
      EXPECT_EQ(app.lastErrorCode, 0) << mode;
    }
    EXPECT_EQ(readFileBytes(own), "the operator's own file\r\n") << mode;
    // The two are the configuration and the operator's file. The answer script lies outside `dir`
    // and is not counted.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2) << mode << ": no temporary file is left behind";
  }
}

// ---- reading ----

TEST_F(ConfigFileTest, EverySettingSurvivesWriteAndRead) {
  setEverySetting();
  // A copy of the complete state, needed because resetAppState() wipes `app` before the file is
  // read back.
  const auto written = std::make_unique<AppState>(app);
  withAnswers({"TST"}, writeConfig);
  ASSERT_TRUE(fs::exists(configPath("CFIG62.TST")));

  // With every setting back at its start-up value, one that the file failed to carry differs from
  // the copy and is reported by name.
  resetAppState();
  // The reset also cleared the name chosen while writing, and readConfig opens whatever file is
  // named here.
  app.configFileName = "\\CFIG62.TST";
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  // Reading also looks for a passcode file, but the current file name must still be the
  // configuration's afterwards.
  EXPECT_EQ(app.currentFileName, "\\CFIG62.TST");
  for (const Setting& s : settings()) EXPECT_EQ(s.shown(app), s.shown(*written)) << s.name;
  EXPECT_EQ(std::string(col(app.plist[0], 11, 16)), kStamp)
      << "the own record is stamped on reading";
}

TEST_F(ConfigFileTest, ReadsTheKnownFile) {
  writeFileLines(configPath("CFIG62.VEX"), kKnownFile);
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.myCall, "N0CALL   ");
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
  EXPECT_EQ(app.maxBeaconPeriod, 750);
  EXPECT_EQ(app.weatherAlarmLimits, (std::array<float, 4>{95, -12.5f, 1, 35}));
  EXPECT_EQ(app.pathTable[1].trimmed(), "N:WIDE2-2");
  EXPECT_EQ(app.presetViews[3], (MapView{35.5f, 106.25f, 4}));
  EXPECT_EQ(app.presetViews[5], (MapView{-33.75f, -151.5f, .125f}));
  EXPECT_TRUE(app.beaconsShown);
}

// Line 35 was a reserved 0 in older files: 0 keeps today's packet forms on, -1 switches them off,
// and a station with them on writes the older file unchanged.
TEST_F(ConfigFileTest, TodaysFormsSwitchOnLine35) {
  app.modernForms = false;
  writeFileLines(configPath("CFIG62.VEX"), kKnownFile);
  readConfig();
  EXPECT_TRUE(app.modernForms);
  std::vector<std::string> lines = kKnownFile;
  lines[34] = "-1 ";
  writeFileLines(configPath("CFIG62.VEX"), lines);
  readConfig();
  EXPECT_FALSE(app.modernForms);
  withAnswers({""}, writeConfig);
  EXPECT_EQ(readFileBytes(configPath("CFIG62.VEX")), joinedCrLf(lines));
}

// A file edited by hand: leading spaces before a field are skipped, any non-zero flag is true,
// the text after the period on line 14 is dropped, and the path line is taken whole.
TEST_F(ConfigFileTest, ReadsHandEditedValues) {
  std::vector<std::string> lines = kKnownFile;
  lines[3] = "  COM2:";
  lines[5] = "1";
  lines[6] = " 5 ";
  lines[13] = "1200, whatever follows";
  lines[14] = " WIDE1-1, WIDE2-2";
  writeFileLines(configPath("CFIG62.VEX"), lines);
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.tncPort, "COM2:");
  EXPECT_TRUE(app.tncIsAea);
  EXPECT_TRUE(app.tncIsKam);
  EXPECT_EQ(app.maxBeaconPeriod, 1200);
  EXPECT_EQ(app.unprotoPath, " WIDE1-1, WIDE2-2");
  EXPECT_EQ(app.auxPort, "NONE");
  EXPECT_EQ(app.timeZoneHours, -7);
}

struct MapListCase {
  const char* line;
  const char* name;
};

class ConfigMapListTest : public ConfigFileTest,
                          public ::testing::WithParamInterface<MapListCase> {};

TEST_P(ConfigMapListTest, NameMustStartWithMapList) {
  std::vector<std::string> lines = kKnownFile;
  lines[2] = GetParam().line;
  writeFileLines(configPath("CFIG62.VEX"), lines);
  readConfig();
  EXPECT_EQ(app.mapListFileName, GetParam().name);
  EXPECT_EQ(app.tncPort, "COM1:");
}

// Seven matching letters are enough, so a bare MAPLIST is taken, while MAPLIS, one short, falls
// back to MAPLIST.VEX like an unrelated or empty name.
INSTANTIATE_TEST_SUITE_P(Names, ConfigMapListTest,
                         ::testing::Values(MapListCase{"MAPLIST.NM", "MAPLIST.NM"},
                                           MapListCase{"MAPLIST", "MAPLIST"},
                                           MapListCase{"MYMAPS.VEX", "MAPLIST.VEX"},
                                           MapListCase{"MAPLIS", "MAPLIST.VEX"},
                                           MapListCase{"", "MAPLIST.VEX"}));

// A file cut short: everything before the cut is read, everything after keeps its start-up value,
// and the last error is the read past the end.
class ConfigShortFileTest : public ConfigFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConfigShortFileTest, KeepsWhatWasReadAndReportsTheEnd) {
  const int kept = GetParam();
  setEverySetting();
  const auto written = std::make_unique<AppState>(app);
  withAnswers({""}, writeConfig);
  std::vector<std::string> lines;
  ASSERT_EQ(readTextFile("\\CFIG62.VEX", lines), 0);
  // Pins the full length of the file; a line added to the format fails here first and points to
  // the tables above.
  ASSERT_EQ(lines.size(), 65u);
  lines.resize(static_cast<size_t>(kept));
  writeFileLines(configPath("CFIG62.VEX"), lines);

  resetAppState();
  // Taken after the reset and before the read, so it holds the start-up values expected for
  // everything behind the cut.
  const auto defaults = std::make_unique<AppState>(app);
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 62);
  for (const Setting& s : settings()) {
    const AppState& expected = s.line <= kept ? *written : *defaults;
    EXPECT_EQ(s.shown(app), s.shown(expected)) << s.name << " (line " << s.line << ")";
  }
}

// The cuts fall after the first record, between ordinary settings, and around the limits, the
// paths and the views. 62 is the longest file that still counts as short, since 63 lines are
// accepted as complete.
INSTANTIATE_TEST_SUITE_P(CutAfter, ConfigShortFileTest,
                         ::testing::Values(1, 3, 14, 20, 46, 59, 62));

TEST_F(ConfigFileTest, FourZeroAlarmLimitsOfAnOlderFileGiveTheDefaults) {
  // Files saved before the weather alarms existed hold zeros, which would alarm on every station.
  writeFileLines(dir + "/CFIG62.VEX", stationConfigLines());
  // Values unlike both the zeros in the file and the defaults, so neither an untouched array nor a
  // plain read of the zeros can pass.
  app.weatherAlarmLimits = {1, 2, 3, 4};
  readConfig();
  EXPECT_EQ(app.weatherAlarmLimits, kDefaultWeatherAlarmLimits);
}

// A file written before the feed's lines existed ends at line 63: it is complete, and the feed
// keeps its start-up settings.
TEST_F(ConfigFileTest, AnOlderFileWithoutTheFeedLinesIsComplete) {
  std::vector<std::string> lines = kKnownFile;
  lines.resize(63);
  writeFileLines(configPath("CFIG62.VEX"), lines);
  app.lastErrorCode = 0;
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.feedPort, "NONE");
  EXPECT_EQ(app.feedFilter, "");
  EXPECT_EQ(app.presetViews[5], (MapView{-33.75f, -151.5f, .125f}));
  // With 64 lines the port is there but its filter is not, and this too must read without an
  // error.
  lines.resize(64);
  lines[63] = "feed:localhost";
  writeFileLines(configPath("CFIG62.VEX"), lines);
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.feedPort, "feed:localhost");
}

// The feed's passcode never goes into the configuration: it has a file of its own beside it,
// named after the configuration's extension, that only its owner may read (also when an older
// copy was readable by others); a station without a passcode gets no such file.
TEST_F(ConfigFileTest, ThePasscodeLivesInAFileOnlyItsOwnerMayRead) {
  setKnownState();
  withAnswers({"VEX"}, writeConfig);
  EXPECT_FALSE(fs::exists(configPath("FEEDPASS.VEX")));

  const std::string path = configPath("FEEDPASS.MOB");
  // A passcode file that already exists and is readable by others: saving must replace its content
  // and also narrow its mode to the owner.
  writeFileLines(path, {"old"});
  fs::permissions(path, fs::perms(0644));
  app.feedPasscode = "12345";
  withAnswers({"MOB"}, writeConfig);
  EXPECT_EQ(readFileBytes(path), "12345\r\n");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  // Searches the complete configuration for the passcode, whichever line it might have ended up
  // on.
  EXPECT_EQ(readFileBytes(configPath("CFIG62.MOB")).find("12345"), std::string::npos);

  resetAppState();
  app.configFileName = "\\CFIG62.MOB";
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);
  EXPECT_EQ(app.feedPasscode, "12345");
  EXPECT_EQ(app.currentFileName, "\\CFIG62.MOB");
  app.configFileName = "\\CFIG62.VEX";
  // Cleared by hand, because readConfig is now expected to find no passcode file for VEX and a
  // leftover value would hide that.
  app.feedPasscode.clear();
  readConfig();
  EXPECT_EQ(app.feedPasscode, "") << "another configuration, another passcode file";
}

TEST_F(ConfigFileTest, MissingFileLeavesEverythingAlone) {
  app.configFileName = "\\CFIG62.HF";
  readConfig();
  // The missing file is reported through the error code, and the name is still recorded as the
  // current file. Everything below keeps its start-up value.
  EXPECT_EQ(app.lastErrorCode, 53);
  EXPECT_EQ(app.currentFileName, "\\CFIG62.HF");
  EXPECT_EQ(app.myCall, "");
  EXPECT_EQ(app.plist[0].trimmed(), "");
  EXPECT_EQ(app.mapListFileName, "MAPLIST.VEX");
  EXPECT_EQ(app.auxTransmitPeriod, 600);
}

// ---- the first-run questionnaire ----

struct FirstRunCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::vector<Exchange> talk;
  // Run after the conversation, when the answers have been turned into fields of `app`; it holds
  // only what is particular to the case.
  std::function<void()> check;
};

class FirstRunTest : public ConfigFileTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRunTest, AnswersBecomeSettings) {
  converse(GetParam().talk, [] { firstRunQuestions("6.2a"); });
  GetParam().check();
  // These results are the same for every set of answers: a new user starts on the map with the
  // widest view used here, centred on 0, 0.
  EXPECT_TRUE(app.newUser);
  EXPECT_EQ(app.mapView, (MapView{0, 0, 8192}));
  EXPECT_EQ(app.currentScreen, "MAP");
  EXPECT_TRUE(fs::is_empty(dir)) << "the questionnaire writes nothing";
}

// Answers up to the second device for a TNC on COM1: at the default speed, VHF, TAPR, local clock.
std::vector<Exchange> tncOnCom1(const std::string& call, const std::string& zone) {
  // Seven exchanges, ending just before the question about the second port, so that each case can
  // add its own with plus().
  return {{kCallQ, call},    {kTncQ, "1"},  {kBaudQ, ""},  {kBandQ, ""},
          {kModelQ, "tapr"}, {kClockQ, ""}, {kZoneQ, zone}};
}

// The first list is taken by value and extended as a copy, which lets the result of tncOnCom1() be
// passed straight in.
std::vector<Exchange> plus(std::vector<Exchange> a, const std::vector<Exchange>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Objects at namespace scope are initialised in the order they are defined within a file, so this
// table has to stay below the question strings it copies.
const std::vector<FirstRunCase> kFirstRunCases = {
    {"NoTnc",
     {{kCallQ, "n6abc"}, {kTncQ, "n"}, {kClockQ, ""}, {kZoneQ, ""}, {kAuxQ, ""}},
     [] {
       // The call is put in upper case and padded to nine characters.
       EXPECT_EQ(app.myCall, "N6ABC    ");
       EXPECT_FALSE(app.tncPresent);
       EXPECT_EQ(app.tncPort, "NONE");
       // Without a TNC transmitting is switched off, and neither the speed, the band nor the model
       // is asked, so those keep their start-up values.
       EXPECT_FALSE(app.transmitEnabled);
       EXPECT_EQ(app.tncBaud, "9600");
       EXPECT_EQ(app.portOneDevice, "TNC");
       EXPECT_EQ(app.unprotoPath, "RELAY");
       EXPECT_EQ(app.timeZoneHours, 0) << "an empty time zone reads as 0";
       EXPECT_EQ(app.auxPort, "NONE");
       EXPECT_EQ(app.plist[0].trimmed(), "N6ABC     151200 @151200/0000.00N/00000.00W/NewUser");
       EXPECT_EQ(app.latestList[0].trimmed(), "N6ABC     151200 @151200/VEXA 6.2a on line.");
     }},
    {"HfKamOnCom2Zulu",
     {{kCallQ, "k5xyz-9"},
      {kTncQ, "2"},
      {kBaudQ, "1200"},
      {kBandQ, "hf"},
      {kModelQ, "kam"},
      {kClockQ, "z"},
      {kZoneQ, "-11"},
      {kAuxQ, "N"}},
     [] {
       EXPECT_EQ(app.myCall, "K5XYZ-9  ");
       EXPECT_TRUE(app.tncPresent);
       EXPECT_TRUE(app.transmitEnabled);
       EXPECT_EQ(app.tncPort, "COM2:");
       EXPECT_EQ(app.tncBaud, "1200");
       EXPECT_TRUE(app.hfMode);
       // On HF the path is NONE, where the VHF cases get RELAY.
       EXPECT_EQ(app.unprotoPath, "NONE");
       EXPECT_TRUE(app.tncIsKam);
       EXPECT_FALSE(app.tncIsAea);
       EXPECT_TRUE(app.clockIsUtc);
       EXPECT_EQ(app.timeZoneHours, -11);
       EXPECT_EQ(app.auxPort, "NONE");
       // With the clock in Zulu a z follows the time in both records; a local clock puts a slash
       // there, as in the case above.
       EXPECT_EQ(app.plist[0].trimmed(), "K5XYZ-9   151200 @151200z0000.00N/00000.00W/NewUser");
       EXPECT_EQ(app.latestList[0].trimmed(), "K5XYZ-9   151200 @151200zVEXA 6.2a on line.");
     }},
    {"ShortCallAeaZoneRefused",
     {{kCallQ, "ab"},
      {kTncQ, ""},
      {kBaudQ, ""},
      {kBandQ, "vhf"},
      {kModelQ, "aea"},
      {kClockQ, "l"},
      {kZoneQ, "12"},
      {kAuxQ, ""}},
     [] {
       // A call of two letters is not accepted, and the placeholder NOCALL is stored in its place
       // without asking again.
       EXPECT_EQ(app.myCall, "NOCALL   ");
       EXPECT_TRUE(app.tncPresent);
       EXPECT_EQ(app.tncPort, "COM1:");
       EXPECT_EQ(app.tncBaud, "9600");
       EXPECT_FALSE(app.hfMode);
       EXPECT_EQ(app.unprotoPath, "RELAY");
       EXPECT_TRUE(app.tncIsAea);
       EXPECT_FALSE(app.tncIsKam);
       EXPECT_FALSE(app.clockIsUtc);
       // 12 lies outside the accepted zones, so -5 is stored.
       EXPECT_EQ(app.timeZoneHours, -5);
     }},
    {"KissOverTcpAsksNeitherSpeedNorModel",
     {{kCallQ, "w1aw"}, {kTncQ, " kisstcp:192.168.1.20:8001 "}, {kBandQ, ""}, {kClockQ, ""}, {kZoneQ, ""},
      {kAuxQ, ""}},
     [] {
       EXPECT_TRUE(app.tncPresent);
       // The blanks typed around the address are removed. The speed below keeps its start-up
       // value, as a network connection has none to ask for.
       EXPECT_EQ(app.tncPort, "kisstcp:192.168.1.20:8001");
       EXPECT_EQ(app.tncBaud, "9600");
       EXPECT_FALSE(app.tncIsAea);
       EXPECT_FALSE(app.tncIsKam);
     }},
    {"SerialKissAsksTheSpeedButNotTheModel",
     {{kCallQ, "w1aw"}, {kTncQ, "kiss:/dev/ttyUSB0"}, {kBaudQ, "1200"}, {kBandQ, "hf"}, {kClockQ, ""},
      {kZoneQ, ""}, {kAuxQ, "2"}, {kDeviceQ, "g"}, {kNmeaQ, ""}, {refreshQ(" 30"), ""}, {transmitQ(" 300"), ""}},
     [] {
       EXPECT_EQ(app.tncPort, "kiss:/dev/ttyUSB0");
       EXPECT_EQ(app.tncBaud, "1200");
       EXPECT_TRUE(app.hfMode);
       EXPECT_FALSE(app.tncIsAea);
       EXPECT_TRUE(app.gpsOnAux) << "no conflict with COM2:";
       EXPECT_EQ(app.auxPort, "COM2:");
     }},
    {"ADevicePathKeepsItsLetterCase",
     {{kCallQ, "w1aw"}, {kTncQ, "/dev/serial/by-id/usb-Tnc_X"}, {kBaudQ, ""}, {kBandQ, ""}, {kModelQ, "aea"},
      {kClockQ, ""}, {kZoneQ, ""}, {kAuxQ, ""}},
     [] {
       // Unlike the call, the path keeps its case, since device names on a case-sensitive file
       // system would no longer match. A serial device still needs a speed and a model.
       EXPECT_EQ(app.tncPort, "/dev/serial/by-id/usb-Tnc_X");
       EXPECT_TRUE(app.tncIsAea);
     }},
    {"ATextTncOverTcpHasNoSpeed",
     {{kCallQ, "w1aw"}, {kTncQ, "tcp:tnc.local:4001"}, {kBandQ, ""}, {kModelQ, "kam"}, {kClockQ, ""},
      {kZoneQ, ""}, {kAuxQ, ""}},
     [] {
       // The tcp: form carries a text-mode TNC, so its model is asked, while kisstcp: skips that
       // question too.
       EXPECT_EQ(app.tncPort, "tcp:tnc.local:4001");
       EXPECT_TRUE(app.tncIsKam);
     }},
    {"PortConflictOnCom1", plus(tncOnCom1("w1aw", "-5"), {{kAuxQ, "1"}}),
     [] {
       // The conversation ends with the port question: on a conflict neither the device nor its
       // periods are asked, and all the second-port settings stay off.
       EXPECT_EQ(screenRow(23), " *** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
       EXPECT_FALSE(app.wxOnAux);
       EXPECT_FALSE(app.gpsOnAux);
       EXPECT_EQ(app.dfOnAux, 0);
       EXPECT_EQ(app.auxBaud, "");
     }},
    {"PortConflictOnCom2",
     {{kCallQ, "w1aw"},
      {kTncQ, "2"},
      {kBaudQ, ""},
      {kBandQ, ""},
      {kModelQ, ""},
      {kClockQ, ""},
      {kZoneQ, ""},
      {kAuxQ, "2"}},
     [] {
       EXPECT_EQ(screenRow(23), " *** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
       EXPECT_FALSE(app.wxOnAux);
       EXPECT_FALSE(app.gpsOnAux);
       EXPECT_EQ(app.dfOnAux, 0);
     }},
    {"WeatherStation",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "w"},
                                    {kRainQ, "10"},
                                    {refreshQ(" 20"), ""},
                                    {transmitQ(" 600"), ""}}),
     [] {
       EXPECT_EQ(app.auxPort, "COM2:");
       EXPECT_TRUE(app.wxOnAux);
       EXPECT_FALSE(app.gpsOnAux);
       // The speed is not asked for a weather station; choosing the device sets it, and it also
       // sets the refresh period offered next, here 20 s.
       EXPECT_EQ(app.auxBaud, "2400");
       EXPECT_EQ(app.auxRefreshPeriod, 20);
       EXPECT_EQ(app.rainGaugeUnits, 10);
       EXPECT_EQ(app.auxTransmitPeriod, 600);
       EXPECT_EQ(app.positPeriod, 30) << "no transmit answer leaves the schedule alone";
       EXPECT_EQ(app.timeZoneHours, -6);
     }},
    {"WeatherStationHundredths",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "W"},
                                    {kRainQ, "100"},
                                    {refreshQ(" 20"), "2"},
                                    {transmitQ(" 600"), ""}}),
     [] {
       EXPECT_EQ(app.rainGaugeUnits, 100);
       EXPECT_EQ(app.auxRefreshPeriod, 5)
           << "a weather station is read no more often than every 5 s";
     }},
    {"WeatherStationNoRainGauge",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "w"},
                                    {kRainQ, "25"},
                                    {refreshQ(" 20"), ""},
                                    {transmitQ(" 600"), ""}}),
     [] { EXPECT_EQ(app.rainGaugeUnits, 0); }},
    {"DopplerSystemsDf",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "d"},
                                    {kDfQ, "d"},
                                    {refreshQ(" 10"), ""},
                                    {transmitQ(" 600"), ""}}),
     [] {
       // 99 marks this unit and -1 the other design; 0 means no DF unit, as the conflict cases
       // check.
       EXPECT_EQ(app.dfOnAux, 99);
       EXPECT_EQ(app.auxBaud, "300");
       EXPECT_EQ(app.auxRefreshPeriod, 10);
       EXPECT_FALSE(app.wxOnAux);
       EXPECT_FALSE(app.gpsOnAux);
     }},
    {"Qz9qzDf",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "D"},
                                    {kDfQ, "q"},
                                    {refreshQ(" 10"), "0"},
                                    {transmitQ(" 600"), "45"}}),
     [] {
       EXPECT_EQ(app.dfOnAux, -1);
       EXPECT_EQ(app.auxBaud, "2400");
       EXPECT_EQ(app.auxRefreshPeriod, 1) << "a DF unit is read no more often than every second";
       EXPECT_EQ(app.auxTransmitPeriod, 45);
       // Half of the typed 45, with the fraction dropped: 22.5 becomes 22. The next report is made
       // due at once, so the new schedule starts right away.
       EXPECT_EQ(app.positPeriod, 22);
       EXPECT_EQ(app.positDue, clockSeconds());
     }},
    {"GpsAtDefaultSpeed",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "g"},
                                    {kNmeaQ, ""},
                                    {refreshQ(" 30"), ""},
                                    {transmitQ(" 300"), ""}}),
     [] {
       EXPECT_TRUE(app.gpsOnAux);
       EXPECT_FALSE(app.wxOnAux);
       EXPECT_EQ(app.dfOnAux, 0);
       EXPECT_EQ(app.auxBaud, "4800");
       // A GPS is offered 300 s, where a weather station or DF unit is offered 600 s; the empty
       // answer takes the offer.
       EXPECT_EQ(app.auxTransmitPeriod, 300);
       EXPECT_EQ(app.auxRefreshPeriod, 30);
     }},
    {"LoranWithShortPeriods",
     plus(tncOnCom1("w1aw", "-6"), {{kAuxQ, "2"},
                                    {kDeviceQ, "loran"},
                                    {kNmeaQ, "9600"},
                                    {refreshQ(" 30"), "2"},
                                    {transmitQ(" 300"), "4"}}),
     [] {
       // The word loran leads to the same settings as g: both take the branch that is neither
       // weather station nor DF unit.
       EXPECT_TRUE(app.gpsOnAux);
       EXPECT_EQ(app.auxBaud, "9600");
       EXPECT_EQ(app.auxRefreshPeriod, 5) << "a GPS is read no more often than every 5 s";
       EXPECT_EQ(app.auxTransmitPeriod, 10) << "the transmit period is at least 10 s";
       // Half of the typed 4, not of the 10 that the transmit period is raised to.
       EXPECT_EQ(app.positPeriod, 2);
       EXPECT_EQ(app.positDue, clockSeconds());
     }},
};

INSTANTIATE_TEST_SUITE_P(Answers, FirstRunTest, ::testing::ValuesIn(kFirstRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ZoneCase {
  const char* answer;
  float hours;
};

class FirstRunZoneTest : public ConfigFileTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(FirstRunZoneTest, OnlyZonesInsideTwelveHoursAreTaken) {
  // Differs from every expected result, so an answer that was ignored cannot look like one that
  // was refused or read as 0.
  app.timeZoneHours = 3;  // a value read before the questionnaire
  // In order: the call, no TNC, the default clock, the zone under test, and no second port.
  withAnswers({"w1aw", "n", "", GetParam().answer, ""}, [] { firstRunQuestions("6.2a"); });
  EXPECT_EQ(app.timeZoneHours, GetParam().hours);
}

// Both ends, 12 and -12, are refused and give -5, while 11 and -11 are taken. Fractions are kept,
// and an answer without a number reads as 0.
INSTANTIATE_TEST_SUITE_P(Zones, FirstRunZoneTest,
                         ::testing::Values(ZoneCase{"12", -5}, ZoneCase{"-12", -5},
                                           ZoneCase{"-11", -11}, ZoneCase{"11", 11},
                                           ZoneCase{"-8", -8}, ZoneCase{"5.5", 5.5f},
                                           ZoneCase{"", 0}, ZoneCase{"EST", 0}));

// A short file was read before the questionnaire: what it asks about is replaced, the rest stays.
TEST_F(ConfigFileTest, QuestionnaireKeepsSettingsItDoesNotAsk) {
  // Both differ from the start-up values. Without a TNC the model is never asked, so the AEA flag
  // must survive although the port itself is replaced.
  app.cwSpeed = 20;
  app.tncIsAea = true;
  withAnswers({"w1aw", "n", "", "", ""}, [] { firstRunQuestions("6.2a"); });
  EXPECT_EQ(app.cwSpeed, 20);
  EXPECT_TRUE(app.tncIsAea);
  EXPECT_EQ(app.tncPort, "NONE");
}

TEST_F(ConfigFileTest, VersionGoesIntoTheFirstBeaconText) {
  withAnswers({"w1aw", "n", "", "", ""}, [] { firstRunQuestions("7.0x"); });
  // Column 18 is where the text after the call and the stamp begins; the first 26 characters are
  // exactly the expected sentence, without the padding of the record.
  EXPECT_EQ(std::string(col(app.latestList[0], 18, 120)).substr(0, 26),
            "@151200/VEXA 7.0x on line.");
}

// ---- the second-port periods ----

struct PeriodCase {
  const char* name;
  // Set in `app` before the questions; they decide whether the refresh period is asked at all and
  // how small it may be.
  bool spm, hsp, streets;
  std::vector<Exchange> talk;
  // The periods expected after the minimums are applied; where a question is skipped or left
  // empty, the start-up values of 30 and 600.
  float refresh, transmit;
};

class AuxPeriodTest : public ConfigFileTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(AuxPeriodTest, AsksAndKeepsTheMinimums) {
  const PeriodCase& c = GetParam();
  app.spmMode = c.spm;
  app.hspMode = c.hsp;
  app.streetsOutput = c.streets;
  // Called directly and not through the questionnaire, so no device has set its own offers and the
  // start-up periods appear in the questions.
  converse(c.talk, enterAuxPeriods);
  EXPECT_EQ(app.auxRefreshPeriod, c.refresh);
  EXPECT_EQ(app.auxTransmitPeriod, c.transmit);
  EXPECT_EQ(screenRow(23), "") << "the prompt box is cleared";
}

// The single port mode alone skips the refresh question and leaves 30, but with the hardware mode
// added it is asked and 1 s is allowed. With streets output the same 1 is raised to 5. The
// transmit period is held at 10 or more, so 5 becomes 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, AuxPeriodTest,
    ::testing::Values(
        PeriodCase{"Plain",
                   false,
                   false,
                   false,
                   {{refreshQ(" 30"), "15"}, {transmitQ(" 600"), "900"}},
                   15,
                   900},
        PeriodCase{
            "SinglePortAsksNoRefresh", true, false, false, {{transmitQ(" 600"), ""}}, 30, 600},
        PeriodCase{"HardwareSinglePortAsksBoth",
                   true,
                   true,
                   false,
                   {{refreshQ(" 30"), "1"}, {transmitQ(" 600"), "5"}},
                   1,
                   10},
        PeriodCase{"StreetsOutputKeepsFiveSeconds",
                   false,
                   false,
                   true,
                   {{refreshQ(" 30"), "1"}, {transmitQ(" 600"), ""}},
                   5,
                   600}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
