// The demo station: the shipped directory is copied to a per-user place without overwriting what
// the operator changed there, its configuration reads as a station on the simulated TNC, its traffic
// file holds every report form in a shape the decoders accept, and the program runs on it.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo.h"
#include "base/app_state.h"
#include "files/config_file.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "tnc/sim_tnc.h"

namespace fs = std::filesystem;

namespace {

// Tests the demo station from its files up to a real run of the program. The shipped directory is
// copied into a temporary place first, so the operator's changes and the program's log stay apart
// from it. The configuration is then read in-process, and the traffic file is expanded with a
// fixed call and time and sorted into report forms by the character positions checked here. The
// last test starts the built binary on a copy and looks at what it sent to the simulated TNC.
const std::string kDemo = std::string(VEXA_DATA_DIR) + "/demo";

// Lines that parseTrafficLine does not accept are left out, so the tests see the packets alone.
std::vector<TrafficLine> demoTraffic() {
  std::ifstream in(kDemo + "/TRAFFIC.SIM", std::ios::binary);
  std::vector<TrafficLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    TrafficLine t;
    if (parseTrafficLine(line, t)) lines.push_back(t);
  }
  return lines;
}

// Outside the information it gives a NUL, so position checks on a short report simply fail to
// match.
char at(const std::string& info, size_t position) {  // 1-based information character
  return position >= 1 && position <= info.size() ? info[position - 1] : '\0';
}

bool isDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The checks of the time-stamped decoder on an information field.
bool timedReportValid(const std::string& info) {
  // In "@151200/3857.40N/09513.50W>" the time is at 2-7, its '/' or 'z' at 8, the latitude at
  // 9-16, the table at 17, the longitude at 18-26 and the symbol at 27. The digits are tested
  // last, when a character at 8 has already shown that the text is long enough.
  const char w = static_cast<char>(std::toupper(static_cast<unsigned char>(at(info, 26))));
  return (at(info, 8) == '/' || at(info, 8) == 'z') && (at(info, 17) == '/' || at(info, 17) == '\\') &&
         (w == 'W' || w == 'E') && isDigits(info.substr(1, 6));
}

}  // namespace

TEST(DemoDirectoryTest, CopiedOnceThenOnlyMissingFilesAndTheTrafficAreRefreshed) {
  const std::string home = makeTempDir();
  const std::string target = home + "/vexa-demo";
  ASSERT_EQ(prepareDemoDirectory(kDemo, target), 0);
  for (const char* name : {"CFIG62.VEX", "RESTORE.TNC", "TRAFFIC.SIM"}) EXPECT_TRUE(fs::exists(target + "/" + name)) << name;

  // Prepares the three outcomes of a second copy: an edited configuration is kept, edited traffic
  // is replaced by the shipped file, and a deleted file comes back.
  writeFileLines(target + "/CFIG62.VEX", {"the operator's own settings"});
  writeFileLines(target + "/TRAFFIC.SIM", {"1 OLD>VEXA:old"});
  fs::remove(target + "/RESTORE.TNC");
  ASSERT_EQ(prepareDemoDirectory(kDemo, target), 0);
  EXPECT_EQ(readFileBytes(target + "/CFIG62.VEX"), "the operator's own settings\r\n");
  EXPECT_EQ(readFileBytes(target + "/TRAFFIC.SIM"), readFileBytes(kDemo + "/TRAFFIC.SIM"));
  EXPECT_TRUE(fs::exists(target + "/RESTORE.TNC"));

  EXPECT_EQ(prepareDemoDirectory(home + "/nothing-here", target), 76);

  // The per-user place follows XDG_DATA_HOME.
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied into a string because setenv may invalidate the pointer getenv gave. The pointer is
  // still used to tell an unset variable from an empty one when restoring.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  std::string dir;
  EXPECT_EQ(prepareDemoDirectory(dir), 0);
  EXPECT_EQ(dir, target);
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  fs::remove_all(home);
}

class DemoStationTest : public HeadlessTest {};

TEST_F(DemoStationTest, TheConfigurationIsAStationOnTheSimulatedTnc) {
  fs::copy_file(kDemo + "/CFIG62.VEX", dir + "/CFIG62.VEX");
  app.configFileName = "\\CFIG62.VEX";
  // Cleared just before the read, so a code found afterwards comes from readConfig.
  app.lastErrorCode = 0;
  readConfig();
  EXPECT_EQ(app.lastErrorCode, 0);  // a short file would send the operator to the questions
  // The call is held padded with blanks to nine characters.
  EXPECT_EQ(app.myCall, "N0VEXA   ");
  EXPECT_EQ(app.tncPort, "sim");
  EXPECT_TRUE(app.tncPresent);
  EXPECT_FALSE(app.tncIsAea || app.tncIsKam || app.hfMode);
  EXPECT_EQ(app.tncBaud, "9600");
  EXPECT_EQ(app.unprotoPath, "RELAY,WIDE");
  EXPECT_EQ(app.timeZoneHours, -6);
  EXPECT_NEAR(app.mapView.latitude, 38.97, 0.01);
  // West longitude is positive here: the same station's record below says 09515.00W.
  EXPECT_NEAR(app.mapView.longitude, 95.24, 0.01);
  EXPECT_EQ(app.auxPort, "NONE");
  // Columns 26-44 are the latitude, the '/' table character, the longitude and the symbol.
  EXPECT_EQ(std::string(col(app.plist[0], 26, 44)), "3858.00N/09515.00W-");
}

TEST(DemoTrafficTest, EveryReportFormIsThereAndShapedAsTheDecodersExpect) {
  const auto traffic = demoTraffic();
  ASSERT_GE(traffic.size(), 30u);
  std::set<std::string> forms;
  double loop = 0;
  for (const TrafficLine& t : traffic) {
    loop += t.gap;
    // A fixed moment, 12:00 on 15 January 2026 at zone -6, makes the expanded lines the same on
    // each run.
    const std::string line = expandTrafficTokens(t.text, "N0VEXA", 2026, 1, 15, 12 * 3600, -6);
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), 128u);
    const size_t gt = line.find('>');
    ASSERT_NE(gt, std::string::npos);
    // The '>' index equals the length of the source call: 3 to 9 characters, the longest being six
    // plus "-15".
    EXPECT_GE(gt, 3u);
    EXPECT_LE(gt, 9u);
    const size_t colon = line.find(':', 6);
    ASSERT_NE(colon, std::string::npos);
    const std::string info = line.substr(colon + 1);
    ASSERT_GE(info.size(), 3u);
    const std::string dest = line.substr(gt + 1, 2);

    // A message is a nine-character addressee, ':' and the text. This is tested first, so a '!' or
    // '*' in the text cannot make it count as a position or object. Within it bulletins go before
    // acks, and an ack to the operator counts as an ack, not as a message to the operator.
    if (at(info, 10) == ':') {
      const std::string addressee = info.substr(0, 9);
      const std::string upper = info.substr(10, 3);
      if (addressee.rfind("BLN", 0) == 0) forms.insert(line.find("NWS") != std::string::npos ? "nws bulletin" : "bulletin");
      else if (upper == "ack") forms.insert("ack");
      else if (addressee == "N0VEXA   ") forms.insert("message to the operator");
      else forms.insert("message between others");
      continue;
    }
    std::string report = info;
    if (at(info, 10) == '*' || at(info, 10) == '_') {
      ASSERT_EQ(at(info, 26), '/') << "object position table";
      forms.insert(at(info, 10) == '*' ? "object" : "killed object");
      // An object has its nine-character name before the mark at 10. Dropping the name and putting
      // '*' or '-' in front moves all positions down by nine, so the table at 26 lands on 17,
      // where timedReportValid looks.
      report = std::string(1, at(info, 10) == '*' ? '*' : '-') + info.substr(10);
      if (report.find("_NWS") != std::string::npos || report.find("NWS data") != std::string::npos)
        forms.insert("nws");
      EXPECT_LE(report.size(), 58u) << "the originator mark at 59-63 would cut the comment";
    }
    const char type = report[0];
    if (type == '@' || type == '*' || type == '-') {
      // A bracket at 6 or 8 means a grid square in place of a position, so the position checks do
      // not apply.
      if (at(report, 8) == ']' || at(report, 6) == ']') {
        forms.insert("grid");
        continue;
      }
      EXPECT_TRUE(timedReportValid(report));
      if (type == '@') forms.insert(at(report, 8) == 'z' ? "time-stamped zulu" : "time-stamped");
      const char symbol = at(report, 27);
      if (symbol == '_') forms.insert("weather");
      if (symbol == '\\') {
        if (report.substr(27, 3) == "DFS") forms.insert("dfs");
        else {
          EXPECT_EQ(at(report, 35), '/');
          // Report position 1 is record column 18, so the bearing at 36-38 lands in columns 53-55.
          EXPECT_TRUE(isDigits(report.substr(35, 3)));  // the bearing, record columns 53-55
          forms.insert("df");
        }
      }
      if (report.substr(27, 3) == "PHG") forms.insert("phg");
      continue;
    }
    if (type == '[') {
      // '[' at 1 and ']' at 8 enclose six characters of grid square, ']' at 6 encloses four.
      EXPECT_TRUE(at(report, 8) == ']' || at(report, 6) == ']');
      forms.insert(at(report, 8) == ']' ? "grid 6" : "grid 4");
      continue;
    }
    if (type == '$') {
      // The sentence type follows "$GP": "$GPRMC" is recorded as "nmea RMC".
      forms.insert("nmea " + report.substr(3, 3));
      EXPECT_EQ(dest, "GP");
      continue;
    }
    if (type == '#' && info.size() != 14) ADD_FAILURE() << "a relayed weather string has 14 characters";
    if (type == '#') {
      forms.insert("weather string");
      continue;
    }
    const size_t bang = line.find('!', 6);
    // The '!' may come later in the line than the start of the information. In
    // "!3855.20N/09521.90W" the '.' is 5 after it, the table 9, the symbol 19 and any PHG 20;
    // without that '.' the '!' is ordinary text.
    if (bang != std::string::npos && line[bang + 5] == '.') {
      EXPECT_TRUE(line[bang + 9] == '/' || line[bang + 9] == '\\');
      forms.insert(type == '!' ? "plain" : "plain embedded");
      if (line.substr(bang + 20, 3) == "PHG") forms.insert("phg");
      continue;
    }
    // An NMEA sentence without its header: six characters of time, a comma, and the north mark
    // further on.
    if (at(info, 7) == ',' && info.find(",N,") != std::string::npos) {
      forms.insert("nmea body");
      continue;
    }
    if (info.rfind("?VEXA?", 0) == 0) {
      forms.insert("query");
      continue;
    }
    const std::set<std::string> accepted = {"BE", "CQ", "DF", "GP", "ID", "MA", "QS", "SK", "SP", "WX", "VE"};
    // What matched no form above is sorted by the first two letters of its destination: VEXA
    // counts as status through "VE", an unlisted one as another destination.
    forms.insert(accepted.count(dest) ? "status" : "other destination");
  }
  const std::vector<std::string> wanted = {
      "plain", "plain embedded", "time-stamped", "time-stamped zulu", "object", "killed object",
      "grid 4", "grid 6", "status", "message to the operator", "message between others", "ack",
      "bulletin", "nws bulletin", "weather", "weather string", "nws", "df", "dfs", "phg",
      "nmea RMC", "nmea GGA", "nmea VTG", "nmea body", "query", "other destination"};
  for (const std::string& w : wanted) EXPECT_TRUE(forms.count(w)) << "no " << w << " line";
  EXPECT_GT(loop, 120);  // a loop long enough not to look like a loop at once
  EXPECT_LE(traffic[0].gap, 2);  // the first packet comes within a few seconds
}

TEST(DemoRunTest, TheProgramStartsOnTheDemoStationAndDrivesTheSimulatedTnc) {
  const std::string home = makeTempDir();
  const std::string dir = home + "/vexa-demo";
  ASSERT_EQ(prepareDemoDirectory(kDemo, dir), 0);
  // Run on the copy, so the log checked below must appear there and not in the shipped directory.
  const ScriptResult run = runScript(dir, "wait 8\nsent\nscreen\nquit\n", "--tnc sim");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.output.find("> MYCALL N0VEXA"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("> UN VEXA VIA RELAY,WIDE"), std::string::npos);
  EXPECT_NE(run.output.find("> conv"), std::string::npos);
  EXPECT_EQ(run.output.find("CALLSIGN"), std::string::npos) << "the first-run questions ran";
  EXPECT_TRUE(fs::exists(dir + "/SIMTNC.LOG"));  // what the station transmitted
  EXPECT_FALSE(fs::exists(kDemo + "/SIMTNC.LOG"));
  fs::remove_all(home);
}
